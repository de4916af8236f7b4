// The font of a report text. Templates name the Chinese faces of Windows (宋体, 黑体, ...),
// which a Linux workstation lacks; Simplified Chinese faces stand in for them, so Chinese prints
// with Chinese glyph shapes (not the Japanese ones a bare fallback picks) and a PDF's text reads
// back and is found as it was typed.
#include "reportdocument.h"

#include <QHash>

namespace lumora {

namespace {

// The faces a Chinese family becomes, best first. UMing CN (a Ming face, as 宋体 is) and
// WenQuanYi Micro Hei map no Kangxi radical onto an ideograph's glyph; the Noto CJK faces do,
// and the PDF writer then names such a glyph by its radical ("使⽤部⻔" for "使用部门"), so they
// only stand in when the first faces are not installed.
const QStringList kSerif = {QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")};
const QStringList kSans = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};

// Names in lower case; the Ming (宋), Kai and FangSong faces take the serif, the others the sans.
const QHash<QString, QStringList> &ChineseFaces()
{
    static const QHash<QString, QStringList> faces = [] {
        QHash<QString, QStringList> map;
        for (const char *name : {"宋体",        "新宋体",   "simsun",   "nsimsun",     "仿宋",
                                 "仿宋_gb2312", "fangsong", "楷体",     "楷体_gb2312", "kaiti",
                                 "华文宋体",    "stsong",   "华文中宋", "stzhongsong", "华文仿宋",
                                 "stfangsong",  "华文楷体", "stkaiti",  "方正书宋",    "宋体-方正超大字符集"})
            map.insert(QString::fromUtf8(name), kSerif);
        for (const char *name : {"黑体", "simhei", "微软雅黑", "microsoft yahei", "microsoft yahei ui",
                                 "等线", "dengxian", "华文黑体", "stheiti", "华文细黑", "stxihei", "幼圆",
                                 "youyuan", "隶书", "lisu", "方正黑体", "苹方", "pingfang sc"})
            map.insert(QString::fromUtf8(name), kSans);
        return map;
    }();
    return faces;
}

} // namespace

QStringList ReportFontFamilies(const QString &family)
{
    const QStringList faces = ChineseFaces().value(family.trimmed().toLower());
    if (!faces.isEmpty())
        return faces;
    // Any other face keeps its Latin letters; its Chinese comes from a Simplified Chinese face.
    return QStringList{family} + kSans;
}

QFont ReportQFont(const ReportFont &font)
{
    QFont result;
    result.setFamilies(ReportFontFamilies(font.family));
    result.setPointSizeF(font.sizePt);
    result.setBold(font.bold);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

} // namespace lumora
