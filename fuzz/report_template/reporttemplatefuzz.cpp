// libFuzzer target: a report template file from outside (scripts/fuzz_report_template.sh).
#include "reporttemplatefuzz.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Texts are measured with real fonts, which need an application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    lumora::fuzz::ReadAndLayOutReportTemplate(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
