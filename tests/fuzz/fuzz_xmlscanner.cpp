// Any bytes through the XML scanner, whole and arriving in pieces (as a part being unpacked):
// tokens, attributes and element texts as the sheet reader asks for them, ending in the end of
// the document or an error.
#include "xmlscanner.h"

namespace {

void Scan(lumora::XmlScanner &xml)
{
    for (int tokens = 0; tokens < 1000000; ++tokens) {
        switch (xml.next()) {
        case lumora::XmlScanner::StartElement:
            xml.attributeUtf8("r");
            xml.attribute("t");
            if (xml.name() == "v" || xml.name() == "t")
                xml.readElementUtf8();
            else if (xml.name() == "is")
                xml.readElementText();
            break;
        case lumora::XmlScanner::Characters:
            xml.text();
            break;
        case lumora::XmlScanner::EndElement:
            break;
        case lumora::XmlScanner::EndDocument:
        case lumora::XmlScanner::Invalid:
            return;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    lumora::XmlScanner whole(bytes);
    Scan(whole);
    // The same bytes arriving 7 at a time.
    lumora::XmlScanner pieces(bytes, [&](qsizetype wanted) { return qMin(bytes.size(), qMax<qsizetype>(wanted, 0) + 6); });
    Scan(pieces);
    return 0;
}
