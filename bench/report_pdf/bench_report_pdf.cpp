// bench_report_pdf: a list template written to PDF by the report engine, beside a bare QPainter
// loop that draws the same pages, boxes, fonts and texts into a QPdfWriter with nothing between.
//   bench_report_pdf --template <file> [--rows 10000] [--runs 3]
// The rows are generated in memory, one value for every field the template names, so no
// database is needed. Needs a GUI platform for the fonts: run.sh sets QT_QPA_PLATFORM=offscreen.
#include "benchdatabase.h"
#include "clock.h"
#include "reportdata.h"
#include "reportdocument.h"
#include "reporterror.h"
#include "reportfile.h"
#include "reportpdf.h"
#include "reporttext.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

using namespace lumora;

namespace {

QTextStream out(stdout);

// Every field a text of the template reads, in the order met.
QStringList TemplateFields(const ReportTemplate &report)
{
    QStringList fields;
    for (const ReportBand &band : report.bands) {
        for (const ReportObject &object : band.objects) {
            for (const ReportTextPart &part : ParseReportText(object.text)) {
                if (part.kind != ReportTextPart::Literal && !part.field.isEmpty() &&
                    !fields.contains(part.field))
                    fields << part.field;
            }
        }
    }
    return fields;
}

ReportRows GeneratedRows(const QStringList &fields, int count)
{
    ReportRows rows;
    rows.fields = fields;
    rows.rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QList<ReportValue> row;
        row.reserve(fields.size());
        for (int f = 0; f < fields.size(); ++f) {
            if (fields.at(f) == QLatin1String("yz") || fields.at(f) == QLatin1String("jz"))
                row << Money::fromUnits(qint64(10 + (r * 7919) % 9000) * Money::kScale);
            else
                row << QStringLiteral("值%1-%2").arg(f).arg(r);
        }
        rows.rows << std::move(row);
    }
    return rows;
}

struct BareObject {
    const ReportObject *object = nullptr;
    QFont font;
    int flags = 0;
    QList<ReportTextPart> parts;
    QList<int> fieldIndex; // per part: the row's column, -1 for none
};

// The least a program drawing these pages needs: one font per object made once, each text put
// together from the row's values, drawText into the same boxes of the same pages.
[[gnu::noinline]] double BareLoop(const ReportDocument &document, const ReportRows &rows, QIODevice *device)
{
    const ReportTemplate &report = document.reportTemplate();
    QList<QList<BareObject>> bands;
    for (const ReportBand &band : report.bands) {
        QList<BareObject> objects;
        for (const ReportObject &object : band.objects) {
            BareObject bare;
            bare.object = &object;
            bare.font = ReportQFont(object.font);
            bare.flags = (object.align == ReportHAlign::Left    ? Qt::AlignLeft
                          : object.align == ReportHAlign::Right ? Qt::AlignRight
                                                                : Qt::AlignHCenter) |
                         Qt::AlignVCenter | (object.wrap ? Qt::TextWordWrap : 0);
            bare.parts = ParseReportText(object.text);
            for (const ReportTextPart &part : bare.parts)
                bare.fieldIndex << (part.kind == ReportTextPart::Field ? rows.fieldIndex(part.field) : -1);
            objects << bare;
        }
        bands << objects;
    }
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(device);
    writer.setResolution(600);
    writer.setPageLayout(ReportPageLayout(report.page));
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const double s = writer.logicalDpiX() / 25.4;
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, 0.2 * s));
    painter.setPen(pen);
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0)
            writer.newPage();
        for (const ReportPlacedBand &placed : document.pageBands(page)) {
            for (const BareObject &bare : bands.at(placed.band)) {
                const ReportObject &object = *bare.object;
                if (!object.visible)
                    continue;
                const QRectF rect((placed.xMm + object.xMm) * s, (placed.yMm + object.yMm) * s,
                                  object.widthMm * s, object.heightMm * s);
                if (object.kind == ReportObjectKind::Line) {
                    painter.drawLine(rect.topLeft(), rect.bottomRight());
                    continue;
                }
                if (object.kind == ReportObjectKind::Rectangle) {
                    painter.drawRect(rect);
                    continue;
                }
                QString text;
                for (int i = 0; i < bare.parts.size(); ++i) {
                    const ReportTextPart &part = bare.parts.at(i);
                    const int row = placed.rows.at(0);
                    if (part.kind == ReportTextPart::Literal)
                        text += part.text;
                    else if (part.kind == ReportTextPart::Page)
                        text += QString::number(page + 1);
                    else if (part.kind == ReportTextPart::TotalPages)
                        text += QString::number(document.pageCount());
                    else if (bare.fieldIndex.at(i) >= 0 && row >= 0)
                        text += ReportValueText(rows.rows.at(row).at(bare.fieldIndex.at(i)));
                }
                painter.setFont(bare.font);
                painter.drawText(rect.adjusted(0.5 * s, 0, -0.5 * s, 0), bare.flags, text);
                if (object.frame)
                    painter.drawRect(rect);
            }
        }
    }
    painter.end();
    return bench::MsSince(timer);
}

[[gnu::noinline]] double EngineWrite(const ReportDocument &document, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    const QString error = WriteReportPdf(document, path, QStringLiteral("bench"));
    if (!error.isEmpty()) {
        out << "the PDF failed: " << error << Qt::endl;
        std::exit(1);
    }
    return bench::MsSince(timer);
}

void Report(const char *what, std::vector<double> values, int pages)
{
    std::sort(values.begin(), values.end());
    out << what << values.front() << " / " << bench::Median(values) << " / " << values.back() << " ms  ("
        << qRound(pages * 1000 / bench::Median(values)) << " pages/s)\n";
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"template", "the list's template", "file"},
                       {"rows", "generated rows", "n", "10000"},
                       {"runs", "runs of each", "n", "3"}});
    parser.process(app);
    const int runs = parser.value("runs").toInt();

    try {
        ReportTemplate report = LoadReportTemplate(parser.value("template"));
        const ReportRows rows = GeneratedRows(TemplateFields(report), parser.value("rows").toInt());
        ReportData data;
        data.bind(QStringLiteral("RMDBDataSet1"), rows);
        const ReportDocument document = ReportDocument::layOut(report, data, Clock::today());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));

        // Pair by pair, so a busy machine weighs on both alike. The layout is timed in every
        // round as well: the bare loop draws the engine's placed pages and has no layout of its
        // own, so the layout is given on its own and added to the engine's side alone.
        std::vector<double> engine, bare, layouts, laidOutAndWritten;
        for (int run = 0; run < runs; ++run) {
            // A file as well: a long list's PDF written to memory instead spares the loop the
            // writing the engine does (about a tenth of the time at 100,000 rows).
            QFile file(dir.filePath(QStringLiteral("bare.pdf")));
            if (!file.open(QIODevice::WriteOnly)) {
                out << "cannot write " << file.fileName() << Qt::endl;
                return 1;
            }
            bare.push_back(BareLoop(document, rows, &file));
            file.close();
            QElapsedTimer timer;
            timer.start();
            const ReportDocument again = ReportDocument::layOut(report, data, Clock::today());
            layouts.push_back(bench::MsSince(timer));
            engine.push_back(EngineWrite(again, path));
            laidOutAndWritten.push_back(layouts.back() + engine.back());
        }
        out << "rows " << rows.count() << ", pages " << document.pageCount() << ", runs " << runs
            << "  (min / median / max)\n";
        out << "engine / bare:                      " << bench::RatioRounds(engine, bare) << Qt::endl;
        out << "layout + engine / bare:             " << bench::RatioRounds(laidOutAndWritten, bare) << Qt::endl;
        Report("bare QPainter loop into QPdfWriter: ", bare, document.pageCount());
        Report("report engine to PDF:               ", engine, document.pageCount());
        Report("report engine's layout:             ", layouts, document.pageCount());
    } catch (const ReportError &failure) {
        out << "report failed: " << failure.message() << Qt::endl;
        return 1;
    }
    return 0;
}
