/*
 * Maps each register column name to its kind and to an accessor returning the address of the
 * matching AssetRecord member. With that map, value and setValue can read and write any of the 41
 * columns by name through a single lookup. value casts the untyped pointer back by kind: QString
 * for Text and DateText, int for Integer, Money for Money. setValue converts the incoming QVariant
 * the same way. FromQuery drives setValue over every name in Columns(). A name missing from the
 * table throws std::invalid_argument from binding before any field is touched.
 */
#include "assetrecord.h"

#include "assetregisterquery.h"
#include "db.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

namespace lumora {

namespace {

// One column's entry. The kind decides which type the pointer returned by field is cast to, so the
// kind and the member named in the same entry must agree.
struct ColumnBinding {
    AssetColumnKind kind;
    void *(*field)(AssetRecord &);
};

// Builds a ColumnBinding whose captureless lambda converts to the plain function pointer the
// struct holds; the member expression may index an array, as the zdylb[0] entries do.
#define LUMORA_ASSET_FIELD(kind, member) \
    ColumnBinding { kind, [](AssetRecord &r) -> void * { return &r.member; } }

const QHash<QString, ColumnBinding> &bindings()
{
    using K = AssetColumnKind;
    // Built once, on the first call. Its keys must match the names in Columns(), which FromQuery
    // walks; a name there with no entry here would throw from binding.
    static const QHash<QString, ColumnBinding> table = {
        {QStringLiteral("zcbh"), LUMORA_ASSET_FIELD(K::Text, zcbh)},
        {QStringLiteral("zcmc"), LUMORA_ASSET_FIELD(K::Text, zcmc)},
        {QStringLiteral("ggxh"), LUMORA_ASSET_FIELD(K::Text, ggxh)},
        {QStringLiteral("zcfl"), LUMORA_ASSET_FIELD(K::Text, zcfl)},
        {QStringLiteral("xxpz"), LUMORA_ASSET_FIELD(K::Text, xxpz)},
        {QStringLiteral("gbbm"), LUMORA_ASSET_FIELD(K::Text, gbbm)},
        {QStringLiteral("sccj"), LUMORA_ASSET_FIELD(K::Text, sccj)},
        {QStringLiteral("ccrq"), LUMORA_ASSET_FIELD(K::DateText, ccrq)},
        {QStringLiteral("zjfs"), LUMORA_ASSET_FIELD(K::Text, zjfs)},
        {QStringLiteral("sybm"), LUMORA_ASSET_FIELD(K::Text, sybm)},
        {QStringLiteral("syqk"), LUMORA_ASSET_FIELD(K::Text, syqk)},
        {QStringLiteral("cfdd"), LUMORA_ASSET_FIELD(K::Text, cfdd)},
        {QStringLiteral("bgry"), LUMORA_ASSET_FIELD(K::Text, bgry)},
        {QStringLiteral("gzrq"), LUMORA_ASSET_FIELD(K::DateText, gzrq)},
        {QStringLiteral("zcsl"), LUMORA_ASSET_FIELD(K::Integer, zcsl)},
        {QStringLiteral("jldw"), LUMORA_ASSET_FIELD(K::Text, jldw)},
        {QStringLiteral("dj"), LUMORA_ASSET_FIELD(K::Money, dj)},
        {QStringLiteral("yz"), LUMORA_ASSET_FIELD(K::Money, yz)},
        {QStringLiteral("ljzj"), LUMORA_ASSET_FIELD(K::Money, ljzj)},
        {QStringLiteral("jz"), LUMORA_ASSET_FIELD(K::Money, jz)},
        {QStringLiteral("jczl"), LUMORA_ASSET_FIELD(K::Money, jczl)},
        {QStringLiteral("zjff"), LUMORA_ASSET_FIELD(K::Text, zjff)},
        {QStringLiteral("yjsynx"), LUMORA_ASSET_FIELD(K::Integer, yjsynx)},
        {QStringLiteral("bz"), LUMORA_ASSET_FIELD(K::Text, bz)},
        {QStringLiteral("djrq"), LUMORA_ASSET_FIELD(K::DateText, djrq)},
        {QStringLiteral("djr"), LUMORA_ASSET_FIELD(K::Text, djr)},
        {QStringLiteral("zdylb1"), LUMORA_ASSET_FIELD(K::Text, zdylb[0])},
        {QStringLiteral("zdylb2"), LUMORA_ASSET_FIELD(K::Text, zdylb[1])},
        {QStringLiteral("zdylb3"), LUMORA_ASSET_FIELD(K::Text, zdylb[2])},
        {QStringLiteral("zdylb4"), LUMORA_ASSET_FIELD(K::Text, zdylb[3])},
        {QStringLiteral("zdywb1"), LUMORA_ASSET_FIELD(K::Text, zdywb[0])},
        {QStringLiteral("zdywb2"), LUMORA_ASSET_FIELD(K::Text, zdywb[1])},
        {QStringLiteral("zdywb3"), LUMORA_ASSET_FIELD(K::Text, zdywb[2])},
        {QStringLiteral("zdywb4"), LUMORA_ASSET_FIELD(K::Text, zdywb[3])},
        {QStringLiteral("zdysz1"), LUMORA_ASSET_FIELD(K::Money, zdysz[0])},
        {QStringLiteral("zdysz2"), LUMORA_ASSET_FIELD(K::Money, zdysz[1])},
        {QStringLiteral("zdysz3"), LUMORA_ASSET_FIELD(K::Money, zdysz[2])},
        {QStringLiteral("zdysz4"), LUMORA_ASSET_FIELD(K::Money, zdysz[3])},
        {QStringLiteral("zdyrq1"), LUMORA_ASSET_FIELD(K::DateText, zdyrq[0])},
        {QStringLiteral("zdyrq2"), LUMORA_ASSET_FIELD(K::DateText, zdyrq[1])},
        {QStringLiteral("zdyrq3"), LUMORA_ASSET_FIELD(K::DateText, zdyrq[2])},
    };
    return table;
}

#undef LUMORA_ASSET_FIELD

// Looks the name up exactly, and the hash is case-sensitive. An unknown name throws rather than
// yielding a default, so a misspelt column fails at its first read or write.
const ColumnBinding &binding(const QString &column)
{
    const auto it = bindings().constFind(column);
    if (it == bindings().cend())
        throw std::invalid_argument("not an asset column: " + column.toStdString());
    return *it;
}

} // namespace

const QStringList &AssetRecord::Columns()
{
    // The record's column order is the register list's order; FromQuery and the repository's
    // INSERT and UPDATE all follow it.
    return AssetRegisterQuery::Columns();
}

AssetColumnKind AssetRecord::Kind(const QString &column)
{
    return binding(column).kind;
}

QVariant AssetRecord::value(const QString &column) const
{
    const ColumnBinding &b = binding(column);
    // The binding hands out a writable field; reading through it changes nothing.
    void *field = b.field(const_cast<AssetRecord &>(*this));
    // With no default case, the trailing return only answers a value outside the four enumerators.
    switch (b.kind) {
    case AssetColumnKind::Text:
    case AssetColumnKind::DateText:
        return *static_cast<QString *>(field);
    case AssetColumnKind::Integer:
        return *static_cast<int *>(field);
    case AssetColumnKind::Money:
        // Wrapped with fromValue, so readers take it back with value<Money>(), as the repository's
        // bindable does.
        return QVariant::fromValue(*static_cast<Money *>(field));
    }
    return {};
}

void AssetRecord::setValue(const QString &column, const QVariant &value)
{
    const ColumnBinding &b = binding(column);
    void *field = b.field(*this);
    switch (b.kind) {
    case AssetColumnKind::Text:
    case AssetColumnKind::DateText:
        *static_cast<QString *>(field) = value.isNull() ? QString() : value.toString();
        break;
    case AssetColumnKind::Integer:
        *static_cast<int *>(field) = value.toInt();
        break;
    case AssetColumnKind::Money:
        *static_cast<Money *>(field) = StoredMoney(value);
        break;
    }
}

AssetRecord AssetRecord::FromQuery(const QSqlQuery &query)
{
    // The result's layout is read once and each column is located by name, so the SELECT may list
    // them in any order.
    const QSqlRecord fields = query.record();
    AssetRecord record;
    // id is not among Columns(), so it is read on its own before the loop.
    record.id = query.value(fields.indexOf(QStringLiteral("id"))).toLongLong();
    for (const QString &column : Columns()) {
        const int index = fields.indexOf(column);
        // Every column must be present; a missing one throws before the record is returned, so no
        // half-filled record leaves here.
        if (index < 0)
            throw std::invalid_argument("asset query lacks the column " + column.toStdString());
        record.setValue(column, query.value(index));
    }
    return record;
}

} // namespace lumora
