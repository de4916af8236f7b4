// How each configurable list grid shows its columns: alignment, number formats, footer sums,
// and the text its layout save ends with.
#pragma once

#include "money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

// "###0.00"-style display: a fixed number of decimals, no group separators, and an optional
// literal "%" after the number (the value is not scaled).
struct GridNumberFormat {
    int decimals = 2;
    bool percent = false;

    QString format(const Money &value) const;
    bool operator==(const GridNumberFormat &) const = default;
};

struct GridFooterSum {
    QString field;
    std::optional<GridNumberFormat> format;
};

struct GridSettings {
    QString key;
    // false: the columns keep the grid's own alignment (numbers right, text left).
    bool alignColumns = true;
    QStringList leftAligned;
    QList<QPair<QString, GridNumberFormat>> formats;
    QList<GridFooterSum> footerSums;
    // false: each footer takes its column's alignment.
    bool centreFooters = true;
    // Shown under the first visible column, with the row count under the second.
    QString footerLabel;
    QString saveMessage;
    bool freezable = true;

    bool isLeftAligned(const QString &field) const;
    std::optional<GridNumberFormat> formatOf(const QString &field) const;
    const GridFooterSum *footerSumOf(const QString &field) const;
    QStringList footerSumFields() const;
};

// The settings of one of the system's grid keys ("zcinfo", "fszc", "bgry", ...). An unknown key
// gets centred columns, no formats and no footers.
GridSettings GridSettingsFor(const QString &key);
// Every key that has settings of its own.
QStringList GridSettingsKeys();

} // namespace lumora
