// What a reader of the printed PDF sees: a laid-out report painted into a PDF file and read back
// with pdftotext (poppler-utils).
#pragma once

#include <QString>

#include <optional>

namespace lumora {
class ReportDocument;
}

namespace lumora::test {

// The text of every page ("-layout"); nullopt when pdftotext is not installed. A failure to write
// or read the file gives an empty text.
std::optional<QString> ReportPdfText(const ReportDocument &document);

} // namespace lumora::test
