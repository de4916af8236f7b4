// The saved stock documents as their record windows read them ("入库单查询", "出库单查询",
// "盘点单查询"): the documents, the lines of one, the flat list of lines with their headers, the
// one-field search and the footers' totals. Lines are saved lines only (number and key both the
// number): a workstation's drafts under a number already saved are never listed.
#pragma once

#include "db.h"
#include "documentlinesmodel.h"
#include "gridfooter.h"
#include "money.h"
#include "onefieldsearch.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumora {

struct StockRecords {
    DocumentKind kind = DocumentKind::StockIn;
    QString documentTable{}; // rkd
    QString lineTable{};     // rkinfo
    QString numberColumn{};  // rkdh
    QString wayColumn{};     // fkfs / tkfs; empty: none
    // The documents with their id, unqualified; a condition and documentOrder follow.
    QString documentSelect{};
    QString documentOrder{};
    QStringList documentSums{};
    // The saved lines of one document: the number bound twice.
    QString linesSelect{};
    QStringList lineSums{};
    // The saved lines joined with their headers; a condition and detailOrder follow.
    QString detailSelect{};
    QString detailFrom{}; // its FROM and JOIN alone
    QString detailOrder{};
    QList<OneFieldSearchField> searchFields{};
};

const StockRecords &StockRecordsOf(DocumentKind kind);

// The condition of the search on field (an index of searchFields) over the joined header and
// saved lines: OneFieldSearchCondition.
SqlCondition RecordSearchCondition(DocumentKind kind, int field, const QString &value, const QDate &from,
                                   const QDate &to, TextMatch match);
// The documents one of whose saved lines meets lineCondition (over the joined header and line);
// an empty condition: every document, those without lines too.
SqlCondition DocumentsMatching(DocumentKind kind, const SqlCondition &lineCondition);

// The footers' totals, counted and summed by the database. Throws DbError.
FooterTotals DocumentTotals(DocumentKind kind, const SqlCondition &documents, const QSqlDatabase &db = Db::database());
FooterTotals DetailTotals(DocumentKind kind, const SqlCondition &lines, const QSqlDatabase &db = Db::database());
FooterTotals LineTotals(DocumentKind kind, const QString &number, const QSqlDatabase &db = Db::database());

// The sum of the saved line amounts of a stock-in or stock-out (0 without lines). Throws DbError.
Money SavedLinesAmount(DocumentKind kind, const QString &number, const QSqlDatabase &db = Db::database());

// The payments of a stock-in or the refunds of a stock-out, by the document's number.
struct SettlementHistory {
    static QString Select(DocumentKind kind); // with id; the condition follows
    static SqlCondition Of(DocumentKind kind, const QString &number);
    // Throws DbError.
    static int Count(DocumentKind kind, const QString &number, const QSqlDatabase &db = Db::database());
};

} // namespace lumora
