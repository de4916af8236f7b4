// Small report templates for tests: a text object and a band in one call each, and the
// texts a laid-out report prints.
#pragma once

#include "reportdocument.h"
#include "reporttemplate.h"

namespace lumora::test {

inline ReportObject Text(const QString &text, double x = 0, double width = 60, const QString &name = {})
{
    ReportObject object;
    object.name = name;
    object.text = text;
    object.xMm = x;
    object.widthMm = width;
    return object;
}

inline ReportBand Band(ReportBandKind kind, double height, QList<ReportObject> objects, const QString &source = {})
{
    ReportBand band;
    band.kind = kind;
    band.heightMm = height;
    band.objects = std::move(objects);
    band.source = source;
    return band;
}

// Every page's texts, first page first.
inline QStringList AllTexts(const ReportDocument &document)
{
    QStringList texts;
    for (int page = 0; page < document.pageCount(); ++page)
        texts << document.pageTexts(page);
    return texts;
}

} // namespace lumora::test
