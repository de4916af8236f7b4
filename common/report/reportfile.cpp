/*
 * Reads and writes report templates as JSON of the "lumora-report" format. Reading checks the raw
 * bytes for size and nesting before parsing. A Reader then walks the parsed objects; each value is
 * checked for type and range, missing keys take the template's defaults, and the first problem
 * throws a Damage naming its path, such as "bands[2].objects[5].xMm". ParseReportTemplate turns
 * that Damage into a ReportError that names the file. Writing emits every field of every band and
 * object, so a saved file reads back through the same lists of names.
 */
#include "reportfile.h"

#include "filereplacement.h"
#include "reportdata.h"
#include "reporterror.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <utility>

namespace lumora {

namespace {

// Written as "format" on save, and a file whose "format" differs is refused on reading.
const QString kFormatName = QStringLiteral("lumora-report");

// Each enum value paired with its name in the file; the same lists serve reading and writing, so
// renaming an entry makes existing files unreadable.
template <typename E> using Names = std::initializer_list<std::pair<E, const char *>>;

const Names<ReportBandKind> kBandKinds = {
    {ReportBandKind::Title, "title"},
    {ReportBandKind::PageHeader, "pageHeader"},
    {ReportBandKind::ColumnHeader, "columnHeader"},
    {ReportBandKind::Data, "data"},
    {ReportBandKind::GroupHeader, "groupHeader"},
    {ReportBandKind::GroupFooter, "groupFooter"},
    {ReportBandKind::Footer, "footer"},
    {ReportBandKind::Summary, "summary"},
    {ReportBandKind::PageFooter, "pageFooter"},
};
const Names<ReportObjectKind> kObjectKinds = {
    {ReportObjectKind::Text, "text"},           {ReportObjectKind::Line, "line"},
    {ReportObjectKind::Rectangle, "rectangle"}, {ReportObjectKind::Image, "image"},
    {ReportObjectKind::Barcode, "code128"},
};
const Names<ReportHAlign> kHAligns = {
    {ReportHAlign::Left, "left"}, {ReportHAlign::Center, "center"}, {ReportHAlign::Right, "right"}};
const Names<ReportVAlign> kVAligns = {
    {ReportVAlign::Top, "top"}, {ReportVAlign::Center, "center"}, {ReportVAlign::Bottom, "bottom"}};

// An enum value missing from the list is written as an empty string, which choice() then refuses
// on reading.
template <typename E> QString NameOf(const Names<E> &names, E value)
{
    for (const auto &[v, name] : names) {
        if (v == value)
            return QString::fromLatin1(name);
    }
    return {};
}

// A template is outside input: what it may hold is bounded before anything is built from it.
// Far above any real report (the largest delivered one has 12 bands, 92 objects in a band and
// texts of under 100 characters), far below what would exhaust the memory.
constexpr int kMostNesting = 16;          // a template nests five deep
constexpr int kMostBands = 200;
constexpr int kMostObjectsInBand = 1000;
constexpr int kMostObjects = 5000;
constexpr int kMostListItems = 1000;      // declared fields and texts
constexpr qsizetype kLongestText = 10000; // characters of any text but an image
// Also the default maximum of Reader::number(), so every length or position read without an
// explicit bound is held to it.
constexpr double kLongestMm = 10000;      // any length or position: ten metres
constexpr double kLargestFontPt = 1000;
constexpr int kMostColumns = 100;

// What is wrong inside the file; turned into a ReportError naming the file.
struct Damage {
    // The text that ParseReportTemplate places after the file name in its message.
    QString reason;
};

// Reads one JSON object, where: its path in the file for the reason of a damage.
class Reader {
public:
    // where is empty for the file's root object; child() and list() extend it with the key, and
    // with [index] for array items.
    Reader(QJsonObject object, QString where) : m_object(std::move(object)), m_where(std::move(where)) {}

    // A missing key gives fallback unchecked; a present one must be a number within [minimum,
    // maximum].
    double number(const char *key, double fallback, double minimum = 0, double maximum = kLongestMm) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        if (!value.isDouble())
            fail(key, QStringLiteral("应为数值"));
        if (value.toDouble() < minimum)
            fail(key, QStringLiteral("不能小于 %1").arg(minimum));
        // Written as a negation so that a NaN, which fails every comparison, is refused too.
        if (!(value.toDouble() <= maximum))
            fail(key, QStringLiteral("不能大于 %1").arg(maximum));
        return value.toDouble();
    }
    int integer(const char *key, int fallback, int minimum, int maximum) const
    {
        // Range is checked first, so the int conversion below cannot overflow; 2.5 passes the
        // range but truncates to 2 and is refused as not whole.
        const double value = number(key, fallback, minimum, maximum);
        if (value != double(int(value)))
            fail(key, QStringLiteral("应为整数"));
        return int(value);
    }
    QString text(const char *key, const QString &fallback = {}) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        if (!value.isString())
            fail(key, QStringLiteral("应为文字"));
        // Caps every text value at kLongestText characters; ReadObject reads an image string
        // without this cap.
        if (value.toString().size() > kLongestText)
            fail(key, QStringLiteral("超过 %1 个字符").arg(kLongestText));
        return value.toString();
    }
    bool flag(const char *key, bool fallback) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        if (!value.isBool())
            fail(key, QStringLiteral("应为 true 或 false"));
        return value.toBool();
    }
    // A present value matching no name is refused; a non-string converts to an empty string,
    // matches nothing and is refused too, its message showing the raw value.
    template <typename E> E choice(const char *key, const Names<E> &names, E fallback) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        for (const auto &[v, name] : names) {
            if (value.toString() == QLatin1String(name))
                return v;
        }
        // fail() never returns, so no return follows it.
        fail(key, QStringLiteral("“%1”无法识别").arg(value.toVariant().toString()));
    }
    Reader child(const char *key) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        // A missing child reads as an empty object, so every value read from it falls back to its
        // default.
        if (!value.isUndefined() && !value.isObject())
            fail(key, QStringLiteral("应为对象"));
        return Reader(value.toObject(), path(key));
    }
    QList<Reader> list(const char *key, int most) const
    {
        // A missing key gives an empty list; a present array longer than most is refused before
        // any item is read.
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isArray())
            fail(key, QStringLiteral("应为数组"));
        QList<Reader> result;
        const QJsonArray array = value.toArray();
        if (array.size() > most)
            fail(key, QStringLiteral("超过 %1 项").arg(most));
        for (int i = 0; i < array.size(); ++i) {
            const QString at = QStringLiteral("%1[%2]").arg(path(key)).arg(i);
            // Every item must itself be an object; its index goes into the path, as in "bands[3]".
            if (!array.at(i).isObject())
                throw Damage{QStringLiteral("%1 应为对象").arg(at)};
            result << Reader(array.at(i).toObject(), at);
        }
        return result;
    }
    QStringList texts(const char *key) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isArray())
            fail(key, QStringLiteral("应为数组"));
        QStringList result;
        const QJsonArray array = value.toArray();
        if (array.size() > kMostListItems)
            fail(key, QStringLiteral("超过 %1 项").arg(kMostListItems));
        for (int i = 0; i < array.size(); ++i) {
            // Each item must be a string of at most kLongestText characters; the first that is not
            // ends the read.
            if (!array.at(i).isString() || array.at(i).toString().size() > kLongestText)
                throw Damage{QStringLiteral("%1[%2] 应为不超过 %3 个字符的文字").arg(path(key)).arg(i).arg(kLongestText)};
            result << array.at(i).toString();
        }
        return result;
    }
    bool has(const char *key) const { return m_object.contains(QLatin1String(key)); }
    QJsonValue value(const char *key) const { return m_object.value(QLatin1String(key)); }
    [[noreturn]] void fail(const char *key, const QString &why) const
    {
        throw Damage{QStringLiteral("%1 %2").arg(path(key), why)};
    }

private:
    QString path(const char *key) const
    {
        // For a child of the root, "page" with key "widthMm" gives "page.widthMm"; at the root the
        // key stands alone.
        return m_where.isEmpty() ? QString::fromLatin1(key) : m_where + u'.' + QLatin1String(key);
    }
    QJsonObject m_object;
    QString m_where;
};

ReportFont ReadFont(const Reader &in)
{
    ReportFont font;
    font.family = in.text("family", font.family);
    // A font size below 1 point or above kLargestFontPt is refused.
    font.sizePt = in.number("sizePt", font.sizePt, 1, kLargestFontPt);
    font.bold = in.flag("bold", font.bold);
    return font;
}

ReportObject ReadObject(const Reader &in)
{
    ReportObject object;
    // A missing kind keeps the object's default kind, whereas a band's kind must be present.
    object.kind = in.choice("kind", kObjectKinds, object.kind);
    object.name = in.text("name");
    object.xMm = in.number("xMm", 0);
    object.yMm = in.number("yMm", 0);
    object.widthMm = in.number("widthMm", object.widthMm);
    object.heightMm = in.number("heightMm", object.heightMm);
    object.text = in.text("text");
    object.format = in.text("format");
    object.font = ReadFont(in.child("font"));
    object.align = in.choice("align", kHAligns, object.align);
    object.valign = in.choice("valign", kVAligns, object.valign);
    object.wrap = in.flag("wrap", object.wrap);
    object.frame = in.flag("frame", object.frame);
    object.visible = in.flag("visible", object.visible);
    object.lineWidthMm = in.number("lineWidthMm", object.lineWidthMm);
    const QJsonValue imageValue = in.value("image");
    // The bound is the Base64 length of the largest allowed image: with a limit of 3 bytes, (3 +
    // 2) / 3 * 4 allows 4 characters. It is checked before decoding, so an oversized string is
    // never decoded.
    if (imageValue.isString() && imageValue.toString().size() > (kLargestReportImageBytes + 2) / 3 * 4)
        in.fail("image", QStringLiteral("超过 %1 MB").arg(kLargestReportImageBytes / 1024 / 1024));
    // A string is taken as it is, outside the kLongestText cap; any other present value goes
    // through text(), which refuses it, and a missing key gives an empty image.
    const QString image = imageValue.isString() ? imageValue.toString() : in.text("image");
    if (!image.isEmpty()) {
        // Decoding aborts on any invalid character, so a damaged image is refused rather than
        // silently truncated.
        auto decoded =
            QByteArray::fromBase64Encoding(image.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            in.fail("image", QStringLiteral("不是有效的 Base64 编码"));
        object.image = *decoded;
    }
    return object;
}

ReportBand ReadBand(const Reader &in)
{
    ReportBand band;
    // Checked explicitly, because choice() would silently return the default for a missing key.
    if (!in.has("kind"))
        in.fail("kind", QStringLiteral("缺少"));
    band.kind = in.choice("kind", kBandKinds, band.kind);
    band.name = in.text("name");
    band.heightMm = in.number("heightMm", band.heightMm);
    band.stretch = in.flag("stretch", band.stretch);
    band.source = in.text("source");
    band.master = in.text("master");
    band.masterField = in.text("masterField");
    band.detailField = in.text("detailField");
    band.groupField = in.text("groupField");
    for (const Reader &object : in.list("objects", kMostObjectsInBand))
        band.objects << ReadObject(object);
    return band;
}

// How deep arrays and objects nest, counted before the parser builds them.
int NestingOf(const QByteArray &json)
{
    // Brackets inside strings are skipped, with \" kept from ending a string: {"a":[{"b":"]"}]}
    // gives a depth of 3.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : json) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

ReportTemplate ReadTemplate(const QByteArray &json)
{
    // Runs before nesting and parsing, so an oversized file is refused without being scanned.
    if (json.size() > kLargestReportTemplateBytes)
        throw Damage{QStringLiteral("文件大于 %1 MB").arg(kLargestReportTemplateBytes / 1024 / 1024)};
    // Checked on the raw bytes, so deeply nested input never reaches the JSON parser.
    if (NestingOf(json) > kMostNesting)
        throw Damage{QStringLiteral("嵌套超过 %1 层").arg(kMostNesting)};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The offset is where in the bytes the parser stopped.
    if (error.error != QJsonParseError::NoError)
        throw Damage{
            QStringLiteral("第 %1 个字节处 JSON 有误（%2）").arg(error.offset).arg(error.errorString())};
    if (!document.isObject())
        throw Damage{QStringLiteral("内容不是 JSON 对象")};
    const Reader in(document.object(), QString());
    if (in.text("format") != kFormatName)
        in.fail("format", QStringLiteral("应为“%1”").arg(kFormatName));
    // version has no default: a file without it is refused rather than read as version 0.
    if (!in.has("version"))
        in.fail("version", QStringLiteral("缺少"));
    const int version = in.integer("version", 0, 1, 1000);
    // A file from a newer format version is refused, while any version from 1 up to
    // kReportFormatVersion is accepted.
    if (version > kReportFormatVersion)
        in.fail("version", QStringLiteral("为 %1，本程序只认识到 %2").arg(version).arg(kReportFormatVersion));

    ReportTemplate report;
    const Reader page = in.child("page");
    report.page.paper = page.text("paper", report.page.paper);
    // Paper sides shorter than 10 mm are refused.
    report.page.widthMm = page.number("widthMm", report.page.widthMm, 10);
    report.page.heightMm = page.number("heightMm", report.page.heightMm, 10);
    // Only "landscape" sets landscape; any other value besides "portrait" is refused by the check
    // below.
    report.page.landscape =
        page.text("orientation", QStringLiteral("portrait")) == QLatin1String("landscape");
    if (!QStringList{QStringLiteral("portrait"), QStringLiteral("landscape")}.contains(
            page.text("orientation", QStringLiteral("portrait"))))
        page.fail("orientation", QStringLiteral("应为 portrait 或 landscape"));
    const Reader margins = page.child("marginsMm");
    report.page.leftMm = margins.number("left", report.page.leftMm);
    report.page.topMm = margins.number("top", report.page.topMm);
    report.page.rightMm = margins.number("right", report.page.rightMm);
    report.page.bottomMm = margins.number("bottom", report.page.bottomMm);
    report.page.columns = page.integer("columns", 1, 1, kMostColumns);
    report.page.columnGapMm = page.number("columnGapMm", 0);
    // The margins must leave room on both axes: left plus right must be below the page width, and
    // top plus bottom below the page height.
    if (report.page.leftMm + report.page.rightMm >= report.page.pageWidthMm() ||
        report.page.topMm + report.page.bottomMm >= report.page.pageHeightMm())
        page.fail("marginsMm", QStringLiteral("比纸张还大"));
    // A running total over all bands, checked after each band, so reading stops as soon as the
    // whole template exceeds kMostObjects.
    qsizetype objects = 0;
    for (const Reader &band : in.list("bands", kMostBands)) {
        report.bands << ReadBand(band);
        objects += report.bands.last().objects.size();
        if (objects > kMostObjects)
            throw Damage{QStringLiteral("bands 中的对象超过 %1 个").arg(kMostObjects)};
    }
    const Reader declaration = in.child("declaration");
    // At most ReportData::kMaxSources sources are accepted.
    for (const Reader &source : declaration.list("sources", ReportData::kMaxSources)) {
        ReportDeclaredSource declared{source.text("name"), source.texts("fields")};
        // A source name that canonicalName() cannot resolve is refused, naming the source.
        if (ReportData::canonicalName(declared.name).isEmpty())
            source.fail("name", QStringLiteral("“%1”不是数据源名称").arg(declared.name));
        report.declaration.sources << declared;
    }
    report.declaration.texts = declaration.texts("texts");
    return report;
}

QJsonObject WriteObject(const ReportObject &object)
{
    QJsonObject out{
        {QStringLiteral("kind"), NameOf(kObjectKinds, object.kind)},
        {QStringLiteral("name"), object.name},
        {QStringLiteral("xMm"), object.xMm},
        {QStringLiteral("yMm"), object.yMm},
        {QStringLiteral("widthMm"), object.widthMm},
        {QStringLiteral("heightMm"), object.heightMm},
        {QStringLiteral("text"), object.text},
        {QStringLiteral("format"), object.format},
        {QStringLiteral("font"), QJsonObject{{QStringLiteral("family"), object.font.family},
                                             {QStringLiteral("sizePt"), object.font.sizePt},
                                             {QStringLiteral("bold"), object.font.bold}}},
        {QStringLiteral("align"), NameOf(kHAligns, object.align)},
        {QStringLiteral("valign"), NameOf(kVAligns, object.valign)},
        {QStringLiteral("wrap"), object.wrap},
        {QStringLiteral("frame"), object.frame},
        {QStringLiteral("visible"), object.visible},
        {QStringLiteral("lineWidthMm"), object.lineWidthMm},
    };
    // An empty image is left out entirely; on reading, a missing image gives an empty one.
    if (!object.image.isEmpty())
        out.insert(QStringLiteral("image"), QString::fromLatin1(object.image.toBase64()));
    return out;
}

QJsonObject WriteBand(const ReportBand &band)
{
    QJsonObject out{
        {QStringLiteral("kind"), NameOf(kBandKinds, band.kind)},
        {QStringLiteral("name"), band.name},
        {QStringLiteral("heightMm"), band.heightMm},
        {QStringLiteral("stretch"), band.stretch},
        {QStringLiteral("source"), band.source},
        {QStringLiteral("master"), band.master},
        {QStringLiteral("masterField"), band.masterField},
        {QStringLiteral("detailField"), band.detailField},
        {QStringLiteral("groupField"), band.groupField},
    };
    QJsonArray objects;
    for (const ReportObject &object : band.objects)
        objects << WriteObject(object);
    out.insert(QStringLiteral("objects"), objects);
    return out;
}

QString FileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

QByteArray ReportTemplateToJson(const ReportTemplate &report)
{
    const ReportPageSetup &page = report.page;
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormatName);
    root.insert(QStringLiteral("version"), kReportFormatVersion);
    root.insert(
        QStringLiteral("page"),
        QJsonObject{{QStringLiteral("paper"), page.paper},
                    {QStringLiteral("widthMm"), page.widthMm},
                    {QStringLiteral("heightMm"), page.heightMm},
                    {QStringLiteral("orientation"),
                     page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait")},
                    {QStringLiteral("marginsMm"), QJsonObject{{QStringLiteral("left"), page.leftMm},
                                                              {QStringLiteral("top"), page.topMm},
                                                              {QStringLiteral("right"), page.rightMm},
                                                              {QStringLiteral("bottom"), page.bottomMm}}},
                    {QStringLiteral("columns"), page.columns},
                    {QStringLiteral("columnGapMm"), page.columnGapMm}});
    QJsonArray bands;
    for (const ReportBand &band : report.bands)
        bands << WriteBand(band);
    root.insert(QStringLiteral("bands"), bands);
    // A declaration equal to the default is not written at all; on reading, a missing declaration
    // yields no sources and no texts.
    if (report.declaration != ReportDeclaration()) {
        QJsonArray sources;
        for (const ReportDeclaredSource &source : report.declaration.sources)
            sources << QJsonObject{{QStringLiteral("name"), source.name},
                                   {QStringLiteral("fields"), QJsonArray::fromStringList(source.fields)}};
        root.insert(
            QStringLiteral("declaration"),
            QJsonObject{{QStringLiteral("sources"), sources},
                        {QStringLiteral("texts"), QJsonArray::fromStringList(report.declaration.texts)}});
    }
    // Indented output.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ReportTemplate ParseReportTemplate(const QByteArray &json, const QString &fileName)
{
    // Only Damage is translated into a ReportError; any other exception passes through unchanged.
    try {
        return ReadTemplate(json);
    } catch (const Damage &damage) {
        throw ReportError(QStringLiteral("报表文件“%1”已损坏，无法读取：%2。").arg(fileName, damage.reason));
    }
}

ReportTemplate LoadReportTemplate(const QString &path)
{
    QFile file(path);
    // Messages name only the file, not its full path.
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("无法打开报表文件“%1”：%2。").arg(FileNameOf(path), file.errorString()));
    // One byte more than allowed is enough to tell a file too large, whatever size it claims.
    return ParseReportTemplate(file.read(kLargestReportTemplateBytes + 1), FileNameOf(path));
}

void SaveReportTemplate(const ReportTemplate &report, const QString &path)
{
    FileReplacement file(path);
    const QByteArray json = ReportTemplateToJson(report);
    // The steps run in order and stop at the first failure: open, then write every byte (a short
    // write counts as failure), then commit. Any failure throws with the reason reported by
    // FileReplacement.
    if (!file.open() || file.write(json) != json.size() || !file.commit())
        throw ReportError(QStringLiteral("无法保存报表文件“%1”：%2。").arg(FileNameOf(path), file.reason()));
}

} // namespace lumora
