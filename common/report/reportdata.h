// The rows a print hands to its report: up to six named sources, RMDBDataSet1 to
// RMDBDataSet6. Each print builds its own ReportData, so a source it does not bind is empty and
// never shows the rows of an earlier print.
#pragma once

#include "db.h"
#include "gridrowssnapshot.h"
#include "reportvalue.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace lumora {

// A source's rows: held here (a query's, a sample's), or a list's read in place through its
// grid's snapshot. Readers take cells by value(); `rows` is only the held ones.
struct ReportRows {
    QStringList fields;
    QList<QList<ReportValue>> rows;
    std::shared_ptr<const GridRowsSnapshot> grid = nullptr;

    int fieldIndex(const QString &field) const; // without regard to case; -1 when absent
    int count() const { return grid ? grid->rowCount() : int(rows.size()); }
    ReportValue value(int row, int field) const;
};

// The grid's rows in the order the grid shows them, every column of its model, read in place:
// a list of a million rows prints without a copy of its cells.
ReportRows ReportRowsFromGrid(const GridRowsModel &model);
// Runs a statement with bound values (texts, integers, Money) on db. Throws DbError.
ReportRows ReportRowsFromQuery(const QString &sql, const QVariantList &values = {},
                               const QSqlDatabase &db = Db::database());

class ReportData {
public:
    static constexpr int kMaxSources = 6;
    static QStringList sourceNames(); // RMDBDataSet1 .. RMDBDataSet6
    // 0 .. 5 for a source's name in any case, -1 for none of the six.
    static int sourceIndex(const QString &source);

    // Throws ReportError for a name other than the six.
    void bind(const QString &source, ReportRows rows);
    bool isBound(const QString &source) const;
    // The rows of a source; an unbound source has no fields and no rows.
    const ReportRows &rows(const QString &source) const;
    const ReportRows &rows(int index) const { return m_sources.at(index); } // index 0 .. 5
    // The canonical spelling of a source name, or an empty text when it is none of the six.
    static QString canonicalName(const QString &source);

private:
    // By index, so a printed field finds its rows without a look-up by name.
    std::array<ReportRows, kMaxSources> m_sources;
    std::array<bool, kMaxSources> m_bound{};
};

} // namespace lumora
