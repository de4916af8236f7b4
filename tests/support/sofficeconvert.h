// LibreOffice as the tests' outside reader and writer of spreadsheets: a file converted by
// `soffice --headless --convert-to`, so a check sees what another program makes of it.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace lumora::test {

// Converts file into folder as format ("xls", "csv:Text - txt - csv (StarCalc):44,34,76") and
// returns the new file's path; nullopt when soffice is not installed (the caller skips), an empty
// text when the conversion failed (its error output goes to the test log).
std::optional<QString> SofficeConvert(const QString &file, const QString &format, const QString &folder);

// The lines of a sheet converted to UTF-8 comma-separated text, each trimmed; nullopt when soffice
// is not installed, an empty list when the conversion failed.
std::optional<QStringList> SofficeCsvLines(const QString &file, const QString &folder);

} // namespace lumora::test
