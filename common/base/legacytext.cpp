/*
 * Converts texts to and from GB18030 bytes, cutting out each "€" so it travels as the single byte
 * 0x80 that code page 936 used. Both directions split the input at those points, convert each run
 * between them with a fresh GB18030 codec and join the pieces; the round trip decides whether a
 * text is storable.
 */
#include "legacytext.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace lumora {

namespace {

constexpr char16_t kEuro = u'\u20AC';
constexpr char kEuroByte = char(0x80);

QByteArray encodeRun(QStringView text)
{
    if (text.isEmpty())
        return {};
    QStringEncoder encoder("GB18030");
    return encoder.isValid() ? QByteArray(encoder(text)) : text.toString().toLocal8Bit();
}

QString decodeRun(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    QStringDecoder decoder("GB18030");
    return decoder.isValid() ? QString(decoder(bytes)) : QString::fromLocal8Bit(bytes);
}

} // namespace

QByteArray EncodeLegacyText(const QString &text)
{
    QByteArray bytes;
    qsizetype runStart = 0;
    // Runs one past the end so the last run is flushed: "a€b" gives the bytes of "a", then 0x80,
    // then those of "b".
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i).unicode() != kEuro)
            continue;
        bytes += encodeRun(QStringView(text).sliced(runStart, i - runStart));
        if (i < text.size())
            bytes += kEuroByte;
        runStart = i + 1;
    }
    return bytes;
}

QString DecodeLegacyText(const QByteArray &bytes)
{
    // A lone 0x80 is never part of a GB18030 character, but 0x80 may be a trailing byte, so
    // the bytes are walked character by character to find the lone ones.
    QString text;
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto lead = uchar(bytes.at(i));
        if (lead == 0x80) {
            text += decodeRun(QByteArrayView(bytes).sliced(runStart, i - runStart));
            text += QChar(kEuro);
            runStart = ++i;
        } else if (lead < 0x80 || lead == 0xFF || i + 1 == bytes.size()) {
            ++i;
        } else {
            const auto next = uchar(bytes.at(i + 1));
            // A second byte from 0x30 to 0x39 marks a four-byte GB18030 sequence, any other a
            // two-byte one.
            i += next >= 0x30 && next <= 0x39 ? 4 : 2;
        }
    }
    // A four-byte sequence cut short can carry i past the end: with five bytes and 0x81 0x30 at
    // index 3, i becomes 7 and is clamped to 5.
    text += decodeRun(QByteArrayView(bytes).sliced(runStart, qMin(i, bytes.size()) - runStart));
    return text;
}

bool IsStorableAsLegacyText(const QString &text)
{
    return DecodeLegacyText(EncodeLegacyText(text)) == text;
}

MessageText RejectUnstorableMessage(const QString &fieldName)
{
    return {QStringLiteral("提示"), fieldName + QStringLiteral("中有无法保存的字符，请改用其他字符！"),
            MessageIcon::Information};
}

} // namespace lumora
