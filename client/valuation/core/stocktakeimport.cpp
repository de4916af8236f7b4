/*
 * Imports stock-take counts into the working copy from a sheet or a text file. Sheets run through
 * ImportRun: fields() declares the columns and their per-cell checks, check() runs them over the
 * whole sheet, and insertAll() then hands row ranges to insertRows, which resolves numbers through
 * a StocktakeNumbers snapshot and writes each range with countRows. Text files are checked in this
 * file, line by line, and all counts are written with a single countRows. A failed text check
 * throws CheckFailed, which rolls the transaction back and becomes the result's refusal. In both
 * paths, numbers the copy does not hold are skipped and not counted as applied.
 */
#include "stocktakeimport.h"

#include "datetext.h"
#include "importrowsource.h"
#include "importrun.h"
#include "stocktakescan.h"

namespace lumora {

namespace {

// Indexes into a row in the order fields() lists the columns; Date and Person exist only in the
// full forms.
enum Field { Number, Quantity, Date, Person };

bool IsFull(StocktakeImportForm form)
{
    return form == StocktakeImportForm::SheetFull || form == StocktakeImportForm::TextFull;
}

} // namespace

bool IsSheetForm(StocktakeImportForm form)
{
    return form == StocktakeImportForm::SheetSimple || form == StocktakeImportForm::SheetFull;
}

// TextFull breaks out of the switch to the return after it, so every enum value gets a file name.
QString StocktakeImportTemplate(StocktakeImportForm form)
{
    switch (form) {
    case StocktakeImportForm::SheetSimple:
        return QStringLiteral("Excel盘点数据模板简化版.xls");
    case StocktakeImportForm::SheetFull:
        return QStringLiteral("Excel盘点数据模板完全版.xls");
    case StocktakeImportForm::TextSimple:
        return QStringLiteral("Txt盘点数据模板简化版.txt");
    case StocktakeImportForm::TextFull:
        break;
    }
    return QStringLiteral("Txt盘点数据模板完全版.txt");
}

// Today's date is formatted once and used for every row of a simple form.
StocktakeImportRules::StocktakeImportRules(StocktakeImportForm form, StocktakeCopy &copy, const QDate &today)
    : m_form(form), m_copy(copy), m_today(DateText(today))
{
}

QList<ImportField> StocktakeImportRules::fields() const
{
    ImportField number(QStringLiteral("zcbh"), {QStringLiteral("资产编号"), QStringLiteral("编号")},
                       {ImportCheck::notEmpty(QStringLiteral("行的资产编号为空，不能导入！")),
                        ImportCheck::noQuote(QStringLiteral("行的资产编号中出现了引号，不能导入！"))});
    number.missingText = QStringLiteral("要导入的EXCEL数据中没有“资产编号”栏，不能导入！");
    // The checks run in order: not empty, integer, then not below zero. value_or(0) lets a value
    // that does not parse pass the last check, leaving that refusal to the integer check.
    ImportField quantity(
        QStringLiteral("pdsl"), {QStringLiteral("盘点数量"), QStringLiteral("数量")},
        {ImportCheck::notEmpty(QStringLiteral("行的盘点数量栏为空，不能导入！")),
         ImportCheck::integer(QStringLiteral("行的盘点数量格式不是整数型数据！")),
         ImportCheck::matches([](const QString &value) { return DisplayedWholeNumber(value).value_or(0) >= 0; },
                              QStringLiteral("行的盘点数量小于0，不能导入！"))});
    quantity.missingText = QStringLiteral("要导入的EXCEL数据中没有“盘点数量”栏，不能导入！");
    QList<ImportField> fields{number, quantity};
    if (IsFull(m_form)) {
        ImportField date(
            QStringLiteral("pdrq"), {QStringLiteral("盘点日期"), QStringLiteral("日期")},
            {ImportCheck::notEmpty(QStringLiteral("行的盘点日期栏为空，不能导入！")),
             ImportCheck::date(QStringLiteral("行的盘点日期格式不是日期型，日期格式为“yyyy-mm-dd”！"))});
        date.missingText = QStringLiteral("要导入的EXCEL数据中没有“盘点日期”栏，不能导入！");
        fields << date << ImportField(QStringLiteral("pdr"), {QStringLiteral("盘点人")}, {}, true);
    }
    return fields;
}

void StocktakeImportRules::insertRows(const ImportRows &rows, int first, int count)
{
    const bool full = IsFull(m_form);
    // The numbers are read once per run; restart() clears them so a repeated run reads the copy
    // again.
    if (!m_numbers)
        m_numbers = m_copy.numbers();
    QList<StocktakeRowCount> counts;
    for (int row = first; row < first + count; ++row) {
        const QString number = rows.value(row, Number);
        const std::optional<qint64> id = m_numbers->idOf(number);
        // A number the copy does not hold skips the row, which is not written and not counted.
        if (!id)
            continue;
        StocktakeCount counted;
        counted.number = number;
        counted.quantity = DisplayedWholeNumber(rows.value(row, Quantity)).value_or(0);
        // Full forms take the sheet's date, normalized by DisplayedDate and DateText; simple forms
        // take today and, with setsPerson false, keep the stored person.
        counted.date = full ? DateText(DisplayedDate(rows.value(row, Date))) : m_today;
        counted.person = full ? rows.value(row, Person) : QString();
        counted.setsPerson = full;
        counts.append({*id, counted});
    }
    m_copy.countRows(counts);
    m_applied += int(counts.size());
}

StocktakeImportResult ImportStocktakeSheet(const ImportRowSource &sheet, StocktakeImportForm form,
                                           StocktakeCopy &copy, const QDate &today)
{
    StocktakeImportResult result;
    result.dataRows = sheet.rowCount();
    // A sheet with only its header returns before any check: no refusal, nothing applied.
    if (result.dataRows == 0)
        return result;
    StocktakeImportRules rules(form, copy, today);
    ImportRun run(sheet, rules);
    // The whole sheet is checked before the transaction starts, so a refusal writes nothing.
    result.refusal = run.check();
    if (result.refusal)
        return result;
    // insertAll starts at the first row with the rules' count at 0: a work run again after a
    // conflict applies each row once.
    const TransactionResult outcome = RunInTransaction([&] { run.insertAll(); }, copy.scratch());
    // The transaction has rolled back, so the DbError leaves the copy as it was.
    if (!outcome.ok())
        throw DbError(outcome.message.text);
    result.applied = rules.applied();
    return result;
}

StocktakeImportResult ImportStocktakeText(const TextRowSource &text, StocktakeImportForm form,
                                          StocktakeCopy &copy, const QDate &today)
{
    StocktakeImportResult result;
    result.dataRows = text.rowCount();
    const bool full = IsFull(form);
    // A simple line needs number and quantity; a full line also needs date and person.
    const int needed = full ? 4 : 2;
    const TransactionResult outcome = RunInTransaction(
        [&] {
            const StocktakeNumbers numbers = copy.numbers();
            QList<StocktakeRowCount> counts;
            for (int line = 0; line < text.rowCount(); ++line) {
                const QString number = text.cell(line, 0);
                const std::optional<qint64> id = numbers.idOf(number);
                // Lines whose number the copy does not hold are skipped before any check, so such
                // a line never refuses the import.
                if (!id)
                    continue;
                // The message prefix is followed by the line's displayed row, then the message
                // text.
                const QString prefix = text.messagePrefix() + QString::number(text.displayRow(line));
                if (text.fieldCount(line) < needed)
                    throw CheckFailed(HintMessage(prefix + QStringLiteral("行的数据不完整，不能导入！"),
                                                  MessageIcon::Warning));
                const std::optional<int> quantity = WholeNumber(text.cell(line, 1));
                if (!quantity)
                    throw CheckFailed(
                        HintMessage(prefix + QStringLiteral("行的盘点数量数据格式不是整数型，不能导入！"),
                                    MessageIcon::Warning));
                if (*quantity < 0)
                    throw CheckFailed(HintMessage(prefix + QStringLiteral("行的盘点数量小于0，不能导入！"),
                                                  MessageIcon::Warning));
                if (full && !ImportDate(text.cell(line, 2).trimmed()).isValid())
                    throw CheckFailed(HintMessage(
                        prefix + QStringLiteral("行的盘点日期格式不是日期型，日期格式为“yyyy-mm-dd”！"),
                        MessageIcon::Warning));
                // A full line's date is stored as written in the file, unlike the sheet path,
                // which normalizes it.
                counts.append({*id, StocktakeCount{number, *quantity, full ? text.cell(line, 2) : DateText(today),
                                                   full ? text.cell(line, 3) : QString(), full}});
            }
            // Every line checked first, then all written at once.
            copy.countRows(counts);
            result.applied = int(counts.size());
        },
        copy.scratch());
    // A refusal rolls back every count of the file, so applied is reported as 0.
    if (outcome.status == TransactionResult::Status::CheckFailed) {
        result.refusal = outcome.message;
        result.applied = 0;
    } else if (!outcome.ok()) {
        throw DbError(outcome.message.text);
    }
    return result;
}

MessageText StocktakeImportedMessage(StocktakeImportForm form, int applied)
{
    if (IsSheetForm(form))
        return {QStringLiteral("提醒"), QStringLiteral("数据导入成功！本次共导入数据 %1 条。").arg(applied),
                MessageIcon::Information};
    return {QStringLiteral("提醒"),
            QStringLiteral("外部Txt盘点数据导入成功！本次共导入符合条件的盘点数据 %1 条。").arg(applied),
            MessageIcon::Information};
}

} // namespace lumora
