// What the tests of the client's prints share: the delivered templates, a source's values as
// printed, the text objects a print filled, and a template's fields against its declaration.
#pragma once

#include "reportdata.h"
#include "reportfile.h"
#include "reportprinting.h"
#include "reporttemplate.h"

#include <QRegularExpression>
#include <QStringList>

namespace lumora::test {

inline QString DeliveredReports()
{
    return qEnvironmentVariable("LUMORA_SOURCE_DIR") + QStringLiteral("/report/");
}

inline QStringList Column(const ReportRows &rows, const QString &field)
{
    QStringList values;
    const int column = rows.fieldIndex(field);
    for (int row = 0; row < rows.count(); ++row)
        values << ReportValueText(rows.value(row, column));
    return values;
}

// The names of the objects whose text the print changed, sorted.
inline QStringList FilledTexts(const ReportTemplate &delivered, const ReportTemplate &printed)
{
    QStringList filled;
    for (int band = 0; band < delivered.bands.size(); ++band) {
        for (int object = 0; object < delivered.bands.at(band).objects.size(); ++object) {
            const ReportObject &before = delivered.bands.at(band).objects.at(object);
            if (printed.bands.at(band).objects.at(object).text != before.text)
                filled << before.name;
        }
    }
    filled.sort();
    return filled;
}

// Objects reaching past their label column and fields the declaration lacks; empty when sound.
inline QStringList TemplateFieldProblems(const ReportTemplate &report)
{
    static const QRegularExpression field(
        QStringLiteral("\\[(?:SUM\\()?(RMDBDataSet\\d)\\.\"?(\\w+)\"?\\)?\\]"));
    QStringList problems;
    const double width = report.page.pageWidthMm() - report.page.leftMm - report.page.rightMm;
    const double column = (width - (report.page.columns - 1) * report.page.columnGapMm) / report.page.columns;
    for (const ReportBand &band : report.bands) {
        for (const ReportObject &object : band.objects) {
            if (object.xMm + object.widthMm > column + 0.01)
                problems << QStringLiteral("too wide: ") + object.name + object.text;
            for (auto match = field.globalMatch(object.text); match.hasNext();) {
                const QRegularExpressionMatch found = match.next();
                const ReportDeclaredSource *source = report.declaration.source(found.captured(1));
                if (!source || !source->fields.contains(found.captured(2)))
                    problems << QStringLiteral("undeclared: ") + object.text;
            }
        }
    }
    return problems;
}

} // namespace lumora::test
