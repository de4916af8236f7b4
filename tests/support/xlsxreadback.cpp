/*
 * Reads an .xlsx package back for the tests. The sheet and style parts are pulled whole out of the
 * zip with libzip, and the styles become one XlsxCellStyle per cellXfs entry. The sheet is then
 * scanned once, filling in the cells, the column widths and the row and column counts. Parsing is
 * flat: each start element is matched by its name alone, and the current section or the current
 * cell gives it context. An open failure, a missing or empty part, or an XML error is reported in
 * the content's error text.
 */
#include "xlsxreadback.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>

namespace lumora::test {

namespace {

// Sizes the buffer from zip_stat, then reads the entry whole; a missing entry, a failed open or a
// short read all give an empty array, which the caller treats as a missing part.
QByteArray ReadEntry(zip_t *archive, const char *name)
{
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) != 0)
        return {};
    zip_file_t *file = zip_fopen(archive, name, 0);
    if (!file)
        return {};
    QByteArray data(qsizetype(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    // The file is closed before the read count is checked, so it is closed on every path past the
    // open.
    zip_fclose(file);
    return read == zip_int64_t(stat.size) ? data : QByteArray();
}

// "B12" -> (11, 1)
QPair<int, int> CellPosition(QStringView ref)
{
    int column = 0;
    int i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        // Letters count in base 26 with A as 1, so "AA" is 27 and becomes column 26; a reference
        // without digits yields row -1.
        column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    return {ref.mid(i).toInt() - 1, column - 1};
}

QList<XlsxCellStyle> ReadStyles(const QByteArray &xml)
{
    // Seeded built-in ids; numFmt elements add entries or replace them, and any other id maps to
    // an empty string.
    QHash<int, QString> formats = {{0, "General"}, {1, "0"}, {2, "0.00"}, {49, "@"}};
    QList<bool> fontBold;
    QList<bool> borderThin;
    QList<XlsxCellStyle> styles;
    QXmlStreamReader reader(xml);
    // section names the list being read, so fonts, borders and xfs are taken only from their own
    // lists; the xf elements of cellStyleXfs are ignored this way.
    QString section;
    int thinSides = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        const QStringView name = reader.name();
        if (reader.isStartElement()) {
            if (name == u"fonts" || name == u"borders" || name == u"cellXfs" || name == u"cellStyleXfs")
                section = name.toString();
            else if (name == u"numFmt")
                formats.insert(reader.attributes().value("numFmtId").toInt(),
                               reader.attributes().value("formatCode").toString());
            else if (section == u"fonts" && name == u"font")
                fontBold.append(false);
            else if (section == u"fonts" && name == u"b")
                fontBold.last() = true;
            else if (section == u"borders" && name == u"border")
                thinSides = 0;
            else if (section == u"borders" &&
                     (name == u"left" || name == u"right" || name == u"top" || name == u"bottom") &&
                     reader.attributes().value("style") == u"thin")
                ++thinSides;
            else if (section == u"cellXfs" && name == u"xf") {
                XlsxCellStyle style;
                const int font = reader.attributes().value("fontId").toInt();
                const int border = reader.attributes().value("borderId").toInt();
                // value() gives false for an index past the list and an empty format for an
                // unknown id, so a dangling reference reads as plain.
                style.bold = fontBold.value(font);
                style.thinBorders = borderThin.value(border);
                style.numberFormat = formats.value(reader.attributes().value("numFmtId").toInt());
                styles.append(style);
            } else if (section == u"cellXfs" && name == u"alignment")
                styles.last().centred = reader.attributes().value("horizontal") == u"center";
        } else if (reader.isEndElement()) {
            // A border counts as thin only when four thin sides were seen inside it: thin left,
            // right and top with a medium bottom gives false.
            if (section == u"borders" && name == u"border")
                borderThin.append(thinSides == 4);
            // Only the end of the section's own element clears it; nested end tags leave it set.
            if (name == section)
                section.clear();
        }
    }
    return styles;
}

} // namespace

// Columns with no cell in this row give empty strings.
QStringList XlsxSheetContent::row(int r) const
{
    QStringList values;
    for (int c = 0; c < columnCount; ++c)
        values.append(cell(r, c).value);
    return values;
}

XlsxSheetContent ReadXlsxSheet(const QString &path)
{
    XlsxSheetContent content;
    int zipError = 0;
    // libzip takes an 8-bit path; encodeName gives the local file-system encoding.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zipError);
    if (!archive) {
        content.error = QStringLiteral("cannot open %1 as zip (%2)").arg(path).arg(zipError);
        return content;
    }
    const QByteArray sheet = ReadEntry(archive, "xl/worksheets/sheet1.xml");
    const QByteArray stylesXml = ReadEntry(archive, "xl/styles.xml");
    // The archive can be closed at once, since both parts are already held in the arrays.
    zip_close(archive);
    if (sheet.isEmpty() || stylesXml.isEmpty()) {
        content.error = QStringLiteral("%1 lacks the sheet or its styles").arg(path);
        return content;
    }
    const QList<XlsxCellStyle> styles = ReadStyles(stylesXml);

    QXmlStreamReader reader(sheet);
    XlsxCell *current = nullptr;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const QStringView name = reader.name();
        if (name == u"col") {
            const int first = reader.attributes().value("min").toInt() - 1;
            const int last = reader.attributes().value("max").toInt() - 1;
            // Widths are in character units, turned into pixels at 7 per character and rounded
            // half away from zero: 10.5 gives 74.
            const int pixels = int(std::lround(reader.attributes().value("width").toDouble() * 7));
            // min and max are 1-based and inclusive; they are stored 0-based.
            for (int c = first; c <= last; ++c)
                content.columnPixels.insert(c, pixels);
        } else if (name == u"c") {
            const QPair<int, int> position = CellPosition(reader.attributes().value("r"));
            // operator[] creates the entry, so a c element with no value still counts as a blank
            // cell.
            XlsxCell &cell = content.cells[position];
            // A missing s attribute reads as 0, the first cellXfs entry; an index past the list
            // gives a default style.
            cell.style = styles.value(reader.attributes().value("s").toInt());
            const QStringView type = reader.attributes().value("t");
            cell.type = type == u"inlineStr" || type == u"s" || type == u"str" ? QStringLiteral("s") : QString();
            // Later v or t elements belong to this cell until the next c element.
            current = &cell;
            content.rowCount = qMax(content.rowCount, position.first + 1);
            content.columnCount = qMax(content.columnCount, position.second + 1);
        } else if (current && (name == u"v" || name == u"t")) {
            current->value = reader.readElementText();
            // A cell with a v but no text type, t="b" for instance, becomes "n"; a cell with no v
            // or t stays blank.
            if (name == u"v" && current->type.isEmpty())
                current->type = QStringLiteral("n");
        }
    }
    // A malformed sheet still returns what was read before the error, with the error text set.
    if (reader.hasError())
        content.error = reader.errorString();
    return content;
}

} // namespace lumora::test
