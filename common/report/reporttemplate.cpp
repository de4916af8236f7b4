/*
 * Supplies the template's name lookups and setters, the designer's band captions, a check that
 * bands fit the page, and the placeholder text for a field. Every setter goes through object(), a
 * case-insensitive linear search over bands and objects in order. When a name repeats, setters
 * always act on its first occurrence.
 */
#include "reporttemplate.h"

namespace lumora {

QString ReportBandKindCaption(ReportBandKind kind)
{
    switch (kind) {
    case ReportBandKind::Title: return QStringLiteral("报表标题");
    case ReportBandKind::PageHeader: return QStringLiteral("页眉");
    case ReportBandKind::ColumnHeader: return QStringLiteral("栏头");
    case ReportBandKind::Data: return QStringLiteral("数据");
    case ReportBandKind::GroupHeader: return QStringLiteral("分组头");
    case ReportBandKind::GroupFooter: return QStringLiteral("分组尾");
    case ReportBandKind::Footer: return QStringLiteral("数据尾");
    case ReportBandKind::Summary: return QStringLiteral("报表合计");
    case ReportBandKind::PageFooter: return QStringLiteral("页脚");
    }
    return {};
}

QString ReportBandsNotFitting(const ReportTemplate &report)
{
    const ReportPageSetup &page = report.page;
    // The usable height uses the landscape-aware page height minus the top and bottom margins.
    const double room = page.pageHeightMm() - page.topMm - page.bottomMm;
    const auto everyPage = [](ReportBandKind kind) {
        return kind == ReportBandKind::PageHeader || kind == ReportBandKind::ColumnHeader ||
               kind == ReportBandKind::PageFooter;
    };
    const auto refusal = [&](const ReportBand &band, double needed) {
        // The name is the kind's caption alone, or the caption, a space and the band's name.
        const QString name = band.name.isEmpty() ? ReportBandKindCaption(band.kind)
                                                 : ReportBandKindCaption(band.kind) + u' ' + band.name;
        return QStringLiteral("报表区“%1”在纸张上放不下：纸张 %2 × %3 毫米，除去上下页边距只有 %4 毫米高，"
                              "而这一区连同每页都有的页眉、栏头和页脚需要 %5 毫米。")
            .arg(name)
            .arg(page.pageWidthMm(), 0, 'f', 1)
            .arg(page.pageHeightMm(), 0, 'f', 1)
            .arg(room, 0, 'f', 1)
            .arg(needed, 0, 'f', 1);
    };
    // The tolerance keeps a band that exactly fills the room from being refused because of
    // floating-point rounding in the sums.
    constexpr double kTolerance = 1e-6;
    double fixed = 0;
    // The first pass adds up the bands that repeat on every page. It reports the one at which
    // their total first exceeds the room.
    for (const ReportBand &band : report.bands) {
        if (!everyPage(band.kind))
            continue;
        fixed += band.heightMm;
        if (fixed > room + kTolerance)
            return refusal(band, fixed);
    }
    // The second pass tests each other band alone on top of all the every-page bands. Example: A4
    // portrait with 10 mm margins leaves 277 mm; 30 mm of headers and footers plus a 250 mm data
    // band needs 280 mm, so that band is refused.
    for (const ReportBand &band : report.bands) {
        if (!everyPage(band.kind) && fixed + band.heightMm > room + kTolerance)
            return refusal(band, fixed + band.heightMm);
    }
    return {};
}

QString ReportFieldReference(const QString &source, const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(source, field);
}

ReportObject *ReportTemplate::object(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (ReportBand &band : bands) {
        for (ReportObject &object : band.objects) {
            // The first match across bands in template order wins.
            if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                return &object;
        }
    }
    return nullptr;
}

const ReportObject *ReportTemplate::object(const QString &name) const
{
    // The const overload reuses the mutable search. The search only reads, and the result is
    // handed back as a const pointer.
    return const_cast<ReportTemplate *>(this)->object(name);
}

bool ReportTemplate::hasObject(const QString &name) const
{
    return object(name) != nullptr;
}

bool ReportTemplate::setText(const QString &name, const QString &text)
{
    ReportObject *found = object(name);
    if (found)
        found->text = text;
    // The pointer converts to whether the object was found.
    return found;
}

bool ReportTemplate::setVisible(const QString &name, bool visible)
{
    ReportObject *found = object(name);
    if (found)
        found->visible = visible;
    return found;
}

bool ReportTemplate::setFormat(const QString &name, const QString &format)
{
    ReportObject *found = object(name);
    if (found)
        found->format = format;
    return found;
}

bool ReportTemplate::setField(const QString &name, const QString &source, const QString &field)
{
    // The whole text is replaced by the placeholder; the object's format and other settings are
    // left unchanged.
    return setText(name, ReportFieldReference(source, field));
}

const ReportDeclaredSource *ReportDeclaration::source(const QString &name) const
{
    for (const ReportDeclaredSource &declared : sources) {
        // Returns the first declared source with the name, compared without regard to case.
        if (declared.name.compare(name, Qt::CaseInsensitive) == 0)
            return &declared;
    }
    return nullptr;
}

} // namespace lumora
