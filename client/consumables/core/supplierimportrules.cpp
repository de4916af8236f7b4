#include "supplierimportrules.h"

#include "bulkinsert.h"
#include "getpy.h"
#include "numberseriesguard.h"

namespace lumora {

namespace {

// The fields in the order of fields(); insertRows reads them by these positions.
enum Field { Code, Name, Contact, Telephone, Mobile, Fax, Address, Account, Remark };

} // namespace

const QString SupplierImportRules::kCodeInTable = QStringLiteral("行的供应商编号在数据库中重复，请检查！");

QList<ImportField> SupplierImportRules::fields() const
{
    ImportField code{QStringLiteral("bh"),
                     {QStringLiteral("供应商编号"), QStringLiteral("编号")},
                     {ImportCheck::noQuote(QStringLiteral("行的供应商编号中出现了引号，不能导入！")),
                      ImportCheck::notInTable(QStringLiteral("gyszl"), QStringLiteral("bh"), kCodeInTable),
                      // Two rows with one code would make one supplier of two.
                      ImportCheck::notRepeated(QStringLiteral("gyszl"), QStringLiteral("bh"),
                                               QStringLiteral("行的编号在EXCEL中重复，请检查！"))},
                     true};
    ImportField name{QStringLiteral("mc"),
                     {QStringLiteral("供应商名称"), QStringLiteral("名称")},
                     {ImportCheck::notEmpty(QStringLiteral("行的供应商名称栏为空，不能导入！"))}};
    // Without a name column every supplier would be written without a name.
    name.missingAsEmpty = true;
    const auto plain = [](const char *column, QStringList headers) {
        return ImportField{QString::fromLatin1(column), std::move(headers), {}};
    };
    return {
        code,
        name,
        plain("lxr", {QStringLiteral("联系人")}),
        plain("lxdh", {QStringLiteral("联系电话"), QStringLiteral("电话")}),
        plain("sj", {QStringLiteral("手机"), QStringLiteral("移动电话")}),
        plain("cz", {QStringLiteral("传真")}),
        plain("lxdz", {QStringLiteral("联系地址"), QStringLiteral("地址")}),
        plain("yhzh", {QStringLiteral("银行账号"), QStringLiteral("账号")}),
        plain("bz", {QStringLiteral("备注")}),
    };
}

void SupplierImportRules::insertRows(const ImportRows &rows, int first, int count)
{
    QStringList codes;
    QList<int> codeRows;
    for (int row = first; row < first + count; ++row) {
        const QString code = rows.value(row, Code);
        if (!code.isEmpty()) {
            codes << code;
            codeRows << row;
        }
    }
    // The checking pass ran outside the transaction: a code saved since then is read here as
    // committed now, before anything of this batch is sent.
    if (const std::optional<QString> taken = FirstStoredNumber(
            {QStringLiteral("gyszl.bh"), QStringLiteral("gyszl"), QStringLiteral("bh")}, codes))
        throw ImportRowRefused{codeRows.value(int(codes.indexOf(*taken)), first), kCodeInTable};

    BulkInsert insert(QStringLiteral("gyszl"),
                      {QStringLiteral("bh"), QStringLiteral("mc"), QStringLiteral("pyjm"),
                       QStringLiteral("lxr"), QStringLiteral("lxdh"), QStringLiteral("sj"),
                       QStringLiteral("cz"), QStringLiteral("lxdz"), QStringLiteral("yhzh"),
                       QStringLiteral("bz")});
    for (int row = first; row < first + count; ++row) {
        const auto value = [&rows, row](Field field) { return rows.value(row, field); };
        const QString name = value(Name);
        insert.addRow({value(Code), name, GetPY(name).toUpper(), value(Contact), value(Telephone),
                       value(Mobile), value(Fax), value(Address), value(Account), value(Remark)});
    }
    insert.exec();
}

} // namespace lumora
