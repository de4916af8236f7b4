#include "dictionaryimportrules.h"

#include "bulkinsert.h"
#include "numberseriesguard.h"

namespace lumora {

namespace {

// The member texts share their shape: only the subject's name differs.
DictionaryImportMember Member(const char *table, const char *column, const QString &subject, const QString &takenSubject,
                              const QString &caption, const QString &templateFile, const QStringList &headers)
{
    QString missing = QStringLiteral("要导入的EXCEL数据中没有");
    for (qsizetype i = 0; i < headers.size(); ++i) {
        if (i > 0)
            missing += i + 1 == headers.size() ? QStringLiteral("或") : QStringLiteral("、");
        missing += QStringLiteral("“%1”").arg(headers[i]);
    }
    missing += QStringLiteral("栏，不能导入！");
    return {QString::fromLatin1(table),
            QString::fromLatin1(column),
            QStringLiteral("frm%1_in_excel").arg(QLatin1String(table)),
            caption,
            templateFile,
            headers,
            QStringLiteral("行的%1栏为空，不能导入！").arg(subject),
            QStringLiteral("行的%1中出现了引号，不能导入！").arg(subject),
            QStringLiteral("行的%1在数据库中重复，请检查！").arg(takenSubject),
            // A dictionary holds each value once, so a sheet may not bring one twice.
            QStringLiteral("行的%1与第%2行的%1重复，不能导入！").arg(subject, QStringLiteral("%1")),
            missing};
}

} // namespace

const QList<DictionaryImportMember> &DictionaryImportMember::all()
{
    static const QList<DictionaryImportMember> members = {
        Member("cfdd_set", "cfdd", QStringLiteral("存放地点"), QStringLiteral("存放地点名称"),
               QStringLiteral("存放地点信息Excel导入"), QStringLiteral("存放地点导入模板.xls"),
               {QStringLiteral("存放地点"), QStringLiteral("存放地点名称"), QStringLiteral("地点名称"), QStringLiteral("地点")}),
        Member("zcmc_set", "zcmc", QStringLiteral("资产名称"), QStringLiteral("资产名称"),
               QStringLiteral("资产名称信息Excel导入"), QStringLiteral("资产名称导入模板.xls"),
               {QStringLiteral("资产名称"), QStringLiteral("资产名称信息"), QStringLiteral("名称"), QStringLiteral("资产")}),
    };
    return members;
}

const DictionaryImportMember *DictionaryImportMember::of(const QString &table)
{
    for (const DictionaryImportMember &member : all()) {
        if (member.table == table)
            return &member;
    }
    return nullptr;
}

QList<ImportField> DictionaryImportRules::fields() const
{
    ImportField value{m_member.column,
                      m_member.headers,
                      {ImportCheck::notEmpty(m_member.emptyText), ImportCheck::noQuote(m_member.quoteText),
                       ImportCheck::notInTable(m_member.table, m_member.column, m_member.takenText),
                       ImportCheck::notRepeated(m_member.table, m_member.column, m_member.repeatedText)}};
    // Without a value column every row would be an empty value.
    value.missingText = m_member.missingText;
    return {value};
}

void DictionaryImportRules::insertRows(const ImportRows &rows, int first, int count)
{
    QStringList values;
    for (int row = first; row < first + count; ++row)
        values << rows.value(row, 0);
    // The checking pass ran before the transaction. Under the list's lock row, which the entry
    // dialogs take too, a value another workstation stored since then stops the whole import.
    const NumberSeries series{m_member.table + u'.' + m_member.column, m_member.table, m_member.column};
    try {
        NumberSeriesGuard(series, {}).lock();
    } catch (const CheckFailed &busy) {
        // The import's steps report database failures; the guard's text says what happened.
        throw DbError(busy.message().text, 1205); // a lock wait time-out
    }
    if (const std::optional<QString> stored = FirstStoredNumber(series, values))
        throw DbError(StoredMeanwhileText(*stored));

    BulkInsert insert(m_member.table, {m_member.column});
    for (const QString &value : values)
        insert.addRow({value});
    insert.exec();
}

QString DictionaryImportRules::StoredMeanwhileText(const QString &value)
{
    return QStringLiteral("“%1”已由其他工作站在检查之后保存，本次导入什么也没有写入，请重新导入！").arg(value);
}

} // namespace lumora
