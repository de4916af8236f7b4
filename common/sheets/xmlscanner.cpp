/*
 * Turns a UTF-8 XML byte array into a stream of start tags, end tags and texts, handing out names,
 * texts and attribute values as views rather than copies. The bytes may still be arriving: an
 * optional callback reports how many are in, and next() rescans any token that may have been cut
 * at that edge. Text and attribute values that hold entities or CR bytes are decoded into buffers,
 * so each view holds only until the next call that refills the same buffer. Namespace prefixes are
 * dropped from every tag and attribute name.
 */
#include "xmlscanner.h"

#include <cstring>

namespace lumora {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Inline, unlike QByteArrayView's ==: names are compared for every attribute of every tag.
bool SameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

} // namespace

// "x:sheet" gives "sheet" and "r:id" gives "id": everything after the last colon, the whole name
// when it has none.
QByteArrayView XmlScanner::localName(QByteArrayView name)
{
    // By hand: every tag and attribute name passes here, and names are short.
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        if (name[i] == ':')
            return name.sliced(i + 1);
    }
    return name;
}

// Only the first message is kept. Moving the position to the arrived end makes a later scan of the
// same bytes return EndDocument, unless next() rewinds and clears the error because more bytes
// came in.
XmlScanner::Token XmlScanner::fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
    m_pos = m_end;
    return Invalid;
}

// Example: "a&amp;b\r\nc" gives "a&b\nc". The result views either the document itself or `buffer`,
// and a view into `buffer` lasts only until that buffer is resolved into again.
QByteArrayView XmlScanner::resolve(qsizetype from, qsizetype to, QByteArray &buffer)
{
    const char *data = m_data.constData();
    // Line ends read as XML reads them: CR LF and a lone CR are one LF (a CR kept as such is
    // written "&#13;" or, in a sheet's strings, "_x000D_").
    const void *amp = std::memchr(data + from, '&', size_t(to - from));
    // With no entity and no CR the bytes are returned in place, without copying.
    if (!amp && !std::memchr(data + from, '\r', size_t(to - from)))
        return QByteArrayView(data + from, to - from);
    QByteArray &out = buffer;
    out.resize(0);
    for (qsizetype i = from; i < to; ++i) {
        if (data[i] == '\r') {
            out += '\n';
            if (i + 1 < to && data[i + 1] == '\n')
                ++i;
            continue;
        }
        if (data[i] != '&') {
            out += data[i];
            continue;
        }
        // The semicolon is looked for only up to `to`, so an entity cannot reach past the text or
        // attribute value being resolved.
        const char *semi = static_cast<const char *>(std::memchr(data + i, ';', size_t(to - i)));
        if (!semi) {
            fail(QStringLiteral("未结束的实体引用"));
            return {};
        }
        const QByteArrayView entity(data + i + 1, semi - (data + i + 1));
        if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "amp")
            out += '&';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.startsWith('#')) {
            bool ok = false;
            // "#x41" is read in hex and "#65" in decimal: both give 65, which is appended as its
            // UTF-8 bytes.
            const uint code = entity.startsWith("#x") ? entity.sliced(2).toUInt(&ok, 16) : entity.sliced(1).toUInt(&ok, 10);
            if (!ok || code == 0 || code > 0x10FFFF) {
                fail(QStringLiteral("无效的字符引用"));
                return {};
            }
            const char32_t character = code;
            out += QString::fromUcs4(&character, 1).toUtf8();
        } else {
            fail(QStringLiteral("未知的实体引用"));
            return {};
        }
        // i now stands on the ';', which the loop's ++i steps past.
        i = semi - data;
    }
    return out;
}

XmlScanner::Token XmlScanner::next()
{
    // A self-closing tag is reported as a StartElement followed by this EndElement. m_name still
    // holds the start tag's name.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        return EndElement;
    }
    // Without a callback the whole array counts as arrived, so one scan is final.
    if (!m_arrived)
        return scan();
    const qsizetype start = m_pos;
    while (true) {
        const Token token = scan();
        // A failure, the end, or a text up to the last byte in may all be the edge of what has
        // arrived: they count once no more will come.
        const bool atEdge =
            token == Invalid || token == EndDocument || (token == Characters && m_pos == m_end);
        // Once every byte of the array is in, no token can be cut and each one is final.
        if (!atEdge || m_end == m_data.size())
            return token;
        // Asks for at least one byte beyond what is in. A count no larger than before means
        // nothing more will come, so the token stands as it is.
        const qsizetype in = m_arrived(m_end + 1);
        if (in <= m_end)
            return token;
        m_end = in;
        // Scanning restarts at the token's first byte. The pending end and the error are reset
        // because they came from bytes that may have been cut, and the rescan sets them again if
        // they still hold.
        m_pos = start;
        m_pendingEnd = false;
        m_error.clear();
    }
}

XmlScanner::Token XmlScanner::scan()
{
    const char *data = m_data.constData();
    while (m_pos < m_end) {
        if (data[m_pos] != '<') {
            const void *open = std::memchr(data + m_pos, '<', size_t(m_end - m_pos));
            const qsizetype stop = open ? static_cast<const char *>(open) - data : m_end;
            // The text runs to the next '<' or to the arrived end. A text cut at that end is
            // rescanned by next().
            m_text = resolve(m_pos, stop, m_textBuffer);
            m_pos = stop;
            if (hasError())
                return Invalid;
            return Characters;
        }
        const QByteArrayView rest(data + m_pos, m_end - m_pos);
        auto skipPast = [&](const char *marker) {
            const qsizetype found = rest.indexOf(QByteArrayView(marker));
            if (found < 0)
                return false;
            m_pos += found + qsizetype(std::strlen(marker));
            return true;
        };
        // Most tags are elements: the second byte tells them from the rest without a comparison.
        const char second = rest.size() > 1 ? rest[1] : '\0';
        if (second == '?') {
            if (!skipPast("?>"))
                return fail(QStringLiteral("未结束的处理指令"));
            continue;
        }
        if (second == '!' && rest.startsWith("<!--")) {
            if (!skipPast("-->"))
                return fail(QStringLiteral("未结束的注释"));
            continue;
        }
        if (second == '!' && rest.startsWith("<![CDATA[")) {
            const qsizetype close = rest.indexOf("]]>");
            if (close < 0)
                return fail(QStringLiteral("未结束的CDATA"));
            // 9 is the length of "<![CDATA[". The content is handed out raw, as a view into the
            // document, with neither entities nor line ends resolved.
            m_text = QByteArrayView(data + m_pos + 9, close - 9);
            m_pos += close + 3;
            return Characters;
        }
        // Any other "<!" construct, such as a document type declaration, fails.
        if (second == '!')
            return fail(QStringLiteral("不支持文档类型声明"));
        if (second == '/') {
            const qsizetype close = rest.indexOf('>');
            if (close < 0)
                return fail(QStringLiteral("未结束的标记"));
            // The name lies between "</" and ">". Spaces are trimmed only when one is found at
            // either end.
            QByteArrayView name = rest.sliced(2, close - 2);
            if (!name.isEmpty() && (IsSpace(name.front()) || IsSpace(name.back())))
                name = name.trimmed();
            m_name = localName(name);
            m_pos += close + 1;
            return EndElement;
        }
        // A start tag: its name, then name="value" pairs, then ">" or "/>".
        qsizetype i = m_pos + 1;
        const qsizetype nameStart = i;
        while (i < m_end && !IsSpace(data[i]) && data[i] != '>' && data[i] != '/')
            ++i;
        if (i == nameStart)
            return fail(QStringLiteral("标记没有名称"));
        m_name = localName(QByteArrayView(data + nameStart, i - nameStart));
        // The previous tag's attributes are dropped. Values are kept as byte offsets and resolved
        // only when attributeUtf8() asks for them.
        m_attributes.clear();
        while (true) {
            while (i < m_end && IsSpace(data[i]))
                ++i;
            if (i >= m_end)
                return fail(QStringLiteral("未结束的标记"));
            if (data[i] == '>') {
                m_pos = i + 1;
                return StartElement;
            }
            if (data[i] == '/') {
                if (i + 1 >= m_end || data[i + 1] != '>')
                    return fail(QStringLiteral("标记格式错误"));
                m_pos = i + 2;
                // "/>" closes the tag, and the following next() returns its EndElement.
                m_pendingEnd = true;
                return StartElement;
            }
            const qsizetype attributeStart = i;
            while (i < m_end && data[i] != '=' && !IsSpace(data[i]) && data[i] != '>')
                ++i;
            const QByteArrayView attributeName(data + attributeStart, i - attributeStart);
            while (i < m_end && IsSpace(data[i]))
                ++i;
            if (i >= m_end || data[i] != '=')
                return fail(QStringLiteral("属性格式错误"));
            ++i;
            while (i < m_end && IsSpace(data[i]))
                ++i;
            if (i >= m_end || (data[i] != '"' && data[i] != '\''))
                return fail(QStringLiteral("属性格式错误"));
            const char quote = data[i++];
            const void *closing = std::memchr(data + i, quote, size_t(m_end - i));
            if (!closing)
                return fail(QStringLiteral("未结束的属性值"));
            const qsizetype valueEnd = static_cast<const char *>(closing) - data;
            // The offsets span the value without its quotes.
            m_attributes.push_back({localName(attributeName), {i, valueEnd}});
            i = valueEnd + 1;
        }
    }
    return EndDocument;
}

bool XmlScanner::hasAttribute(QByteArrayView localName) const
{
    for (const auto &attribute : m_attributes) {
        if (SameName(attribute.first, localName))
            return true;
    }
    return false;
}

// An absent attribute gives an empty view. A decoded value lives in m_attributeBuffer, so it must
// be used before another attribute that needs decoding is read.
QByteArrayView XmlScanner::attributeUtf8(QByteArrayView localName)
{
    for (const auto &attribute : m_attributes) {
        if (SameName(attribute.first, localName))
            return resolve(attribute.second.first, attribute.second.second, m_attributeBuffer);
    }
    return {};
}

// Consumes the content up to the end of the element just started, handing each text to onText.
template <typename OnText> void XmlScanner::readElement(OnText onText)
{
    // Depth starts at 1 because the start tag has already been read. For a self-closing tag, the
    // pending EndElement brings it to 0 at once.
    int depth = 1;
    while (depth > 0) {
        switch (next()) {
        case Characters:
            onText();
            break;
        case StartElement:
            ++depth;
            break;
        case EndElement:
            --depth;
            break;
        case EndDocument:
            // The document ended inside the element: its end tag never came.
            fail(QStringLiteral("文档意外结束"));
            return;
        case Invalid:
            return;
        }
    }
}

QString XmlScanner::readElementText()
{
    QString text;
    readElement([&] { text += QString::fromUtf8(m_text); });
    return text;
}

QByteArrayView XmlScanner::readElementUtf8()
{
    // Most elements hold one piece of text: it is handed out as it is, and only a second piece
    // makes them gather in the buffer.
    QByteArrayView first;
    int pieces = 0;
    m_elementBuffer.resize(0);
    bool gathered = false;
    readElement([&] {
        // A piece whose entities were resolved lives in the text buffer, which the next piece
        // overwrites: it is gathered at once.
        const bool inDocument = m_text.data() >= m_data.constData() && m_text.data() < m_data.constData() + m_end;
        if (pieces++ == 0 && inDocument) {
            first = m_text;
            return;
        }
        if (!gathered && !first.isNull())
            m_elementBuffer += first;
        gathered = true;
        m_elementBuffer += m_text;
    });
    // With no text at all the empty buffer is returned. A gathered result lasts until the next
    // readElementUtf8().
    return gathered || pieces == 0 ? QByteArrayView(m_elementBuffer) : first;
}

} // namespace lumora
