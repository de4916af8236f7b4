// Writes binary .xls workbooks record by record, for the reader's tests: a case sets exactly the
// records it is about (a format, a date mode, a string cut over CONTINUE records) and leaves out
// everything the readers do not need.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumora::test {

struct XlsRecord {
    quint16 type = 0;
    QByteArray body;
};

struct XlsSheet {
    QString name;
    QList<XlsRecord> records; // between the sheet's BOF and EOF
    quint8 kind = 0;          // 0 worksheet, 2 chart
    quint8 visibility = 0;    // 0 visible, 1 hidden
};

// One entry of the shared-string table; runs and phonetic bytes are filler a reader skips.
struct XlsSharedString {
    QString text;
    int runs = 0;
    int phoneticBytes = 0;
};

namespace xls {
QByteArray U16(int value);
QByteArray U32(quint32 value);
// cch (one or two bytes), the flags byte and the characters, a byte each when they fit.
QByteArray UnicodeString(const QString &text, bool twoByteCount = true);

XlsRecord Format(int id, const QString &code);
XlsRecord Xf(int formatId);
XlsRecord DateMode(bool date1904);
XlsRecord Dimensions(int rows, int columns);
XlsRecord Number(int row, int column, int xf, double value);
// An RK value: a whole number in 30 bits, or the top 30 bits of a double; times 100 when asked.
quint32 RkInteger(qint32 value, bool times100 = false);
quint32 RkDouble(double value, bool times100 = false);
XlsRecord Rk(int row, int column, int xf, quint32 rk);
XlsRecord MulRk(int row, int firstColumn, const QList<std::pair<int, quint32>> &xfAndRk);
XlsRecord LabelSst(int row, int column, int xf, quint32 index);
XlsRecord Label(int row, int column, int xf, const QString &text);
XlsRecord BoolErr(int row, int column, int xf, int value, bool error);
XlsRecord Blank(int row, int column, int xf);
XlsRecord MulBlank(int row, int firstColumn, const QList<int> &xfs);
// A formula whose cached result is a number.
XlsRecord Formula(int row, int column, int xf, double value);
// A formula whose cached result is not a number: kind 0 text (a STRING record follows),
// 1 boolean, 2 error, 3 empty text; value is the boolean or the error code.
XlsRecord FormulaResult(int row, int column, int xf, int kind, int value = 0);
XlsRecord String(const QString &text);
// SST and its CONTINUE records, none longer than recordLimit bytes.
QList<XlsRecord> SharedStrings(const QList<XlsSharedString> &strings, int recordLimit = 8224);
} // namespace xls

// The workbook stream: the globals (BOF, the given records, a BOUNDSHEET for each sheet before the
// shared strings, EOF), then each sheet between its BOF and EOF.
QByteArray XlsWorkbookStream(const QList<XlsRecord> &globals, const QList<XlsSheet> &sheets);

// A compound document holding the stream; below 4,096 bytes it lies in the mini stream.
QByteArray XlsCompoundFile(const QByteArray &stream, const QString &streamName = QStringLiteral("Workbook"));

// The common case: one sheet of the given cell records under the given formats (XF i uses
// formatIds[i]) and shared strings.
QByteArray XlsBook(const QList<XlsRecord> &cells, const QList<int> &formatIds = {0},
                   const QList<XlsRecord> &formats = {}, const QList<XlsSharedString> &strings = {},
                   bool date1904 = false);

} // namespace lumora::test
