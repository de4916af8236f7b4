// Reading and writing report/<name>.rmf: JSON with a version key, described in
// docs/report-format.md.
#pragma once

#include "reporttemplate.h"

#include <QByteArray>
#include <QString>

namespace lumora {

inline constexpr int kReportFormatVersion = 1;
// A larger file is refused as damaged before it is parsed.
inline constexpr qsizetype kLargestReportTemplateBytes = 16 * 1024 * 1024;
// A picture in a template, as PNG bytes: a larger one is refused by the reader and the designer.
inline constexpr qsizetype kLargestReportImageBytes = 4 * 1024 * 1024;

// Throws ReportError naming the file and what is wrong with it.
ReportTemplate LoadReportTemplate(const QString &path);
// Writes the whole file or leaves the old one; throws ReportError naming the file.
void SaveReportTemplate(const ReportTemplate &report, const QString &path);

// The same without a file; fileName only names the file in the error.
ReportTemplate ParseReportTemplate(const QByteArray &json, const QString &fileName);
QByteArray ReportTemplateToJson(const ReportTemplate &report);

} // namespace lumora
