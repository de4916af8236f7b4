// How each configurable list grid shows its columns: alignment, number formats, footer sums,
// the text its layout save ends with and the texts of its column dialog.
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

inline constexpr GridNumberFormat kGridTwoDecimals{2, false};
inline constexpr GridNumberFormat kGridThreeDecimals{3, false};
inline constexpr GridNumberFormat kGridPercent{2, true};

struct GridFooterSum {
    QString field;
    std::optional<GridNumberFormat> format;
};

// Each field with the same format, or the same footer sum.
QList<QPair<QString, GridNumberFormat>> GridFormats(const QStringList &fields, GridNumberFormat format);
QList<GridFooterSum> GridSums(const QStringList &fields,
                              std::optional<GridNumberFormat> format = std::nullopt);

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
    // The row count right after the label in the first column's cell ("记录数合计：3"), the
    // second column left to its own footer.
    bool countBesideLabel = false;
    // Text columns that hold dates ("yyyy-mm-dd"): shown wide enough for a whole date even while
    // no loaded row holds one.
    QStringList dateColumns;
    QString saveMessage;
    bool freezable = true;
    // The column dialog ("设置表格列显示"): its title and the message after it saved. A key that
    // names neither gets the general wording.
    QString columnDialogCaption = QStringLiteral("表格显示字段设置");
    QString columnDialogMessage = QStringLiteral("表格字段显示设置成功！");

    bool isLeftAligned(const QString &field) const;
    bool holdsDates(const QString &field) const;
    std::optional<GridNumberFormat> formatOf(const QString &field) const;
    const GridFooterSum *footerSumOf(const QString &field) const;
    QStringList footerSumFields() const;
};

// The settings of a grid key. "zcinfo" and "fszc" (the register's grids) are built in; the
// subsystem that owns a list registers its key when the program starts. An unknown key gets
// centred columns, no formats and no footers.
GridSettings GridSettingsFor(const QString &key);
// Adds or replaces the settings of settings.key.
void RegisterGridSettings(GridSettings settings);
// Every key that has settings of its own.
QStringList GridSettingsKeys();

} // namespace lumora
