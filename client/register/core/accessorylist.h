// The attached equipment of one asset (zc_fssb rows whose fzcbh is the asset's number), in the
// order of entry, with the sums the attached grid's footers show.
#pragma once

#include "money.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumora {

struct AccessoryRow {
    int id = 0;
    QString fzcbh;
    QString szcbh;
    QString szcmc;
    QString sggxh;
    QString sjldw;
    Money sdj;
    int ssl = 0;
    Money szje;
    QString sdjrq;
    QString sbz;
};

struct AccessoryTotals {
    int count = 0;
    qint64 ssl = 0;
    Money szje;
};

class AccessoryList {
public:
    // The grid's columns in their delivered order.
    static const QStringList &Columns();

    // The list of one asset, id first ("SELECT id, <columns> ... WHERE fzcbh = ? ORDER BY id").
    static QString SelectSql();
    // The same columns and no row: the list of an empty asset list.
    static QString EmptySelectSql();

    // Every call throws DbError on failure.
    static QList<AccessoryRow> Load(const QString &assetNumber);
    static AccessoryTotals Totals(const QString &assetNumber);
    // Deletes one row by its id, alone and without a transaction; a row that is already gone
    // is a failure.
    static void Delete(int id);
};

} // namespace lumora
