// The layout pass: places the bands page by page and adds up the totals, without painting.
#include "reportdocument.h"

#include "gridfooter.h"
#include "reporterror.h"

#include <QFontMetricsF>
#include <QImage>

#include <QHash>

#include <algorithm>
#include <map>
#include <numeric>

namespace lumora {

namespace {

int SourceIndex(const QString &name)
{
    return ReportData::sourceIndex(name);
}

// One slot per distinct kind, source and field, so several objects showing the same sum or count
// share a single running total; a count's field is -1, since compile resolves none for it.
QString AggregateKey(ReportTextPart::Kind kind, int source, int field)
{
    return QStringLiteral("%1:%2:%3").arg(int(kind)).arg(source).arg(field);
}

// Texts are measured at one fixed resolution so the page breaks do not depend on the device.
const QImage &MeasureDevice()
{
    // 600 dots per inch: 600 / 0.0254 gives about 23622 dots per metre, matching the 600 / 25.4
    // pixels per millimetre that heightOf converts with.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(600 / 0.0254));
        image.setDotsPerMeterY(qRound(600 / 0.0254));
        return image;
    }();
    return device;
}

} // namespace

// Lays out one ReportDocument in two calls: compile resolves names to indexes and fills the
// document's source names, parts and aggregate list, then run walks the data and appends placed
// runs to m_doc.m_pages. run relies on what compile filled, so compile must come first; the pass
// writes straight into the document it references, which must outlive it.
class ReportLayoutPass {
public:
    // m_page refers into the document's own template, so the pass sees the page setup of the
    // document it fills.
    ReportLayoutPass(ReportDocument &document) : m_doc(document), m_page(document.m_template.page) {}

    void compile();
    void run();

private:
    using Rows = std::array<int, ReportData::kMaxSources>;
    // One grouping level of a source: its header and footer bands, the key of the group now open,
    // and its totals, which are null while no group of this level is open.
    struct Group {
        QString field;
        int fieldIndex = -1;
        QList<int> headers, footers;
        QString value;
        std::shared_ptr<ReportTotals> totals;
    };

    int fieldOf(int source, const QString &field, const QString &what) const;
    std::shared_ptr<ReportTotals> newTotals() const;
    void addRow(int source, int row);
    double heightOf(int band, const Rows &rows, const std::shared_ptr<ReportTotals> &totals);
    // A body band may move to a new page; the bands startPage places never do, so a page that
    // cannot hold them never starts page after page.
    enum class Break { Allowed, Never };
    void place(int band, const Rows &rows, std::shared_ptr<ReportTotals> totals, bool cell,
               Break pageBreak = Break::Allowed);
    static bool continuesRun(const ReportDocument::PlacedRun &run, const ReportPlacedBand &placed);
    void append(const ReportPlacedBand &placed);
    void closeLine();
    void startPage(const Rows &rows);
    void finishPage(const Rows &rows);
    void runSource(int source, const QList<int> &dataBands, const QList<int> &rowList, Rows rows);
    QList<int> bandsOf(ReportBandKind kind) const;

    ReportDocument &m_doc;
    const ReportPageSetup &m_page;
    // Per band, in template order, the index of its data source, or -1 for a band without one.
    QList<int> m_sourceOfBand;
    QList<int> m_runningDetails; // the detail bands whose rows are being placed, outermost first
    // Every totals set that receives each row added: the report's, the running row set's and each
    // open group's. The pointers are owned by shared_ptrs held elsewhere and are removed from here
    // before those are released.
    QList<ReportTotals *> m_open;
    // Points at the last list in m_doc.m_pages; startPage reassigns it after each append, since
    // appending may move the lists.
    QList<ReportDocument::PlacedRun> *m_current = nullptr;
    // m_y is the next free top in mm; m_limit is how low body bands may reach, above the page
    // footers.
    double m_y = 0, m_limit = 0;
    bool m_bodyOnPage = false;
    int m_column = 0;
    // The top and the tallest cell of the multi-column line being filled; m_column counts its
    // cells so far.
    double m_lineTop = 0, m_lineHeight = 0;
    // The rows of the band placed last; the page footers of a finished page and the summary bands
    // print with them.
    Rows m_lastRows{-1, -1, -1, -1, -1, -1};
    // A stretching text's measure, per object: its font's metrics, loaded once for the pass, and
    // the heights of texts met before (a list repeats its names and departments). Bounded, so
    // a million different texts cost no more memory than a few thousand.
    struct Measure {
        QFontMetricsF metrics;
        QHash<QString, double> heights;
    };
    static constexpr qsizetype kMeasuredTextsAtMost = 4096;
    std::map<std::pair<int, int>, Measure> m_measures; // by band and object
};

// Returns -1 without checking for a source bound to no data, so such fields are not validated; for
// a bound source a missing field is an error naming the field and what uses it.
int ReportLayoutPass::fieldOf(int source, const QString &field, const QString &what) const
{
    const QString name = m_doc.m_sourceNames.at(source);
    if (!m_doc.m_data.isBound(name))
        return -1;
    const int index = m_doc.m_data.rows(name).fieldIndex(field);
    if (index < 0)
        throw ReportError(QStringLiteral("报表数据源“%1”中没有字段“%2”（%3）。").arg(name, field, what));
    return index;
}

// Resolves the template once: m_sourceOfBand and m_doc.m_parts stay index-aligned with the bands
// and, per band, with its objects, every object getting a list of parts even when it has none.
void ReportLayoutPass::compile()
{
    const QString notFitting = ReportBandsNotFitting(m_doc.m_template);
    if (!notFitting.isEmpty())
        throw ReportError(notFitting);
    const QStringList names = ReportData::sourceNames();
    for (int i = 0; i < ReportData::kMaxSources; ++i)
        m_doc.m_sourceNames[i] = names.at(i);
    // Allocated here and refilled in place at the end, once the number of aggregates is known, so
    // the pointer stays the one run opens.
    m_doc.m_reportTotals = std::make_shared<ReportTotals>();
    for (const ReportBand &band : m_doc.m_template.bands) {
        int source = -1;
        if (!band.source.isEmpty()) {
            source = SourceIndex(band.source);
            if (source < 0)
                throw ReportError(QStringLiteral("报表区“%1”的数据源“%2”不存在。").arg(band.name, band.source));
            const QString what = QStringLiteral("报表区“%1”").arg(band.name);
            if (!band.groupField.isEmpty())
                fieldOf(source, band.groupField, what);
            if (!band.detailField.isEmpty())
                fieldOf(source, band.detailField, what);
        }
        if (!band.master.isEmpty()) {
            const int master = SourceIndex(band.master);
            if (master < 0)
                throw ReportError(QStringLiteral("报表区“%1”的主数据源“%2”不存在。").arg(band.name, band.master));
            fieldOf(master, band.masterField, QStringLiteral("报表区“%1”").arg(band.name));
        }
        m_sourceOfBand << source;
        QList<QList<ReportTextPart>> objects;
        for (const ReportObject &object : band.objects) {
            QList<ReportTextPart> parts;
            if (object.kind == ReportObjectKind::Text || object.kind == ReportObjectKind::Barcode)
                parts = ParseReportText(object.text);
            for (ReportTextPart &part : parts) {
                if (part.kind != ReportTextPart::Field && part.kind != ReportTextPart::Sum
                    && part.kind != ReportTextPart::Count)
                    continue;
                const int partSource = SourceIndex(part.source);
                if (partSource < 0)
                    throw ReportError(QStringLiteral("报表对象“%1”用到的数据源“%2”不存在。").arg(object.name, part.source));
                const QString what = QStringLiteral("报表对象“%1”").arg(object.name);
                // A count needs no field; a field or sum part whose field is missing throws in
                // fieldOf, and one on an unbound source keeps -1.
                const int field = part.kind == ReportTextPart::Count ? -1 : fieldOf(partSource, part.field, what);
                part.sourceIndex = partSource;
                part.fieldIndex = field;
                if (part.kind == ReportTextPart::Field)
                    continue;
                // The first part naming an aggregate appends it; later parts reuse its index
                // through m_aggregateIndex.
                const QString key = AggregateKey(part.kind, partSource, field);
                if (!m_doc.m_aggregateIndex.contains(key)) {
                    m_doc.m_aggregateIndex.insert(key, int(m_doc.m_aggregates.size()));
                    m_doc.m_aggregates << ReportDocument::Aggregate{part.kind, partSource, field};
                }
                part.aggregate = m_doc.m_aggregateIndex.value(key);
            }
            objects << parts;
        }
        m_doc.m_parts << objects;
    }
    *m_doc.m_reportTotals = *newTotals();
}

std::shared_ptr<ReportTotals> ReportLayoutPass::newTotals() const
{
    auto totals = std::make_shared<ReportTotals>();
    const qsizetype n = m_doc.m_aggregates.size();
    totals->sums.fill(Money(), n);
    totals->counts.fill(0, n);
    totals->money.fill(false, n);
    return totals;
}

// Every row counts once into each open totals set for each aggregate of its source. Only a sum
// with a field adds a value: Money adds as is and marks the total as money, an integer adds
// converted, and any other value adds an empty Money while still being counted.
void ReportLayoutPass::addRow(int source, int row)
{
    const ReportRows &rows = m_doc.m_data.rows(source);
    for (int i = 0; i < m_doc.m_aggregates.size(); ++i) {
        const ReportDocument::Aggregate &aggregate = m_doc.m_aggregates.at(i);
        if (aggregate.source != source)
            continue;
        Money add;
        bool isMoney = false;
        if (aggregate.kind == ReportTextPart::Sum && aggregate.field >= 0) {
            const ReportValue value = rows.value(row, aggregate.field);
            if (const auto *money = std::get_if<Money>(&value)) {
                add = *money;
                isMoney = true;
            } else if (const auto *integer = std::get_if<qint64>(&value))
                add = Money::fromInt(*integer);
        }
        for (ReportTotals *totals : std::as_const(m_open)) {
            totals->counts[i] += 1;
            totals->sums[i] = FooterSum(totals->sums[i], add);
            totals->money[i] = totals->money[i] || isMoney;
        }
    }
}

// A band without stretch keeps its design height. Otherwise each visible wrapping text is measured
// at its width less 1 mm, and the band grows to hold the lowest text plus 0.5 mm: a text at 2 mm
// measuring 9 mm makes an 8 mm band 11.5 mm. The text is built with the number of pages laid out
// so far.
double ReportLayoutPass::heightOf(int band, const Rows &rows, const std::shared_ptr<ReportTotals> &totals)
{
    const ReportBand &spec = m_doc.m_template.bands.at(band);
    double height = spec.heightMm;
    if (!spec.stretch)
        return height;
    ReportPlacedBand probe;
    probe.band = band;
    probe.rows = rows;
    probe.totals = totals;
    const double pxPerMm = 600 / 25.4;
    for (int i = 0; i < spec.objects.size(); ++i) {
        const ReportObject &object = spec.objects.at(i);
        if (object.kind != ReportObjectKind::Text || !object.wrap || !object.visible)
            continue;
        const QString text = m_doc.objectText(probe, i, int(m_doc.m_pages.size()));
        auto measure = m_measures.find({band, i});
        if (measure == m_measures.end())
            measure = m_measures.emplace(std::pair{band, i},
                                         Measure{QFontMetricsF(ReportQFont(object.font), &MeasureDevice()), {}})
                          .first;
        Measure &known = measure->second;
        auto textHeight = known.heights.constFind(text);
        double textMm = 0;
        if (textHeight != known.heights.cend()) {
            textMm = *textHeight;
        } else {
            const QRectF bounds = known.metrics.boundingRect(
                QRectF(0, 0, (object.widthMm - 1) * pxPerMm, 1e6), Qt::TextWordWrap, text);
            textMm = bounds.height() / pxPerMm;
            // Past the cap a new text is still measured, just not remembered.
            if (known.heights.size() < kMeasuredTextsAtMost)
                known.heights.insert(text, textMm);
        }
        height = std::max(height, object.yMm + textMm + 0.5);
    }
    return height;
}

// Whether placed is the next row of the run's source straight below the run's last band, alike
// in all else, so that adding the height to the last top gives its top to the bit.
bool ReportLayoutPass::continuesRun(const ReportDocument::PlacedRun &run, const ReportPlacedBand &placed)
{
    const ReportPlacedBand &first = run.first;
    // Cut bands keep their own clipped height, so they never join or extend a run.
    if (placed.band != first.band || placed.totals != first.totals || placed.cut || first.cut || placed.xMm != first.xMm
        || placed.widthMm != first.widthMm || placed.heightMm != first.heightMm
        || placed.yMm != run.lastYMm + first.heightMm)
        return false;
    // The row of the run's source must be exactly count rows past the first, all others equal: a
    // run starting at row 10 with 3 bands continues only with row 13.
    for (int source = 0; source < ReportData::kMaxSources; ++source) {
        const int expected = first.rows.at(source) + (source == run.source ? run.count : 0);
        if (placed.rows.at(source) != expected)
            return false;
    }
    return true;
}

// Consecutive rows of a data band that follow one another are stored as one run, which pageBands
// expands again; bands without a source, such as page headers, always start a run of their own.
void ReportLayoutPass::append(const ReportPlacedBand &placed)
{
    const int source = m_sourceOfBand.at(placed.band);
    if (source >= 0 && !m_current->isEmpty()) {
        ReportDocument::PlacedRun &run = m_current->last();
        if (run.source == source && continuesRun(run, placed)) {
            ++run.count;
            run.lastYMm = placed.yMm;
            return;
        }
    }
    m_current->append({placed, source, 1, placed.yMm});
}

// Ends a partly filled multi-column line, moving m_y below its tallest cell; with no line open it
// does nothing.
void ReportLayoutPass::closeLine()
{
    if (m_column > 0) {
        m_y = m_lineTop + m_lineHeight;
        m_column = 0;
    }
}

// Opens a page and reserves room for its page footers: on a 297 mm page with a 10 mm bottom margin
// and one 8 mm footer, body bands may reach 279 mm. The title prints only on the first page; page
// and column headers print on every page and never break.
void ReportLayoutPass::startPage(const Rows &rows)
{
    m_doc.m_pages.append(QList<ReportDocument::PlacedRun>());
    m_current = &m_doc.m_pages.last();
    m_y = m_page.topMm;
    double footers = 0;
    for (int band : bandsOf(ReportBandKind::PageFooter))
        footers += m_doc.m_template.bands.at(band).heightMm;
    m_limit = m_page.pageHeightMm() - m_page.bottomMm - footers;
    m_bodyOnPage = false;
    m_column = 0;
    // On a page without a title m_bodyOnPage ends false, so the first full-width body band there
    // cannot move on and is cut to fit instead.
    bool titled = false;
    if (m_doc.m_pages.size() == 1) {
        for (int band : bandsOf(ReportBandKind::Title)) {
            place(band, rows, nullptr, false, Break::Never);
            titled = true;
        }
    }
    for (int band : bandsOf(ReportBandKind::PageHeader))
        place(band, rows, nullptr, false, Break::Never);
    for (int band : bandsOf(ReportBandKind::ColumnHeader))
        place(band, rows, nullptr, false, Break::Never);
    // Under a title a band that does not fit moves on to the next page rather than being cut.
    m_bodyOnPage = titled;
}

// Page footers stack down from m_limit and are appended without place, so they neither break nor
// are cut; they take the rows given, the last placed rows.
void ReportLayoutPass::finishPage(const Rows &rows)
{
    closeLine();
    m_y = m_limit;
    for (int band : bandsOf(ReportBandKind::PageFooter)) {
        ReportPlacedBand placed;
        placed.band = band;
        placed.xMm = m_page.leftMm;
        placed.yMm = m_y;
        placed.widthMm = m_page.pageWidthMm() - m_page.leftMm - m_page.rightMm;
        placed.heightMm = m_doc.m_template.bands.at(band).heightMm;
        placed.rows = rows;
        append(placed);
        m_y += placed.heightMm;
    }
}

// Only data-band cells use the page's columns; other bands take the full width. With 190 mm of
// content, 3 columns and a 5 mm gap each cell is (190 - 10) / 3 = 60 mm wide, and the third starts
// 130 mm right of the left margin.
void ReportLayoutPass::place(int band, const Rows &rows, std::shared_ptr<ReportTotals> totals, bool cell,
                             Break pageBreak)
{
    const double contentWidth = m_page.pageWidthMm() - m_page.leftMm - m_page.rightMm;
    const int columns = cell ? m_page.columns : 1;
    const double width = (contentWidth - (columns - 1) * m_page.columnGapMm) / columns;
    double height = heightOf(band, rows, totals);
    const bool mayBreak = pageBreak == Break::Allowed && m_bodyOnPage;
    ReportPlacedBand placed;
    placed.band = band;
    placed.rows = rows;
    placed.totals = totals;
    placed.widthMm = width;
    placed.heightMm = height;
    if (columns > 1) {
        // Only a new line may move to a new page; later cells share its top and are never cut, the
        // line taking its tallest cell's height.
        if (m_column == 0) {
            if (mayBreak && m_y + height > m_limit + 1e-6) {
                // The old page's footers print with the rows placed last, the new page's headers
                // with the row about to print.
                finishPage(m_lastRows);
                startPage(rows);
            }
            m_lineTop = m_y;
            m_lineHeight = 0;
        }
        placed.xMm = m_page.leftMm + m_column * (width + m_page.columnGapMm);
        placed.yMm = m_lineTop;
        m_lineHeight = std::max(m_lineHeight, height);
        if (++m_column == columns)
            closeLine();
    } else {
        // A full-width band first ends any open multi-column line.
        closeLine();
        // The 1e-6 lets a band that fits but for rounding stay on the page.
        if (mayBreak && m_y + height > m_limit + 1e-6) {
            finishPage(m_lastRows);
            startPage(rows);
        }
        // A band grown taller than a whole page is cut at the page's foot.
        if (pageBreak == Break::Allowed && m_y + height > m_limit + 1e-6) {
            // Kept at zero when m_y is already past the limit.
            height = std::max(0.0, m_limit - m_y);
            placed.cut = true;
        }
        placed.heightMm = height;
        placed.xMm = m_page.leftMm;
        placed.yMm = m_y;
        m_y += height;
    }
    m_bodyOnPage = true;
    m_lastRows = rows;
    append(placed);
}

QList<int> ReportLayoutPass::bandsOf(ReportBandKind kind) const
{
    QList<int> result;
    for (int i = 0; i < m_doc.m_template.bands.size(); ++i) {
        if (m_doc.m_template.bands.at(i).kind == kind)
            result << i;
    }
    return result;
}

// Prints rowList of one source in the given order, with the group headers and footers, footer
// bands and detail bands tied to it; rows carries the outer rows of master sources, so placed
// bands can still show them.
void ReportLayoutPass::runSource(int source, const QList<int> &dataBands, const QList<int> &rowList, Rows rows)
{
    if (rowList.isEmpty())
        return;
    const ReportRows &data = m_doc.m_data.rows(source);
    const QList<ReportBand> &bands = m_doc.m_template.bands;

    // Group levels of this source in the order their bands first appear; the outer one first.
    QList<Group> groups;
    QList<int> footers;
    QList<std::pair<int, QList<int>>> details; // detail band and its rows by master key
    for (int i = 0; i < bands.size(); ++i) {
        const ReportBand &band = bands.at(i);
        if (m_sourceOfBand.at(i) != source)
            continue;
        if (band.kind == ReportBandKind::GroupHeader || band.kind == ReportBandKind::GroupFooter) {
            // Groups match on the field case-insensitively, so a header and footer of the same
            // field share a level, ordered by first appearance.
            auto it = std::find_if(groups.begin(), groups.end(), [&](const Group &g) {
                return g.field.compare(band.groupField, Qt::CaseInsensitive) == 0;
            });
            if (it == groups.end()) {
                groups << Group{band.groupField, data.fieldIndex(band.groupField), {}, {}, {}, {}};
                it = groups.end() - 1;
            }
            (band.kind == ReportBandKind::GroupHeader ? it->headers : it->footers) << i;
        } else if (band.kind == ReportBandKind::Footer) {
            footers << i;
        }
    }
    QList<int> detailBands;
    for (int i = 0; i < bands.size(); ++i) {
        // Detail bands are the data bands whose master is this source; each repeats for every row
        // of this source.
        if (bands.at(i).kind == ReportBandKind::Data && SourceIndex(bands.at(i).master) == source)
            detailBands << i;
    }

    // The totals of this whole row list, printed by the source's footer bands.
    auto setTotals = newTotals();
    m_open << setTotals.get();
    // Closes levels from the innermost out to from, so inner footers print before outer ones, each
    // with its own totals, which are then dropped from m_open.
    auto closeGroups = [&](int from) {
        for (int level = int(groups.size()) - 1; level >= from; --level) {
            Group &group = groups[level];
            if (!group.totals)
                continue;
            for (int band : std::as_const(group.footers))
                place(band, rows, group.totals, false);
            m_open.removeOne(group.totals.get());
            group.totals.reset();
        }
    };
    for (int row : rowList) {
        rows[source] = row;
        // The outermost level whose key changed or which has no open group; it and every level
        // inside it restart. With groups department and team, a row changing only the team gives
        // 1: the team footer prints and a new team header opens while the department stays.
        int changed = int(groups.size());
        for (int level = 0; level < groups.size(); ++level) {
            const QString value = groups.at(level).fieldIndex < 0
                ? QString() : ReportValueText(data.value(row, groups.at(level).fieldIndex));
            if (!groups.at(level).totals || value != groups.at(level).value) {
                changed = level;
                break;
            }
        }
        closeGroups(changed);
        for (int level = changed; level < groups.size(); ++level) {
            Group &group = groups[level];
            group.value = group.fieldIndex < 0 ? QString() : ReportValueText(data.value(row, group.fieldIndex));
            group.totals = newTotals();
            m_open << group.totals.get();
            for (int band : std::as_const(group.headers))
                place(band, rows, group.totals, false);
        }
        // After the headers, so the new groups' totals already count this row; all data bands of
        // the source then print as cells for it.
        addRow(source, row);
        for (int band : dataBands)
            place(band, rows, nullptr, true);
        for (int detail : std::as_const(detailBands)) {
            const ReportBand &spec = bands.at(detail);
            const int detailSource = m_sourceOfBand.at(detail);
            if (detailSource < 0) // a detail band without rows of its own prints nothing
                continue;
            const ReportRows &detailData = m_doc.m_data.rows(detailSource);
            const int masterField = data.fieldIndex(spec.masterField);
            const int detailField = detailData.fieldIndex(spec.detailField);
            if (masterField < 0 || detailField < 0)
                continue;
            // Detail rows are those whose detail field reads as the text of this row's master
            // field, in their stored order; a missing field on either side prints no detail.
            const QString key = ReportValueText(data.value(row, masterField));
            QList<int> detailRows;
            for (int r = 0; r < detailData.count(); ++r) {
                if (ReportValueText(detailData.value(r, detailField)) == key)
                    detailRows << r;
            }
            // A chain of masters that comes back to a detail band already printing stops there.
            if (m_runningDetails.contains(detail))
                continue;
            m_runningDetails << detail;
            // Recursing with rows keeps the master's row, so detail bands can still show it.
            runSource(detailSource, {detail}, detailRows, rows);
            m_runningDetails.removeLast();
        }
    }
    closeGroups(0);
    for (int band : std::as_const(footers))
        place(band, rows, setTotals, false);
    m_open.removeOne(setTotals.get());
}

// Opens the report totals for the whole pass and starts the first page with no rows chosen, then
// prints each source of master-less data bands once, at its first band, with all its rows in
// order; summary bands follow with the last rows, and the last page is finished.
void ReportLayoutPass::run()
{
    Rows rows{-1, -1, -1, -1, -1, -1};
    m_open << m_doc.m_reportTotals.get();
    startPage(rows);
    const QList<ReportBand> &bands = m_doc.m_template.bands;
    for (int i = 0; i < bands.size(); ++i) {
        if (bands.at(i).kind != ReportBandKind::Data || !bands.at(i).master.isEmpty() || m_sourceOfBand.at(i) < 0)
            continue;
        const int source = m_sourceOfBand.at(i);
        // Data bands on the same source print together, row by row.
        bool earlier = false;
        for (int j = 0; j < i; ++j)
            earlier = earlier || (bands.at(j).kind == ReportBandKind::Data && bands.at(j).master.isEmpty()
                                  && m_sourceOfBand.at(j) == source);
        if (earlier)
            continue;
        QList<int> same;
        for (int j = i; j < bands.size(); ++j) {
            if (bands.at(j).kind == ReportBandKind::Data && bands.at(j).master.isEmpty() && m_sourceOfBand.at(j) == source)
                same << j;
        }
        // Every row of the source, 0 to count - 1.
        QList<int> all(m_doc.m_data.rows(source).count());
        std::iota(all.begin(), all.end(), 0);
        runSource(source, same, all, rows);
    }
    for (int band : bandsOf(ReportBandKind::Summary))
        place(band, m_lastRows, nullptr, false);
    finishPage(m_lastRows);
}

// The document holds its own copies of template and data, which the pass references while filling
// it.
ReportDocument ReportDocument::layOut(const ReportTemplate &report, const ReportData &data, const QDate &date)
{
    ReportDocument document;
    document.m_template = report;
    document.m_data = data;
    document.m_date = date;
    ReportLayoutPass pass(document);
    pass.compile();
    pass.run();
    return document;
}

// Lays the whole report out again from the kept template, data and date, with only the page
// changed.
ReportDocument ReportDocument::withPageSetup(const ReportPageSetup &page) const
{
    ReportTemplate report = m_template;
    report.page = page;
    return layOut(report, m_data, m_date);
}

// Expands each run back into bands: each further band is the next row of the run's source, its top
// the previous top plus the height, the same additions the layout made.
QList<ReportPlacedBand> ReportDocument::pageBands(int page) const
{
    QList<ReportPlacedBand> bands;
    for (const PlacedRun &run : m_pages.at(page)) {
        ReportPlacedBand placed = run.first;
        bands << placed;
        for (int i = 1; i < run.count; ++i) {
            ++placed.rows[run.source];
            placed.yMm += placed.heightMm; // as the layout moved down, so the tops match exactly
            bands << placed;
        }
    }
    return bands;
}

QSizeF ReportDocument::pageSizeMm() const
{
    return QSizeF(m_template.page.pageWidthMm(), m_template.page.pageHeightMm());
}

} // namespace lumora
