#include "testimport.h"

#include "db.h"
#include "importrun.h"

namespace lumora::test {

QString TestWorkbookIn(const QString &folder, const QString &name, const TestSheetRows &rows)
{
    const QString path = folder + u'/' + name;
    if (!WriteTestWorkbook(path, rows))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

std::optional<MessageText> ImportTestWorkbook(const QString &path, ImportRules &rules)
{
    const SheetRowSource source = SheetRowSource::FromFile(path);
    ImportRun run(source, rules);
    if (auto refusal = run.check())
        return refusal;
    const TransactionResult result = RunInTransaction([&run] { run.insertAll(); });
    if (!result.ok())
        qFatal("the import failed: %s", qPrintable(result.message.text));
    return std::nullopt;
}

} // namespace lumora::test
