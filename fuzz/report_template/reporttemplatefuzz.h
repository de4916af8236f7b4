// What the report template fuzz target does with one input: read it as a template file, write
// what was read and read that again, then lay it out over made-up rows and take its texts, as
// the preview would. A refusal (ReportError) is a right answer; a crash, a hang or running out
// of memory is a fault. The corpus test replays the same function without libFuzzer.
#pragma once

#include "reportdocument.h"
#include "reporterror.h"
#include "reportfile.h"
#include "reportsampledata.h"

#include <QByteArray>
#include <QDate>

namespace lumora::fuzz {

inline void ReadAndLayOutReportTemplate(const QByteArray &bytes)
{
    try {
        ReportTemplate report = ParseReportTemplate(bytes, QStringLiteral("fuzz.rmf"));
        if (!(ParseReportTemplate(ReportTemplateToJson(report), QStringLiteral("fuzz.rmf")) == report))
            qFatal("a template read back differs from what was written");
        FillDeclaredTextsWithNames(report);
        const ReportDocument document = ReportDocument::layOut(report, ReportSampleData(report, 3), QDate(2026, 1, 1));
        for (int page = 0; page < std::min(document.pageCount(), 3); ++page)
            document.pageTexts(page);
    } catch (const ReportError &) {
        // refused with a message: what a damaged or unfit file gets
    }
}

} // namespace lumora::fuzz
