/*
 * Builds an import's row source: a workbook's first sheet, or a text file decoded into one string
 * and indexed by where each line ends. Text with a byte-order mark is read as UTF-8 or UTF-16;
 * text without one is checked line by line, and its first non-ASCII line decides whether the whole
 * file must be UTF-8 or GB18030. Decoding throws UndecodableLine with the line's number, and the
 * constructor turns it into a SpreadsheetError. Lines and fields are then sliced from the kept
 * text on each call rather than stored per cell.
 */
#include "importrowsource.h"

#include "legacytext.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace lumora {

SheetRowSource SheetRowSource::FromFile(const QString &path)
{
    // Whatever ReadFirstSheet throws passes on to the caller unchanged.
    return SheetRowSource(SpreadsheetReader::ReadFirstSheet(path));
}

namespace {

// Beyond any count file: the text's offsets are kept in 32 bits.
constexpr qint64 MaxTextFileSize = qint64(1) << 30;

struct UndecodableLine {
    qsizetype line = 0; // from 1
    QString reason;
};

bool IsAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

bool IsUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    // The decoded text is thrown away; only the decoder's error state answers.
    return !decoder.hasError();
}

// Whether the bytes are GB18030 through and through: they come back the same from their text.
bool IsLegacyText(const QByteArray &bytes)
{
    // Any byte sequence that the round trip changes fails.
    return EncodeLegacyText(DecodeLegacyText(bytes)) == bytes;
}

// The text of a file without a byte-order mark, line by line in the encoding its first
// non-ASCII line shows.
QString DecodeUnmarked(const QByteArray &bytes)
{
    enum class Kind { Unknown, Utf8, Legacy } kind = Kind::Unknown;
    qsizetype start = 0;
    // Lines are split at '\n' only; a '\r' stays in the line but is ASCII, so it never decides the
    // encoding.
    for (qsizetype number = 1; start < bytes.size(); ++number) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArray line = bytes.sliced(start, end - start);
        start = end + 1;
        if (IsAscii(line))
            continue;
        const bool utf8 = IsUtf8(line);
        if (kind == Kind::Unknown) {
            kind = utf8 ? Kind::Utf8 : Kind::Legacy;
        } else if (kind == Kind::Utf8 && !utf8) {
            throw UndecodableLine{number, QStringLiteral("不是有效的UTF-8文本")};
        } else if (kind == Kind::Legacy && utf8) {
            throw UndecodableLine{number, QStringLiteral("是UTF-8文本，而前面的行是GB18030文本")};
        }
        // A line that is not UTF-8 may still hold broken GB18030 bytes, so it must also survive
        // the round trip.
        if (kind == Kind::Legacy && !IsLegacyText(line))
            throw UndecodableLine{number, QStringLiteral("不是有效的GB18030文本")};
    }
    // A file that is all ASCII is still Unknown here and is decoded as UTF-8.
    return kind == Kind::Legacy ? DecodeLegacyText(bytes) : QString::fromUtf8(bytes);
}

// The line of the first UTF-8 error.
QString DecodeUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    if (!decoder.hasError())
        return text;
    qsizetype number = 1;
    // Each line is checked on its own; since '\n' is ASCII, no UTF-8 sequence can run across a
    // line break.
    for (qsizetype start = 0; start <= bytes.size(); ++number) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (!IsUtf8(bytes.sliced(start, end - start)))
            break;
        start = end + 1;
    }
    throw UndecodableLine{number, QStringLiteral("不是有效的UTF-8文本")};
}

// UTF-16 after its mark; a lone surrogate or an odd last byte is refused at its line.
QString DecodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    // An odd last byte is left out of the text here and refused below at the last line's number.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = bigEndian ? char16_t(in[2 * i] << 8 | in[2 * i + 1]) : char16_t(in[2 * i] | in[2 * i + 1] << 8);
    qsizetype number = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = out[i];
        // A valid surrogate pair skips its low unit, so only an unpaired surrogate reaches the
        // refusal.
        if (unit == u'\n')
            ++number;
        else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(out[i + 1]))
            ++i;
        else if (QChar::isSurrogate(unit))
            throw UndecodableLine{number, QStringLiteral("不是有效的UTF-16文本")};
    }
    if (bytes.size() % 2 != 0)
        throw UndecodableLine{number, QStringLiteral("不是有效的UTF-16文本")};
    return text;
}

QString DecodeImportText(const QByteArray &bytes)
{
    // The mark is cut off before decoding, so it never reaches the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return DecodeUtf8(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return DecodeUtf16(QByteArrayView(bytes).sliced(2), false);
    if (bytes.startsWith("\xFE\xFF"))
        return DecodeUtf16(QByteArrayView(bytes).sliced(2), true);
    return DecodeUnmarked(bytes);
}

QString TextFileName(const QString &fileName)
{
    // Only the base name, in quotes; an empty name leaves nothing in the message.
    return fileName.isEmpty() ? QString() : QStringLiteral("“%1”").arg(QFileInfo(fileName).fileName());
}

SpreadsheetError TooLarge(const QString &fileName)
{
    // MaxTextFileSize >> 20 gives 1024 for the limit shown in megabytes.
    return SpreadsheetError(QStringLiteral("Txt文件%1超过%2 MB，文件过大，不能导入！")
                                .arg(TextFileName(fileName))
                                .arg(MaxTextFileSize >> 20));
}

} // namespace

TextRowSource::TextRowSource(const QByteArray &bytes, const QString &fileName)
{
    // Checked before decoding; every supported encoding gives no more characters than bytes, so
    // every line end fits in quint32.
    if (bytes.size() > MaxTextFileSize)
        throw TooLarge(fileName);
    try {
        m_text = DecodeImportText(bytes);
    } catch (const UndecodableLine &bad) {
        throw SpreadsheetError(QStringLiteral("Txt文件%1的第%2行%3，不能导入！请把整个文件存为同一种编码（UTF-8或GB18030）。")
                                   .arg(TextFileName(fileName))
                                   .arg(bad.line)
                                   .arg(bad.reason));
    }
    const char16_t *text = reinterpret_cast<const char16_t *>(m_text.constData());
    const qsizetype size = m_text.size();
    // Fields are commas plus one: "a,b,c\n" counts 3, and m_columns keeps the widest line.
    int fields = 1;
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] == u',') {
            ++fields;
        } else if (text[i] == u'\n') {
            m_lineEnds.push_back(quint32(i));
            m_columns = qMax(m_columns, fields);
            fields = 1;
        }
    }
    // The line break after the last line does not start another.
    if (size > 0 && text[size - 1] != u'\n') {
        // The last line without a break ends at the text's end; an empty text leaves zero rows and
        // zero columns.
        m_lineEnds.push_back(quint32(size));
        m_columns = qMax(m_columns, fields);
    }
}

QStringView TextRowSource::line(int row) const
{
    if (row < 0 || size_t(row) >= m_lineEnds.size())
        return {};
    // A line starts one past the previous line's break, or at 0 for the first.
    const qsizetype start = row > 0 ? qsizetype(m_lineEnds[size_t(row) - 1]) + 1 : 0;
    QStringView line = QStringView(m_text).sliced(start, qsizetype(m_lineEnds[size_t(row)]) - start);
    // CRLF lines lose their '\r' here; the comma counts above are not changed by it.
    if (line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

int TextRowSource::fieldCount(int row) const
{
    if (row < 0 || size_t(row) >= m_lineEnds.size())
        return 0;
    // An empty line still has one empty field.
    return int(line(row).count(u',')) + 1;
}

QStringView TextRowSource::cellView(int row, int column) const
{
    if (column < 0)
        return {};
    QStringView rest = line(row);
    // For "a,,c", column 1 is empty, column 2 is "c", and column 3 comes back empty because there
    // is no further comma.
    for (int field = 0;; ++field) {
        const qsizetype comma = rest.indexOf(u',');
        if (field == column)
            return comma < 0 ? rest : rest.first(comma);
        if (comma < 0)
            return {};
        rest = rest.sliced(comma + 1);
    }
}

TextRowSource TextRowSource::FromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError(QStringLiteral("无法打开文件“%1”。").arg(QFileInfo(path).fileName()));
    // The size is checked before readAll, so a file that is too large is never loaded.
    if (file.size() > MaxTextFileSize)
        throw TooLarge(path);
    try {
        return TextRowSource(file.readAll(), path);
    } catch (const SpreadsheetError &) {
        throw;
    } catch (const std::exception &error) {
        throw SpreadsheetReader::CannotRead(path, error);
    }
}

} // namespace lumora
