// A small pull scanner for the large, plain XML parts of an .xlsx package (the sheet and its
// strings): elements, attributes and text over the UTF-8 bytes, several times faster than
// QXmlStreamReader. Namespace prefixes are dropped; a document type declaration is refused.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

namespace lumora {

class XmlScanner {
public:
    enum Token { StartElement, EndElement, Characters, EndDocument, Invalid };

    explicit XmlScanner(const QByteArray &data) : m_data(data), m_end(data.size()) {}
    // A document whose bytes are still arriving (a part being unpacked): `data` has the whole
    // document's size from the start and fills from the front; `arrived(wanted)` waits until at
    // least `wanted` bytes are in, or no more will come, and says how many are in. A token is
    // read from bytes that are in only; one that may go on past them is read again once more are.
    using Arrival = std::function<qsizetype(qsizetype wanted)>;
    XmlScanner(const QByteArray &data, Arrival arrived) : m_data(data), m_arrived(std::move(arrived)) {}

    Token next();
    // The local name of the element just started or ended.
    QByteArrayView name() const { return m_name; }
    // An attribute of the element just started, by local name; empty when absent.
    QString attribute(QByteArrayView localName) { return QString::fromUtf8(attributeUtf8(localName)); }
    // The same as UTF-8, valid up to the next call: most values need no conversion at all.
    QByteArrayView attributeUtf8(QByteArrayView localName);
    bool hasAttribute(QByteArrayView localName) const;
    // The text just read (entities resolved).
    QString text() const { return QString::fromUtf8(m_text); }
    // After a start: the text up to the element's end, which is consumed.
    QString readElementText();
    // The same as UTF-8, valid up to the next call.
    QByteArrayView readElementUtf8();
    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

private:
    Token scan();
    Token fail(const QString &error);
    template <typename OnText> void readElement(OnText onText);
    QByteArrayView resolve(qsizetype from, qsizetype to, QByteArray &buffer);
    static QByteArrayView localName(QByteArrayView name);

    QByteArray m_data;
    Arrival m_arrived;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    QByteArrayView m_name;
    std::vector<std::pair<QByteArrayView, std::pair<qsizetype, qsizetype>>> m_attributes;
    // A view of the document, or of a buffer when entities had to be resolved; the buffers
    // keep their capacity, so a long sheet is scanned without an allocation per token.
    QByteArrayView m_text;
    QByteArray m_textBuffer;
    QByteArray m_attributeBuffer;
    QByteArray m_elementBuffer;
    bool m_pendingEnd = false;
    QString m_error;
};

} // namespace lumora
