// A report laid out for one print. The layout pass (layOut) places every band on its page,
// records page breaks, group and report totals and the page count, and paints nothing; the
// paint pass paints one page onto any QPainter, so the preview, the printer and a PDF writer
// share it and a page is painted only when it is shown or printed.
#pragma once

#include "reportdata.h"
#include "reporttemplate.h"
#include "reporttext.h"

#include <QDate>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <array>
#include <memory>

class QPainter;

namespace lumora {

// Sums and counts of the aggregate placeholders over one group, one data band run or the report.
struct ReportTotals {
    QList<Money> sums;
    QList<qint64> counts;
    QList<bool> money; // a sum that met money prints as money, else as an integer
};

// A visible text object of a page as printed: its box on the paper and its expanded text.
struct ReportPageText {
    QRectF rectMm;
    QString text;
};

struct ReportPlacedBand {
    int band = 0; // index into the template's bands
    double xMm = 0, yMm = 0, widthMm = 0, heightMm = 0;
    std::array<int, ReportData::kMaxSources> rows{-1, -1, -1, -1, -1, -1}; // current row per source
    std::shared_ptr<const ReportTotals> totals; // null: the report's totals
    bool cut = false; // grown past a whole page: painted only down to its height
};

class ReportDocument {
public:
    // Throws ReportError for a field, group field or key field the bound source lacks. date is
    // what [DATE] prints (the caller passes Clock::today()).
    static ReportDocument layOut(const ReportTemplate &report, const ReportData &data, const QDate &date);

    // The same template and rows laid out again on other paper, orientation or margins (the
    // preview's page setup). Totals and [TOTALPAGES] follow the new pages.
    ReportDocument withPageSetup(const ReportPageSetup &page) const;

    int pageCount() const { return int(m_pages.size()); }
    QSizeF pageSizeMm() const;
    const ReportTemplate &reportTemplate() const { return m_template; }
    const ReportData &data() const { return m_data; }
    // The bands placed on a page, in the order they print.
    QList<ReportPlacedBand> pageBands(int page) const;

    // Paints page (0-based) in millimetres mapped to the device's resolution; the device's
    // origin is the paper's top-left corner. The background is the caller's.
    void paintPage(QPainter &painter, int page) const;
    // The texts of a page's visible text objects, top to bottom (for finding text).
    QStringList pageTexts(int page) const;
    // The same with where each text stands, so a finder can mark it.
    QList<ReportPageText> pageTextItems(int page) const;

private:
    friend class ReportLayoutPass;
    struct Aggregate {
        ReportTextPart::Kind kind = ReportTextPart::Sum;
        int source = -1;
        int field = -1;
    };
    // Bands as the layout keeps them: a list's rows placed one below the other are one run (the
    // first band and how many rows follow it), so a long list costs a few runs a page, not a
    // band a row.
    struct PlacedRun {
        ReportPlacedBand first;
        int source = -1; // the source whose row goes up by one along the run
        int count = 1;
        double lastYMm = 0;
    };
    QString objectText(const ReportPlacedBand &placed, int object, int page) const;
    ReportValue valueOf(const ReportPlacedBand &placed, const ReportTextPart &part) const;

    ReportTemplate m_template;
    ReportData m_data;
    QDate m_date;
    std::array<QString, ReportData::kMaxSources> m_sourceNames;
    QList<QList<QList<ReportTextPart>>> m_parts; // per band, per object
    QList<Aggregate> m_aggregates;
    QHash<QString, int> m_aggregateIndex; // "SUM:0:3" -> index
    std::shared_ptr<ReportTotals> m_reportTotals;
    QList<QList<PlacedRun>> m_pages;
};

// The font an object's text is drawn and measured with (reportfont.cpp): the Chinese faces a
// template names become the Simplified Chinese faces installed, for preview, print and PDF.
QFont ReportQFont(const ReportFont &font);
// The families tried for a template's family name, in order.
QStringList ReportFontFamilies(const QString &family);

// Paints one object into rect (device units) with text already expanded; dotsPerMm sets the
// pen widths. The designer draws its objects with this, so they look as printed.
void PaintReportObject(QPainter &painter, const ReportObject &object, const QRectF &rect, const QString &text,
                       double dotsPerMm);

} // namespace lumora
