/*
 * Describes the asset import for the ImportRules framework. fields() maps sheet headers to zcinfo
 * fields with their checks. Columns() lists the columns that are written. StoredValues turns one
 * checked row into those columns' texts. insertRows first claims the batch's numbers through a
 * NumberSeriesGuard, then converts every row, then sends them all in one BulkInsert. The Field
 * enum reads row values by the positions fields() gives, so the two orders must stay in step.
 */
#include "assetimportrules.h"

#include "assetcardcheck.h"
#include "assetrepository.h"
#include "bulkinsert.h"
#include "datetext.h"
#include "depreciationmethods.h"
#include "money.h"
#include "numberseriesguard.h"

namespace lumora {

namespace {

// The fields in the order fields() lists them; StoredValues reads them by these positions.
enum Field {
    // Positions 0 to 22 follow fields() one by one; from Zdylb1 on, each custom group takes four
    // slots, matching the loops in fields().
    Zcbh,
    Zcmc,
    Ggxh,
    Zcfl,
    Xxpz,
    Gbbm,
    Sccj,
    Ccrq,
    Zjfs,
    Sybm,
    Syqk,
    Cfdd,
    Bgry,
    Gzrq,
    Zcsl,
    Jldw,
    Dj,
    Jczl,
    Zjff,
    Yjsynx,
    Bz,
    Djrq,
    Djr,
    Zdylb1,
    // Each group skips the other three slots of the one before: Zdylb1 is 23, so Zdywb1 is 27,
    // Zdysz1 is 31 and Zdyrq1 is 35, with zdyrq1..3 at 35 to 37.
    Zdywb1 = Zdylb1 + 4,
    Zdysz1 = Zdywb1 + 4,
    Zdyrq1 = Zdysz1 + 4
};

// Shared by the checking pass and insertRows, so a number taken between the two passes is refused
// with the same text.
const QString kDuplicate = QStringLiteral("行的资产编号在数据库中重复，请检查！");
const QString kDateFormat = QStringLiteral("格式不是日期型，日期格式为“yyyy-mm-dd”！");

ImportField Required(const char *column, QStringList headers, const QString &emptyText,
                     QList<ImportCheck> more = {})
{
    // Put first so that an empty cell is reported as empty, not by a later check such as date or
    // integer.
    more.prepend(ImportCheck::notEmpty(emptyText));
    ImportField field{QString::fromLatin1(column), std::move(headers), std::move(more)};
    // Without its column every row would be stored without a value it must have.
    field.missingAsEmpty = true;
    return field;
}

// An optional field that carries no checks of its own.
ImportField Plain(const QString &name, QStringList headers)
{
    return ImportField{name, std::move(headers)};
}

// "yyyy-mm-dd" for a cell that shows a date, else "" (the column's default). A date cell already
// reads "yyyy-mm-dd"; only a typed "2019-5-1" or a date with its time needs writing again.
QString DateOrEmpty(const QString &text)
{
    const QDate date = DisplayedDate(text);
    // A cell that does not read as a date, an empty one included, yields the empty text.
    if (!date.isValid())
        return QStringLiteral("");
    // For example, "2019-05-01" has ten characters and passes through unchanged, while "2019-5-1"
    // has eight and is written again by DateText.
    return text.size() == 10 ? text : DateText(date);
}

} // namespace

QList<ImportField> AssetImportRules::fields() const
{
    // This order is the Field enum's order: a field added here without an enum entry shifts every
    // later position that StoredValues reads.
    QList<ImportField> fields{
        Required("zcbh", {QStringLiteral("资产编号"), QStringLiteral("编号")},
                 QStringLiteral("行的资产编号栏为空，不能导入！"),
                 {ImportCheck::noQuote(QStringLiteral("行的资产编号中出现了引号，不能导入！")),
                  ImportCheck::notInTable(QStringLiteral("zcinfo"), QStringLiteral("zcbh"), kDuplicate),
                  ImportCheck::notRepeated(QStringLiteral("zcinfo"), QStringLiteral("zcbh"),
                                           QStringLiteral("行的资产编号与第%1行重复，请检查！"))}),
        Required("zcmc", {QStringLiteral("资产名称"), QStringLiteral("名称")},
                 QStringLiteral("行的资产名称栏为空，不能导入！")),
        Plain(QStringLiteral("ggxh"), {QStringLiteral("规格型号"), QStringLiteral("型号规格")}),
        Required("zcfl",
                 {QStringLiteral("资产分类"), QStringLiteral("分类名称"), QStringLiteral("资产分类名称"),
                  QStringLiteral("分类")},
                 QStringLiteral("行的资产分类栏为空，不能导入！")),
        Plain(QStringLiteral("xxpz"), {QStringLiteral("详细配置"), QStringLiteral("配置")}),
        Plain(QStringLiteral("gbbm"),
              {QStringLiteral("国标编码"), QStringLiteral("国标"), QStringLiteral("编码")}),
        Plain(QStringLiteral("sccj"), {QStringLiteral("生产厂家"), QStringLiteral("厂家")}),
        // Stored as a date or not at all, so the column's ten characters do not limit the cell:
        // the field is named apart from the column.
        Plain(QStringLiteral("ccrq:date"), {QStringLiteral("出厂日期"), QStringLiteral("生产日期")}),
        Plain(QStringLiteral("zjfs"), {QStringLiteral("增加方式")}),
        Required("sybm", {QStringLiteral("使用部门"), QStringLiteral("部门"), QStringLiteral("资产使用部门")},
                 QStringLiteral("行的使用部门栏为空，不能导入！")),
        Plain(QStringLiteral("syqk"), {QStringLiteral("使用情况")}),
        Required("cfdd", {QStringLiteral("存放地点"), QStringLiteral("地点"), QStringLiteral("资产存放地点")},
                 QStringLiteral("行的存放地点栏为空，不能导入！")),
        Required("bgry", {QStringLiteral("保管人员"), QStringLiteral("保管人"), QStringLiteral("资产保管")},
                 QStringLiteral("行的保管人员栏为空，不能导入！")),
        Required("gzrq", {QStringLiteral("购置日期"), QStringLiteral("购买日期"), QStringLiteral("购入日期")},
                 QStringLiteral("行的购置日期栏为空，不能导入！"),
                 {ImportCheck::date(QStringLiteral("行的购置日期") + kDateFormat)}),
        Required("zcsl",
                 {QStringLiteral("资产数量"), QStringLiteral("资产数"), QStringLiteral("数量"),
                  QStringLiteral("资产总数")},
                 QStringLiteral("行的资产数量栏为空，不能导入！"),
                 {ImportCheck::integer(QStringLiteral("行的资产数量格式不是整数型数据！"))}),
        Plain(QStringLiteral("jldw"), {QStringLiteral("计量单位"), QStringLiteral("单位")}),
        Required("dj", {QStringLiteral("单价"), QStringLiteral("资产价格"), QStringLiteral("资产单价")},
                 QStringLiteral("行的单价栏为空，不能导入！"),
                 {ImportCheck::currency(QStringLiteral("行的单价格式不是货币型数据！"))}),
        Required("jczl",
                 {QStringLiteral("净残值率"), QStringLiteral("净残值率%"), QStringLiteral("残值率%"),
                  QStringLiteral("残值率")},
                 QStringLiteral("行的净残值率栏为空，不能导入！"),
                 {ImportCheck::currency(QStringLiteral("行的净残值率格式不是货币型数据！"))}),
        Required("zjff", {QStringLiteral("折旧方法"), QStringLiteral("折旧方式"), QStringLiteral("资产折旧")},
                 QStringLiteral("行的折旧方法栏为空，不能导入！"),
                 {ImportCheck::matches(
                     [](const QString &text) { return DepreciationMethods().contains(text); },
                     QStringLiteral("行的折旧方法只能是软件规定的折旧方法：\r\r"
                                    "不计提折旧、平均年限法、年数总和法、双倍余额递减法，请检查！"))}),
        Required("yjsynx",
                 {QStringLiteral("使用年限"), QStringLiteral("资产使用年限"), QStringLiteral("预计使用年限"),
                  QStringLiteral("年限")},
                 QStringLiteral("行的使用年限栏为空，不能导入！"),
                 {ImportCheck::integer(QStringLiteral("行的使用年限格式不是整数型数据！"))}),
        Plain(QStringLiteral("bz"), {QStringLiteral("备注")}),
        Required("djrq", {QStringLiteral("登记日期"), QStringLiteral("登记日"), QStringLiteral("登记时间")},
                 QStringLiteral("行的登记日期为空，不能导入！"),
                 {ImportCheck::date(QStringLiteral("行的登记日期") + kDateFormat)}),
        Plain(QStringLiteral("djr"), {QStringLiteral("登记人")}),
    };
    static const char *const kOrdinals[] = {"一", "二", "三", "四"};
    // Builds zdylb1..4, each header being the group word plus an ordinal; the text and number
    // groups below follow the same pattern.
    for (int i = 0; i < 4; ++i)
        fields << Plain(QStringLiteral("zdylb%1").arg(i + 1),
                        {QStringLiteral("列表项") + QString::fromUtf8(kOrdinals[i])});
    for (int i = 0; i < 4; ++i)
        fields << Plain(QStringLiteral("zdywb%1").arg(i + 1),
                        {QStringLiteral("文本项") + QString::fromUtf8(kOrdinals[i])});
    for (int i = 0; i < 4; ++i)
        fields << Plain(QStringLiteral("zdysz%1").arg(i + 1),
                        {QStringLiteral("数字项") + QString::fromUtf8(kOrdinals[i])});
    // Stored as dates or not at all, like the manufacturing date.
    for (int i = 0; i < 3; ++i)
        fields << Plain(QStringLiteral("zdyrq%1:date").arg(i + 1),
                        {QStringLiteral("日期项") + QString::fromUtf8(kOrdinals[i])});
    return fields;
}

const QStringList &AssetImportRules::Columns()
{
    // 41 columns: the 38 fields, plus yz, ljzj and jz after dj, which no sheet column feeds. ccrq
    // and the zdyrq columns appear without the ":date" tag their fields carry. This is the order
    // BulkInsert binds.
    static const QStringList columns{"zcbh",   "zcmc",   "ggxh",   "zcfl",   "xxpz",   "gbbm",   "sccj",
                                     "ccrq",   "zjfs",   "sybm",   "syqk",   "cfdd",   "bgry",   "gzrq",
                                     "zcsl",   "jldw",   "dj",     "yz",     "ljzj",   "jz",     "jczl",
                                     "zjff",   "yjsynx", "bz",     "djrq",   "djr",    "zdylb1", "zdylb2",
                                     "zdylb3", "zdylb4", "zdywb1", "zdywb2", "zdywb3", "zdywb4", "zdysz1",
                                     "zdysz2", "zdysz3", "zdysz4", "zdyrq1", "zdyrq2", "zdyrq3"};
    return columns;
}

bool AssetImportRules::StoredValues(const ImportRows &rows, int row, QStringList &values)
{
    // rows.value(row, field) reads the cell by its Field position.
    const auto value = [&rows, row](int field) { return rows.value(row, field); };
    // A quantity or a price that does not read as a number falls back to 0, which matters only for
    // a row that skipped the checking pass.
    const int quantity = DisplayedWholeNumber(value(Zcsl)).value_or(0);
    const Money price = DisplayedAmount(value(Dj)).value_or(Money());
    // GrossValue gives nullopt when the product does not fit; values is then left as it was, and
    // insertRows refuses the row.
    const std::optional<Money> gross = GrossValue(quantity, price);
    if (!gross)
        return false;
    // Cleared only once the product is known to fit, then reserved to the column count because the
    // one list is reused for every row.
    values.clear();
    values.reserve(Columns().size());
    for (const int field : {Zcbh, Zcmc, Ggxh, Zcfl, Xxpz, Gbbm, Sccj})
        values << value(field);
    values << DateOrEmpty(value(Ccrq));
    for (const int field : {Zjfs, Sybm, Syqk, Cfdd, Bgry})
        values << value(field);
    // After the price come yz = gross, ljzj = zero and jz = gross: a new asset starts with no
    // depreciation. For example, zcsl 3 and dj 2.50 store 3 × 2.50 as both yz and jz.
    values << DateOrEmpty(value(Gzrq)) << QString::number(quantity) << value(Jldw) << price.toSqlText()
           << gross->toSqlText() << Money().toSqlText() << gross->toSqlText()
           << DisplayedAmount(value(Jczl)).value_or(Money()).toSqlText() << value(Zjff)
           << QString::number(DisplayedWholeNumber(value(Yjsynx)).value_or(0)) << value(Bz) << DateOrEmpty(value(Djrq)) << value(Djr);
    for (int i = 0; i < 4; ++i)
        values << value(Zdylb1 + i);
    for (int i = 0; i < 4; ++i)
        values << value(Zdywb1 + i);
    // A custom number that is no amount is stored as 0.
    for (int i = 0; i < 4; ++i)
        values << DisplayedAmount(value(Zdysz1 + i)).value_or(Money()).toSqlText();
    // Only three date fields, matching zdyrq1..3 in Columns().
    for (int i = 0; i < 3; ++i)
        values << DateOrEmpty(value(Zdyrq1 + i));
    return true;
}

void AssetImportRules::insertRows(const ImportRows &rows, int first, int count)
{
    // numbers[i] belongs to row first + i; the catch below relies on this to name the refused row.
    QStringList numbers;
    numbers.reserve(count);
    for (int row = first; row < first + count; ++row)
        numbers << rows.value(row, Zcbh);
    // The checking pass ran outside the transaction: a number saved since then by another
    // workstation is found here, under the series' lock, before anything of this batch is sent.
    NumberSeriesGuard guard(AssetRepository::AssetNumbers(),
                            {QStringLiteral("提示"), kDuplicate, MessageIcon::Warning});
    try {
        // claimAll throws NumberTaken for a number already in the register; the catch turns that
        // into the refused row.
        guard.claimAll(numbers);
    } catch (const NumberTaken &taken) {
        // For example, with first 1000 and the taken number at index 3, row 1003 is refused. A
        // number listed twice resolves to its first row.
        throw ImportRowRefused{first + int(numbers.indexOf(taken.number())), kDuplicate};
    }
    // Every row is converted before exec, so a refused row throws before any part of the batch is
    // sent.
    BulkInsert insert(QStringLiteral("zcinfo"), Columns());
    QStringList values;
    for (int row = first; row < first + count; ++row) {
        if (!StoredValues(rows, row, values))
            throw ImportRowRefused{
                row, QStringLiteral("行的资产数量与资产单价的乘积超出了能够保存的范围，请检查！")};
        insert.addRow(values);
    }
    // One execution writes the whole batch.
    insert.exec();
}

} // namespace lumora
