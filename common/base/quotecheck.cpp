/*
 * Builds the message boxes that refuse a single quote in typed, looked-up, imported or
 * batch-edited values, each with its fixed caption, wording and icon. The file also holds the
 * quote test and a substring counter.
 */
#include "quotecheck.h"

namespace lumora {

int CountSubStr(const QString &text, const QString &pattern)
{
    // An empty pattern gives 0 instead of a division by zero.
    if (pattern.isEmpty())
        return 0;
    // Counting works by removal: "a''b" with the pattern "'" loses 2 code units, giving 2, while
    // "aaa" with "aa" loses one match and gives 1.
    QString without = text;
    without.remove(pattern);
    return int((text.size() - without.size()) / pattern.size());
}

bool HasQuote(QStringView text)
{
    return text.contains(u'\'');
}

MessageText RejectQuoteEntryMessage(const QString &fieldName)
{
    return {QStringLiteral("提示"), fieldName + QStringLiteral("中不能出现引号！"), MessageIcon::Information};
}

MessageText RejectQuoteLookupMessage(const QString &label, QuoteLookupEnding ending)
{
    QString tail;
    switch (ending) {
    case QuoteLookupEnding::Locate:
        tail = QStringLiteral("否则无法定位！");
        break;
    case QuoteLookupEnding::QuickLocate:
        tail = QStringLiteral("否则无法快速定位！");
        break;
    case QuoteLookupEnding::QuickSearch:
        tail = QStringLiteral("否则无法快速查找！");
        break;
    case QuoteLookupEnding::Search:
        tail = QStringLiteral("否则无法查找！");
        break;
    }
    // Lookup refusals use the caption 失败 and a warning icon, unlike the entry message's 提示 with an
    // information icon.
    return {QStringLiteral("失败"), label + QStringLiteral("栏内数值里不能出现引号，") + tail,
            MessageIcon::Warning};
}

MessageText RejectQuoteImportMessage(int row, const QString &column)
{
    return {QStringLiteral("提示"),
            QStringLiteral("要导入的EXCEL数据中，第") + QString::number(row) + QStringLiteral("行的") +
                column + QStringLiteral("中出现了引号，不能导入！"),
            MessageIcon::Warning};
}

MessageText RejectQuoteBatchEditMessage(QuoteBatchEditField field)
{
    QString text;
    switch (field) {
    case QuoteBatchEditField::EditValue:
        text = QStringLiteral("修改栏内数值里不能出现引号！");
        break;
    case QuoteBatchEditField::DepreciationMethod:
        text = QStringLiteral("折旧方法修改栏数值里不能出现引号！");
        break;
    case QuoteBatchEditField::EditField:
        text = QStringLiteral("修改栏数值里不能出现引号！");
        break;
    }
    // Every batch-edit refusal shares the caption 修改失败; only the text differs by field.
    return {QStringLiteral("修改失败"), text, MessageIcon::Warning};
}

} // namespace lumora
