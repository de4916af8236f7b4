#include "itemimportrules.h"

#include "bulkinsert.h"
#include "consumableitems.h"
#include "getpy.h"
#include "money.h"
#include "numberseriesguard.h"

namespace lumora {

namespace {

// The fields in this order; insertRows reads them by these positions.
enum Field { Code, Name, Barcode, Category, Model, Unit, Origin, Price, Upper, Lower, Remark };

const QString kCodeInTable = QStringLiteral("行的编号在数据库中重复，请检查！");

// A checked whole number as the column stores it ("1,200" shows 1200).
QString WholeNumberText(const QString &shown)
{
    return QString::number(DisplayedWholeNumber(shown).value_or(0));
}

ImportField Required(const char *column, QStringList headers, const QString &caption, ImportCheck converts)
{
    ImportField field{
        QString::fromLatin1(column),
        std::move(headers),
        {ImportCheck::notEmpty(QStringLiteral("行的") + caption + QStringLiteral("栏为空，不能导入！")),
         std::move(converts)}};
    // Without the column every row would miss the value: the first data row is refused for it.
    field.missingAsEmpty = true;
    return field;
}

} // namespace

QList<ImportField> ItemImportRules::fields() const
{
    ImportField code{QStringLiteral("wpbh"),
                     {QStringLiteral("物品编号"), QStringLiteral("编号")},
                     {ImportCheck::noQuote(QStringLiteral("行的编号中出现了引号，不能导入！")),
                      ImportCheck::notInTable(QStringLiteral("dzyhp"), QStringLiteral("wpbh"), kCodeInTable),
                      // Two rows with one code would both be refused by the code's key at the insert.
                      ImportCheck::notRepeated(QStringLiteral("dzyhp"), QStringLiteral("wpbh"),
                                               QStringLiteral("行的编号在EXCEL中重复，请检查！"))},
                     true};
    ImportField name{QStringLiteral("wpmc"),
                     {QStringLiteral("物品名称"), QStringLiteral("名称")},
                     {ImportCheck::notEmpty(QStringLiteral("行的物品名称栏为空，不能导入！"))}};
    name.missingAsEmpty = true;
    const auto plain = [](const char *column, QStringList headers) {
        return ImportField{QString::fromLatin1(column), std::move(headers), {}};
    };
    return {
        code,
        name,
        plain("txm", {QStringLiteral("条形码"), QStringLiteral("条码")}),
        plain("wpfl", {QStringLiteral("物品分类"), QStringLiteral("分类")}),
        plain("ggxh", {QStringLiteral("规格型号"), QStringLiteral("型号")}),
        plain("dw", {QStringLiteral("单位")}),
        plain("cd", {QStringLiteral("产地")}),
        Required("ysdj", {QStringLiteral("预设单价"), QStringLiteral("单价")}, QStringLiteral("预设单价"),
                 ImportCheck::currency(QStringLiteral("行的预设单价格式不是货币型数据！"))),
        Required("kcsx", {QStringLiteral("库存上限"), QStringLiteral("上限")}, QStringLiteral("库存上限"),
                 ImportCheck::integer(QStringLiteral("行的库存上限格式不是整数型数据！"))),
        Required("kcxx", {QStringLiteral("库存下限"), QStringLiteral("下限")}, QStringLiteral("库存下限"),
                 ImportCheck::integer(QStringLiteral("行的库存下限格式不是整数型数据！"))),
        plain("bz", {QStringLiteral("备注")}),
    };
}

void ItemImportRules::insertRows(const ImportRows &rows, int first, int count)
{
    // The checking pass ran outside the transaction: a code another workstation saved since then
    // is found here, under the codes' lock, before anything of this batch is sent.
    // Rows without a code stay out: empty codes may repeat.
    QStringList codes;
    for (int row = first; row < first + count; ++row) {
        if (!rows.value(row, Code).isEmpty())
            codes << rows.value(row, Code);
    }
    NumberSeriesGuard guard(ConsumableItems::Codes(), ConsumableItems::numberInUse());
    try {
        guard.claimAll(codes);
    } catch (const NumberTaken &taken) {
        for (int row = first; row < first + count; ++row) {
            if (rows.value(row, Code) == taken.number())
                throw ImportRowRefused{row, kCodeInTable};
        }
        throw;
    }
    BulkInsert insert(QStringLiteral("dzyhp"),
                      {QStringLiteral("wpbh"), QStringLiteral("wpmc"), QStringLiteral("pyjm"),
                       QStringLiteral("txm"), QStringLiteral("wpfl"), QStringLiteral("ggxh"),
                       QStringLiteral("dw"), QStringLiteral("cd"), QStringLiteral("ysdj"),
                       QStringLiteral("kcsl"), QStringLiteral("kcsx"), QStringLiteral("kcxx"),
                       QStringLiteral("bz")});
    for (int row = first; row < first + count; ++row) {
        const auto value = [&rows, row](Field field) { return rows.value(row, field); };
        const QString name = value(Name);
        insert.addRow({value(Code), name, GetPY(name).toUpper(), value(Barcode), value(Category),
                       value(Model), value(Unit), value(Origin),
                       DisplayedAmount(value(Price)).value_or(Money()).toSqlText(), QStringLiteral("0"),
                       WholeNumberText(value(Upper)), WholeNumberText(value(Lower)), value(Remark)});
    }
    insert.exec();
}

} // namespace lumora
