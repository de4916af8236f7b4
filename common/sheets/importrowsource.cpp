#include "importrowsource.h"

#include "legacytext.h"

#include <QFile>
#include <QStringDecoder>

namespace lumora {

SheetRowSource SheetRowSource::FromFile(const QString &path)
{
    return SheetRowSource(SpreadsheetReader::ReadFirstSheet(path));
}

QString DecodeImportText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return decoder.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    // Text that is not valid UTF-8 was written in the Chinese code page.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeLegacyText(bytes);
}

TextRowSource::TextRowSource(const QByteArray &bytes)
{
    QStringList lines = DecodeImportText(bytes).split(u'\n');
    // The line break after the last line does not start another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    m_lines.reserve(lines.size());
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        QStringList fields = line.split(u',');
        m_columns = qMax(m_columns, int(fields.size()));
        m_lines << std::move(fields);
    }
}

QStringView TextRowSource::cellView(int row, int column) const
{
    if (row < 0 || row >= m_lines.size() || column < 0 || column >= m_lines.at(row).size())
        return {};
    return m_lines.at(row).at(column);
}

TextRowSource TextRowSource::FromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError(QStringLiteral("无法读取文件“%1”：%2").arg(path, file.errorString()));
    return TextRowSource(file.readAll());
}

} // namespace lumora
