// The .xlsx package read with libzip, its small XML parts with QXmlStreamReader and the large
// ones (the sheet, the shared strings) with XmlScanner: the workbook names the first sheet, the
// shared strings and the number formats of the styles give each cell's displayed text.
#include "cellformat.h"
#include "spreadsheetreader.h"
#include "xmlscanner.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace lumora {

namespace {

// Beyond any sheet an import takes: a part that unpacks to more is refused before anything is
// allocated for it.
constexpr zip_uint64_t MaxPartSize = zip_uint64_t(1) << 30;

// libzip's error, in the operator's words.
QString ZipReason(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("不是有效的压缩包");
    case ZIP_ER_INCONS:
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("压缩包的目录不完整或不一致");
    case ZIP_ER_CRC:
        return QStringLiteral("压缩数据校验不符");
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("压缩数据不完整");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("压缩方式不受支持");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("压缩包设有密码");
    case ZIP_ER_MEMORY:
        return QStringLiteral("内存不足");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return QStringLiteral("读取文件失败");
    default:
        return QStringLiteral("压缩包结构异常");
    }
}

class ZipPackage {
public:
    explicit ZipPackage(const QString &path) : m_path(path)
    {
        int error = 0;
        m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!m_archive) {
            if (error == ZIP_ER_OPEN || error == ZIP_ER_NOENT)
                throw SpreadsheetReader::CannotOpen(path);
            throw SpreadsheetReader::Damaged(path, ZipReason(error));
        }
    }
    ~ZipPackage() { zip_discard(m_archive); }
    ZipPackage(const ZipPackage &) = delete;
    ZipPackage &operator=(const ZipPackage &) = delete;

    // Part names are compared without case, as the package format has them.
    bool contains(const QString &name) const
    {
        return zip_name_locate(m_archive, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

    // The part's bytes; a missing part is empty when optional, a damaged one always fails.
    QByteArray read(const QString &name, bool optional = false) const
    {
        zip_uint64_t size = 0;
        zip_file_t *file = open(name, optional, size);
        if (!file)
            return {};
        // Uninitialized: every byte is written by the read.
        QByteArray data(qsizetype(size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, data.data(), size);
        const QString failure = readFailure(file, name, read, size);
        zip_fclose(file);
        if (!failure.isEmpty())
            throw SpreadsheetReader::Damaged(m_path, failure);
        return data;
    }

    // The part opened for reading, its unpacked size (checked against the cap) in `size`;
    // nullptr for a missing optional part.
    zip_file_t *open(const QString &name, bool optional, zip_uint64_t &size) const
    {
        const QByteArray entry = name.toUtf8();
        zip_stat_t stat;
        if (zip_stat(m_archive, entry.constData(), ZIP_FL_NOCASE, &stat) != 0) {
            if (optional)
                return nullptr;
            throw SpreadsheetReader::Damaged(m_path, QStringLiteral("缺少%1").arg(name));
        }
        if (!(stat.valid & ZIP_STAT_SIZE))
            throw SpreadsheetReader::Damaged(m_path, QStringLiteral("%1的大小未知").arg(name));
        if (stat.size > MaxPartSize)
            throw SpreadsheetReader::Damaged(
                m_path, QStringLiteral("%1解压后超过%2 MB，文件过大").arg(name).arg(MaxPartSize >> 20));
        zip_file_t *file = zip_fopen_index(m_archive, stat.index, 0);
        if (!file)
            throw SpreadsheetReader::Damaged(m_path, ZipReason(zip_error_code_zip(zip_get_error(m_archive))));
        size = stat.size;
        return file;
    }

    // Why reading `size` bytes of the part gave `read`; empty when it gave them all.
    static QString readFailure(zip_file_t *file, const QString &name, zip_int64_t read, zip_uint64_t size)
    {
        if (read == zip_int64_t(size))
            return {};
        if (read < 0)
            return QStringLiteral("%1：%2").arg(name, ZipReason(zip_error_code_zip(zip_file_get_error(file))));
        return QStringLiteral("%1不完整").arg(name);
    }

    const QString &path() const { return m_path; }

private:
    QString m_path;
    zip_t *m_archive = nullptr;
};

// A large part unpacked on a thread of its own while it is scanned: unpacking the sheet is about
// as long as scanning it, and the scanner waits only for bytes that have not arrived yet.
class UnpackingPart {
public:
    // A missing optional part is an empty document.
    UnpackingPart(const ZipPackage &package, const QString &name, bool optional = false)
        : m_name(name), m_path(package.path())
    {
        zip_uint64_t size = 0;
        zip_file_t *file = package.open(name, optional, size);
        if (!file) {
            m_done = true;
            return;
        }
        m_data = QByteArray(qsizetype(size), Qt::Uninitialized);
        // Taken before the scanner shares the bytes: writing through the array would copy them.
        char *bytes = m_data.data();
        m_thread = std::thread([this, file, bytes, size] { unpack(file, bytes, size); });
    }
    ~UnpackingPart()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        if (m_thread.joinable())
            m_thread.join();
    }
    UnpackingPart(const UnpackingPart &) = delete;
    UnpackingPart &operator=(const UnpackingPart &) = delete;

    // A scanner over the part as it arrives.
    XmlScanner scanner()
    {
        return XmlScanner(m_data, [this](qsizetype wanted) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_done || m_in >= wanted; });
            return m_in;
        });
    }

    // Once scanned: throws when the part could not be unpacked whole.
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (!m_failure.isEmpty())
            throw SpreadsheetReader::Damaged(m_path, m_failure);
    }

private:
    void unpack(zip_file_t *file, char *bytes, zip_uint64_t size)
    {
        constexpr zip_uint64_t kPiece = 1 << 20;
        zip_uint64_t in = 0;
        QString failure;
        while (in < size) {
            {
                const std::lock_guard lock(m_mutex);
                if (m_stop)
                    break;
            }
            const zip_uint64_t wanted = std::min(kPiece, size - in);
            const zip_int64_t read = zip_fread(file, bytes + in, wanted);
            if (read != zip_int64_t(wanted)) {
                failure =
                    ZipPackage::readFailure(file, m_name, read < 0 ? read : zip_int64_t(in) + read, size);
                break;
            }
            in += wanted;
            const std::lock_guard lock(m_mutex);
            m_in = qsizetype(in);
            m_changed.notify_all();
        }
        zip_fclose(file);
        const std::lock_guard lock(m_mutex);
        m_failure = failure;
        m_done = true;
        m_changed.notify_all();
    }

    const QString m_name;
    const QString m_path;
    QByteArray m_data;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    qsizetype m_in = 0;
    bool m_done = false;
    bool m_stop = false;
    QString m_failure;
    std::thread m_thread;
};

void CheckXml(const QXmlStreamReader &xml, const ZipPackage &package, const QString &part)
{
    if (xml.hasError())
        throw SpreadsheetReader::Damaged(
            package.path(), QStringLiteral("%1的第%2行不是有效的XML").arg(part).arg(xml.lineNumber()));
}

// "_x000D_" and the like stand for characters XML cannot carry.
QString DecodeEscapes(const QString &text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    auto it = escape.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += QChar(match.captured(1).toUShort(nullptr, 16));
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// Whether the bytes hold "_x", where an escape begins: looked for in the bytes, since most items
// hold none and their text need not be searched.
bool HasEscape(QByteArrayView utf8)
{
    const char *at = utf8.data();
    const char *end = at + utf8.size();
    while ((at = static_cast<const char *>(std::memchr(at, '_', size_t(end - at))))) {
        if (++at < end && *at == 'x')
            return true;
    }
    return false;
}

// The text of a string item (<si> or <is>): its <t>, or its runs' <t>s, never the phonetic <rPh>.
QString ReadStringItem(XmlScanner &xml)
{
    // Names are views of the part's bytes, which outlive the item.
    const QByteArrayView end = xml.name();
    QString text;
    bool escaped = false;
    int pieces = 0;
    int phonetic = 0;
    while (true) {
        const XmlScanner::Token token = xml.next();
        if (token == XmlScanner::StartElement) {
            if (xml.name() == "rPh") {
                ++phonetic;
            } else if (xml.name() == "t" && phonetic == 0) {
                const QByteArrayView utf8 = xml.readElementUtf8();
                escaped = escaped || HasEscape(utf8);
                ++pieces;
                text += QString::fromUtf8(utf8);
            }
        } else if (token == XmlScanner::EndElement) {
            if (xml.name() == "rPh")
                --phonetic;
            else if (xml.name() == end)
                break;
        } else if (token == XmlScanner::EndDocument || token == XmlScanner::Invalid) {
            break;
        }
    }
    // An escape may also be cut between two runs.
    return escaped || pieces > 1 ? DecodeEscapes(text) : text;
}

void CheckXml(const XmlScanner &xml, const ZipPackage &package, const QString &part)
{
    if (xml.hasError())
        throw SpreadsheetReader::Damaged(package.path(), QStringLiteral("%1：%2").arg(part, xml.errorString()));
}

QString Attribute(const QXmlStreamReader &xml, QLatin1StringView name)
{
    return xml.attributes().value(name).toString();
}

// Part names relative to the folder of the part that points at them.
QString ResolveTarget(const QString &folder, const QString &target)
{
    QStringList parts = target.startsWith(u'/') ? QStringList() : folder.split(u'/', Qt::SkipEmptyParts);
    for (const QString &piece : target.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (piece != u".") {
            parts << piece;
        }
    }
    return parts.join(u'/');
}

struct WorkbookParts {
    QString firstSheet;
    QString sharedStrings;
    QString styles;
    bool date1904 = false;
};

struct Relationship {
    QString id;
    QString type;
    QString target; // the part's name, resolved
};

// The relationships of a part ("" for the package itself), from its .rels part beside it.
std::vector<Relationship> ReadRelationships(const ZipPackage &package, const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : part.left(slash);
    const QString rels = (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") +
                         part.mid(slash + 1) + QStringLiteral(".rels");
    std::vector<Relationship> relationships;
    const QByteArray bytes = package.read(rels, true);
    if (bytes.isEmpty())
        return relationships;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"Relationship")
            continue;
        // An external target (a link to a web page) is no part of the package.
        if (Attribute(xml, QLatin1StringView("TargetMode")) == u"External")
            continue;
        relationships.push_back({Attribute(xml, QLatin1StringView("Id")), Attribute(xml, QLatin1StringView("Type")),
                                 ResolveTarget(folder, Attribute(xml, QLatin1StringView("Target")))});
    }
    CheckXml(xml, package, rels);
    return relationships;
}

// The workbook part: where the package's officeDocument relationship points, else its usual name.
QString FindWorkbookPart(const ZipPackage &package)
{
    for (const Relationship &relationship : ReadRelationships(package, QString())) {
        if (relationship.type.endsWith(QStringLiteral("/officeDocument")) && package.contains(relationship.target))
            return relationship.target;
    }
    const QString usual = QStringLiteral("xl/workbook.xml");
    return package.contains(usual) ? usual : QString();
}

WorkbookParts ReadWorkbook(const ZipPackage &package, const QString &workbookPart)
{
    WorkbookParts parts;
    QStringList sheetIds;
    QXmlStreamReader workbook(package.read(workbookPart));
    while (!workbook.atEnd()) {
        workbook.readNext();
        if (!workbook.isStartElement())
            continue;
        if (workbook.name() == u"workbookPr") {
            const QString value = Attribute(workbook, QLatin1StringView("date1904"));
            parts.date1904 = value == u"1" || value == u"true";
        } else if (workbook.name() == u"sheet") {
            for (const QXmlStreamAttribute &attribute : workbook.attributes()) {
                if (attribute.name() == u"id")
                    sheetIds << attribute.value().toString();
            }
        }
    }
    CheckXml(workbook, package, workbookPart);
    if (sheetIds.isEmpty())
        throw SpreadsheetReader::Damaged(package.path(), QStringLiteral("文件中没有工作表"));

    const std::vector<Relationship> relationships = ReadRelationships(package, workbookPart);
    // The first sheet that is a worksheet: a chart sheet may stand before it.
    for (const QString &id : std::as_const(sheetIds)) {
        for (const Relationship &relationship : relationships) {
            if (relationship.id == id && relationship.type.endsWith(QStringLiteral("/worksheet")))
                parts.firstSheet = relationship.target;
        }
        if (!parts.firstSheet.isEmpty())
            break;
    }
    for (const Relationship &relationship : relationships) {
        if (relationship.type.endsWith(QStringLiteral("/sharedStrings")))
            parts.sharedStrings = relationship.target;
        else if (relationship.type.endsWith(QStringLiteral("/styles")))
            parts.styles = relationship.target;
    }
    if (parts.firstSheet.isEmpty())
        throw SpreadsheetReader::Damaged(package.path(), QStringLiteral("找不到第一个工作表"));
    return parts;
}

QStringList ReadSharedStrings(const ZipPackage &package, const QString &part)
{
    QStringList strings;
    if (part.isEmpty())
        return strings;
    UnpackingPart unpacking(package, part, true);
    XmlScanner xml = unpacking.scanner();
    XmlScanner::Token token;
    while ((token = xml.next()) != XmlScanner::EndDocument && token != XmlScanner::Invalid) {
        if (token == XmlScanner::StartElement && xml.name() == "si")
            strings << ReadStringItem(xml);
    }
    unpacking.finish();
    CheckXml(xml, package, part);
    return strings;
}

// The number format code of each cell style, by the style's index.
QStringList ReadCellFormats(const ZipPackage &package, const QString &part)
{
    QStringList formats;
    if (part.isEmpty())
        return formats;
    QHash<int, QString> codes;
    bool inCellXfs = false;
    const QByteArray bytes = package.read(part, true);
    if (bytes.isEmpty())
        return formats;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"numFmt")
                codes.insert(Attribute(xml, QLatin1StringView("numFmtId")).toInt(), Attribute(xml, QLatin1StringView("formatCode")));
            else if (xml.name() == u"cellXfs")
                inCellXfs = true;
            else if (inCellXfs && xml.name() == u"xf") {
                const int id = Attribute(xml, QLatin1StringView("numFmtId")).toInt();
                formats << codes.value(id, BuiltInNumberFormat(id));
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    CheckXml(xml, package, part);
    return formats;
}

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
constexpr int NoColumn = -1;
constexpr int BadColumn = -2;

// "B12" -> column 1; NoColumn when the reference names no column, BadColumn when it names one
// beyond the largest sheet.
int ColumnOf(QByteArrayView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size(); ++i) {
        const char c = reference[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            break;
        column = column * 26 + ((c & ~0x20) - 'A' + 1);
        if (column > MaxColumns)
            return BadColumn;
    }
    return i == 0 ? NoColumn : column - 1;
}

// Whether General shows the stored number just as written: a plain decimal fraction ("-12.25",
// "0.005") of at most 15 significant digits, none of them trailing zeros, that General writes
// without an exponent. Most numbers with a fraction are stored so, and converting them back from
// the double costs more than the rest of their cell.
bool ShowsAsStored(QByteArrayView value)
{
    qsizetype i = value.startsWith('-') ? 1 : 0;
    const qsizetype integerStart = i;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9')
        ++i;
    const qsizetype integerDigits = i - integerStart;
    if (integerDigits == 0 || (integerDigits > 1 && value[integerStart] == '0') || i == value.size() ||
        value[i] != '.')
        return false;
    const qsizetype fractionStart = ++i;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9')
        ++i;
    if (i != value.size() || i == fractionStart || value.back() == '0')
        return false;
    if (value[integerStart] != '0')
        return integerDigits + (i - fractionStart) <= 15;
    // "0.000ddd": General turns to an exponent from the fifth zero on.
    qsizetype zeros = 0;
    while (value[fractionStart + zeros] == '0')
        ++zeros;
    return zeros <= 3 && i - fractionStart - zeros <= 15;
}

// The kinds of cell the t attribute names; anything else holds a number.
enum class CellType { Number, SharedString, Literal, FormulaString, Boolean, Date };

CellType CellTypeOf(QByteArrayView type)
{
    if (type == "s")
        return CellType::SharedString;
    if (type == "inlineStr" || type == "e")
        return CellType::Literal;
    if (type == "str")
        return CellType::FormulaString;
    if (type == "b")
        return CellType::Boolean;
    if (type == "d")
        return CellType::Date;
    return CellType::Number;
}

// What a cell holding an ISO date shows: the date under its style's date or time format, else
// the date with its time (when it has one) as a full-date format shows it.
QString IsoDateText(const QString &iso, const NumberFormat *style, bool date1904)
{
    double serial = 0;
    CellFormatKind kind = CellFormatKind::Date;
    if (!IsoDateSerial(iso, date1904, serial, kind))
        return iso;
    if (style && style->kind() != CellFormatKind::Number && style->kind() != CellFormatKind::Text)
        return style->display(serial, date1904);
    return DateTimeText(serial, kind, date1904);
}

} // namespace

SheetCells SpreadsheetReader::ReadXlsx(const QString &path)
{
    ZipPackage package(path);
    const QString workbookPart = FindWorkbookPart(package);
    if (workbookPart.isEmpty())
        throw NotWorkbook(path);
    const WorkbookParts parts = ReadWorkbook(package, workbookPart);
    const QStringList strings = ReadSharedStrings(package, parts.sharedStrings);
    // Each style's format read once, not once per cell.
    std::vector<NumberFormat> formats;
    for (const QString &code : ReadCellFormats(package, parts.styles))
        formats.emplace_back(code);

    SheetCells sheet;
    UnpackingPart unpacking(package, parts.firstSheet);
    XmlScanner xml = unpacking.scanner();
    int row = -1;
    int column = -1;
    CellType type = CellType::Number;
    int style = -1;
    // The cell's value: the UTF-8 of its <v>, or the text of its inline string.
    QByteArray value;
    QString inlineValue;
    bool isInline = false;
    bool inCell = false;
    XmlScanner::Token token;
    while ((token = xml.next()) != XmlScanner::EndDocument && token != XmlScanner::Invalid) {
        if (token == XmlScanner::StartElement) {
            const QByteArrayView name = xml.name();
            if (name == "row") {
                const QByteArrayView r = xml.attributeUtf8("r");
                if (r.isEmpty()) {
                    ++row;
                } else {
                    bool ok = false;
                    const qlonglong number = r.toLongLong(&ok);
                    if (!ok || number < 1 || number > MaxRows)
                        throw Damaged(path, QStringLiteral("单元格位置无效"));
                    row = int(number - 1);
                }
                column = -1;
            } else if (name == "c") {
                const int named = ColumnOf(xml.attributeUtf8("r"));
                if (named == BadColumn)
                    throw Damaged(path, QStringLiteral("单元格位置无效"));
                column = named >= 0 ? named : column + 1;
                type = CellTypeOf(xml.attributeUtf8("t"));
                const QByteArrayView styleIndex = xml.attributeUtf8("s");
                style = styleIndex.isEmpty() ? -1 : styleIndex.toInt();
                value.resize(0);
                isInline = false;
                inCell = true;
            } else if (inCell && name == "v") {
                value.resize(0);
                value += xml.readElementUtf8();
                isInline = false;
            } else if (inCell && name == "is") {
                inlineValue = ReadStringItem(xml);
                isInline = true;
            }
        } else if (token == XmlScanner::EndElement && xml.name() == "c") {
            inCell = false;
            if (isInline ? inlineValue.isEmpty() : value.isEmpty())
                continue;
            // Only the values kept as text are converted; numbers are read from the bytes.
            auto valueText = [&] { return isInline ? inlineValue : QString::fromUtf8(value); };
            QString text;
            bool ok = false;
            switch (type) {
            case CellType::SharedString: {
                const int index = isInline ? inlineValue.toInt(&ok) : value.toInt(&ok);
                if (!ok || index < 0 || index >= strings.size())
                    throw Damaged(path, QStringLiteral("单元格引用了不存在的字符串"));
                text = strings[index];
                break;
            }
            case CellType::Literal:
                text = valueText();
                break;
            case CellType::FormulaString:
                text = DecodeEscapes(valueText());
                break;
            case CellType::Boolean:
                text = valueText() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                break;
            case CellType::Date:
                text = IsoDateText(valueText().trimmed(),
                                   style >= 0 && size_t(style) < formats.size() ? &formats[size_t(style)] : nullptr,
                                   parts.date1904);
                break;
            case CellType::Number: {
                const bool general =
                    style < 0 || size_t(style) >= formats.size() || formats[size_t(style)].isGeneral();
                if (general && !isInline && ShowsAsStored(value)) {
                    text = QString::fromLatin1(value);
                    break;
                }
                const double number = isInline ? inlineValue.toDouble(&ok) : value.toDouble(&ok);
                if (!ok)
                    text = valueText();
                else if (general)
                    text = GeneralNumberText(number);
                else
                    text = formats[size_t(style)].display(number, parts.date1904);
                break;
            }
            }
            // Beyond the largest sheet a spreadsheet program makes.
            if (row < 0 || column < 0 || row >= MaxRows || column >= MaxColumns)
                throw Damaged(path, QStringLiteral("单元格位置无效"));
            sheet.setCell(row, column, text);
        }
    }
    unpacking.finish();
    CheckXml(xml, package, parts.firstSheet);
    return sheet;
}

} // namespace lumora
