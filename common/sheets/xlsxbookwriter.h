// Writes one sheet of an .xlsx workbook row by row (libxlsxwriter in constant-memory mode, so a
// register of any size takes little memory). The workbook goes to a temporary file beside the
// target and replaces the target only when all of it was written: a failed export leaves an
// existing file as it was. Every call says whether it worked; error() says why not.
#pragma once

#include "filereplacement.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace lumora {

class XlsxWriter {
public:
    // How a cell looks. Every cell has thin borders on all sides, so a written rectangle has thin
    // outline and inside borders.
    enum class Style {
        Header,     // text
        BoldHeader, // text, bold
        Text,       // text, number format "@" (stays text when edited)
        Integer,    // number "0"
        Number,     // number in the general format (money shown without a fixed number of decimals)
        Centred,    // text or number, centred (a totals row)
    };

    XlsxWriter() = default;
    ~XlsxWriter(); // an unfinished workbook is dropped with its temporary file
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    // Starts a workbook with one empty sheet that close() writes to path.
    bool open(const QString &path);
    bool isOpen() const { return m_book != nullptr; }

    // Rows must be written top down (constant memory); columns count from 0.
    bool writeText(int row, int column, const QString &text, Style style = Style::Text);
    bool writeNumber(int row, int column, double value, Style style = Style::Number);
    // A number with a fixed count of decimals (money as the grid shows it), optionally followed by
    // a literal "%".
    bool writeNumber(int row, int column, double value, int decimals, bool percent);
    // An empty cell that still has its borders.
    bool writeBlank(int row, int column, Style style = Style::Text);
    bool setColumnWidth(int column, int pixels);

    // Writes the file and puts it in place of the target. False when anything failed, the target
    // then unchanged.
    bool close();
    // Drops the workbook without writing the target.
    void discard();

    const QString &error() const { return m_error; }
    const QString &path() const { return m_path; }

private:
    lxw_format *format(Style style);
    lxw_format *numberFormat(int decimals, bool percent);
    bool check(int result, const char *what);
    bool fail(const QString &text);
    // Why the library failed, in the system's words; errorNumber is errno right after the call.
    static QString reasonOf(int result, int errorNumber);

    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<int, lxw_format *> m_formats;
    QHash<int, lxw_format *> m_numberFormats;
    QString m_path;
    std::unique_ptr<FileReplacement> m_file; // the temporary file the library writes by name
    QString m_error;
};

} // namespace lumora
