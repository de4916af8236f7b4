/*
 * Drives an import the way its window does over a workbook written by WriteTestWorkbook: the
 * checking pass, an optional callback, then insertAll inside RunInTransaction. Refusals come back
 * as messages; any other failure stops the test program with qFatal.
 */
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

std::optional<MessageText> ImportTestWorkbook(const QString &path, ImportRules &rules,
                                              const std::function<void()> &betweenPasses)
{
    const SheetRowSource source = SheetRowSource::FromFile(path);
    ImportRun run(source, rules);
    if (auto refusal = run.check())
        return refusal;
    if (betweenPasses)
        betweenPasses();
    const TransactionResult result = RunInTransaction([&run] { run.insertAll(); });
    // A CheckFailed result counts as a refusal only when the run recorded one; otherwise it goes
    // on to qFatal.
    if (result.status == TransactionResult::Status::CheckFailed && run.lastRefusal())
        return result.message;
    if (!result.ok())
        qFatal("the import failed: %s", qPrintable(result.message.text));
    return std::nullopt;
}

} // namespace lumora::test
