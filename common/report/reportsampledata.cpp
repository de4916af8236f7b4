/*
 * Builds sample ReportData for a template in three passes. The first collects each source's field
 * names from the declaration, the bands' group and join fields, and the fields that placeholders
 * name. The second fills rowsPerSource rows whose values read "<field>-<row>". The third
 * overwrites each detail band's join field with master key values so that details join masters.
 * All source names pass through ReportData::canonicalName, so different spellings of one source
 * merge.
 */
#include "reportsampledata.h"

#include "reporttemplate.h"
#include "reporttext.h"

#include <QMap>

namespace lumora {

namespace {

// Field names are deduplicated without regard to case and keep their first spelling. First-seen
// order becomes the column order of the sample rows. An empty source or field adds nothing.
void AddField(QMap<QString, QStringList> &fields, const QString &source, const QString &field)
{
    const QString name = ReportData::canonicalName(source);
    if (name.isEmpty() || field.isEmpty())
        return;
    QStringList &list = fields[name];
    if (!list.contains(field, Qt::CaseInsensitive))
        list << field;
}

} // namespace

ReportData ReportSampleData(const ReportTemplate &report, int rowsPerSource)
{
    QMap<QString, QStringList> fields;
    for (const ReportDeclaredSource &source : report.declaration.sources) {
        // operator[] registers the source even when it declares no fields.
        fields[ReportData::canonicalName(source.name)];
        for (const QString &field : source.fields)
            AddField(fields, source.name, field);
    }
    for (const ReportBand &band : report.bands) {
        if (!band.source.isEmpty())
            fields[ReportData::canonicalName(band.source)];
        AddField(fields, band.source, band.groupField);
        AddField(fields, band.source, band.detailField);
        AddField(fields, band.master, band.masterField);
        for (const ReportObject &object : band.objects) {
            for (const ReportTextPart &part : ParseReportText(object.text)) {
                if (part.kind == ReportTextPart::Field || part.kind == ReportTextPart::Sum)
                    AddField(fields, part.source, part.field);
                else if (part.kind == ReportTextPart::Count)
                    fields[ReportData::canonicalName(part.source)];
            }
        }
    }
    // The empty key comes from parts or declarations with no source and has no real source, so it
    // is dropped.
    fields.remove(QString());

    QMap<QString, ReportRows> rows;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        ReportRows &sample = rows[it.key()];
        sample.fields = it.value();
        // Rows are numbered from 1; for a field zcbh and two rows the values are "zcbh-1" and
        // "zcbh-2".
        for (int r = 1; r <= rowsPerSource; ++r) {
            QList<ReportValue> row;
            for (const QString &field : sample.fields)
                row << ReportValue(QStringLiteral("%1-%2").arg(field).arg(r));
            sample.rows << row;
        }
    }
    // A detail row joins the master row whose key it carries; spread the details over the masters.
    for (const ReportBand &band : report.bands) {
        const QString detail = ReportData::canonicalName(band.source);
        const QString master = ReportData::canonicalName(band.master);
        // A band with no master, or whose master collected no rows, keeps its plain sample values.
        if (detail.isEmpty() || master.isEmpty() || !rows.contains(master))
            continue;
        ReportRows &details = rows[detail];
        const ReportRows &masters = rows[master];
        const int detailField = details.fieldIndex(band.detailField);
        const int masterField = masters.fieldIndex(band.masterField);
        if (detailField < 0 || masterField < 0 || masters.rows.isEmpty())
            continue;
        for (int r = 0; r < details.rows.size(); ++r)
            details.rows[r][detailField] = masters.rows.at(r % masters.count()).at(masterField);
    }
    ReportData data;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        data.bind(it.key(), it.value());
    return data;
}

// Only objects with an empty text get their own name, and names the template lacks are skipped.
void FillDeclaredTextsWithNames(ReportTemplate &report)
{
    for (const QString &name : report.declaration.texts) {
        ReportObject *object = report.object(name);
        if (object && object->text.isEmpty())
            object->text = name;
    }
}

} // namespace lumora
