/*
 * Describes how a spreadsheet of custodians maps onto the `bgry` table, and writes the rows that
 * pass. fields() gives each column the header texts it accepts and the checks each cell must pass;
 * insertRows then reads each row's cells by Field position and hands them to one BulkInsert. The
 * Field enum must keep the order of the list that fields() returns, because a cell is fetched by
 * that index. The insert's own column list has a separate order, with the derived search code
 * added after the name.
 */
#include "custodianimportrules.h"

#include "bulkinsert.h"
#include "datetext.h"
#include "db.h"
#include "getpy.h"

namespace lumora {

namespace {

// The fields in the order of their columns in `bgry`; insertRows reads them by these positions.
enum Field { Number, Name, Sex, Department, Employed, IdNumber, Telephone, Mobile, Address, Left, LeftOn, Remark };

// Appended to each date column's row label, so both date checks share one wording.
const QString kDateFailure = QStringLiteral("格式不是日期型，日期格式为“yyyy-mm-dd”！");

// An empty cell stays empty; any other is read as a displayed date and rewritten as date text for
// storage.
QString DateValue(const QString &text)
{
    return text.isEmpty() ? text : DateText(DisplayedDate(text));
}

} // namespace

// Only 是 and 否 match exactly; TRUE and FALSE match in any letter case, so "True" passes and "yes"
// does not.
bool CustodianImportRules::IsLeftWord(const QString &text)
{
    return text == u"是" || text == u"否" || text.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
           text.compare(u"FALSE", Qt::CaseInsensitive) == 0;
}

QList<ImportField> CustodianImportRules::fields() const
{
    ImportField number{QStringLiteral("ygbh"),
                       {QStringLiteral("编号"), QStringLiteral("员工编号"), QStringLiteral("人员编号")},
                       {ImportCheck::noQuote(QStringLiteral("行的编号中出现了引号，不能导入！")),
                        ImportCheck::notInTable(QStringLiteral("bgry"), QStringLiteral("ygbh"),
                                                QStringLiteral("行的编号在数据库中重复，请检查！")),
                        // Two rows with one number would leave it naming no single person.
                        ImportCheck::notRepeated(QStringLiteral("bgry"), QStringLiteral("ygbh"),
                                                 QStringLiteral("行的编号与第%1行的编号重复，不能导入！"))},
                       true};
    ImportField name{QStringLiteral("ygxm"),
                     {QStringLiteral("员工姓名"), QStringLiteral("姓名")},
                     {ImportCheck::notEmpty(QStringLiteral("行的姓名栏为空，不能导入！"))}};
    // Without a name column every row would be a person without a name.
    name.missingText = QStringLiteral("要导入的EXCEL数据中没有“姓名”或“员工姓名”栏，不能导入！");
    // Builds a column with headers only and no checks; the column name is given as plain ASCII,
    // hence fromLatin1.
    const auto plain = [](const char *column, QStringList headers) {
        return ImportField{QString::fromLatin1(column), std::move(headers), {}};
    };
    return {
        number,
        name,
        plain("xb", {QStringLiteral("性别")}),
        plain("bmmc", {QStringLiteral("员工部门"), QStringLiteral("工作部门"), QStringLiteral("部门")}),
        {QStringLiteral("lysj"), {QStringLiteral("录用时间")},
         {ImportCheck::date(QStringLiteral("行的录用时间") + kDateFailure)}, true},
        plain("sfzh", {QStringLiteral("身份证号"), QStringLiteral("身份证")}),
        plain("lxdh", {QStringLiteral("联系电话"), QStringLiteral("电话")}),
        plain("sj", {QStringLiteral("手机"), QStringLiteral("移动号码")}),
        plain("lxdz", {QStringLiteral("联系地址"), QStringLiteral("地址")}),
        {QStringLiteral("sflz"), {QStringLiteral("是否离职"), QStringLiteral("离职")},
         {ImportCheck::notEmpty(QStringLiteral("行的是否离职栏为空，不能导入！")),
          ImportCheck::matches(IsLeftWord,
                               QStringLiteral("行的是否离职栏只能填写“是”、“否”或者“True”、“False”，导入失败！"))}},
        {QStringLiteral("lzsj"), {QStringLiteral("离职时间")},
         {ImportCheck::date(QStringLiteral("行的离职时间") + kDateFailure)}, true},
        plain("bz", {QStringLiteral("备注")}),
    };
}

void CustodianImportRules::insertRows(const ImportRows &rows, int first, int count)
{
    BulkInsert insert(QStringLiteral("bgry"), {QStringLiteral("ygbh"), QStringLiteral("ygxm"), QStringLiteral("pyjm"),
                                               QStringLiteral("xb"), QStringLiteral("bmmc"), QStringLiteral("lysj"),
                                               QStringLiteral("sfzh"), QStringLiteral("lxdh"), QStringLiteral("sj"),
                                               QStringLiteral("lxdz"), QStringLiteral("lzsj"), QStringLiteral("sflz"),
                                               QStringLiteral("bz")});
    // Covers rows first to first + count - 1; for example, first 100 with count 50 covers rows 100
    // to 149.
    for (int row = first; row < first + count; ++row) {
        // The cell of this row under one Field position.
        const auto value = [&rows, row](Field field) { return rows.value(row, field); };
        const QString name = value(Name);
        // The values follow the BulkInsert column list, not the Field order. The search code,
        // GetPY of the name upper-cased, follows the name, and the leaving date comes before the
        // left flag, which is stored as "1" or "0".
        insert.addRow({value(Number), name, GetPY(name).toUpper(), value(Sex), value(Department),
                       DateValue(value(Employed)), value(IdNumber), value(Telephone), value(Mobile), value(Address),
                       DateValue(value(LeftOn)), HasLeft(value(Left)) ? QStringLiteral("1") : QStringLiteral("0"),
                       value(Remark)});
    }
    // exec runs once, after every row of the range has been added.
    insert.exec();
}

} // namespace lumora
