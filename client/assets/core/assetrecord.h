// One asset: a row of `zcinfo` (and of its archive `qlzcinfo`, which has the same columns), its
// 41 columns typed as the register uses them and reached by name, never by position.
#pragma once

#include "money.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

class QSqlQuery;

namespace lumora {

enum class AssetColumnKind { Text, DateText, Integer, Money };

struct AssetRecord {
    qint64 id = 0; // 0: not stored yet

    QString zcbh;
    QString zcmc;
    QString ggxh;
    QString zcfl;
    QString xxpz;
    QString gbbm;
    QString sccj;
    QString ccrq; // "yyyy-mm-dd" or ""
    QString zjfs;
    QString sybm;
    QString syqk;
    QString cfdd;
    QString bgry;
    QString gzrq;
    int zcsl = 1;
    QString jldw;
    Money dj;
    Money yz;
    Money ljzj;
    Money jz;
    Money jczl;
    QString zjff = QStringLiteral("不计提折旧");
    int yjsynx = 1;
    QString bz;
    QString djrq;
    QString djr;
    std::array<QString, 4> zdylb;
    std::array<QString, 4> zdywb;
    std::array<Money, 4> zdysz;
    std::array<QString, 3> zdyrq;

    // zcbh .. zdyrq3 in card order (the register list's columns).
    static const QStringList &Columns();
    static AssetColumnKind Kind(const QString &column);

    // The column's value: QString, int or Money. An unknown name throws std::invalid_argument.
    QVariant value(const QString &column) const;
    // Sets a column from a database or grid value (DECIMAL as text, Money, numbers, text).
    void setValue(const QString &column, const QVariant &value);

    // The current row of a query that selected `id` and the 41 columns by name, in any order.
    static AssetRecord FromQuery(const QSqlQuery &query);

    bool operator==(const AssetRecord &) const = default;
};

} // namespace lumora
