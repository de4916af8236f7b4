/*
 * Recomputes the card's yz and jz from the typed texts, starting from the shown values so that a
 * field the change does not reach keeps its text. ValuesAfterQuantityOrPrice sets yz from zcsl and
 * dj, then jz from that new yz through netValue. ValuesAfterDepreciation recomputes jz alone from
 * the shown yz. A blank input gives "0". A text that does not parse, or a result that GrossValue
 * or NetValue rejects, keeps the shown text.
 */
#include "assetcardvalues.h"

#include "assetcardcheck.h"
#include "money.h"

#include <optional>

namespace lumora {

namespace {

const QString kZero = QStringLiteral("0");

// jz from the shown yz and the typed ljzj; nullopt keeps the shown one.
std::optional<QString> netValue(const QString &yz, const QString &ljzj)
{
    // A blank yz or ljzj gives "0", not nullopt, so clearing either field clears jz too.
    if (yz.trimmed().isEmpty() || ljzj.trimmed().isEmpty())
        return kZero;
    const std::optional<Money> gross = Money::parse(yz);
    const std::optional<Money> depreciation = Money::parse(ljzj);
    if (!gross || !depreciation)
        return std::nullopt;
    const std::optional<Money> net = NetValue(*gross, *depreciation);
    return net ? std::optional<QString>(net->toDisplayText()) : std::nullopt;
}

} // namespace

AssetCardValues ValuesAfterQuantityOrPrice(const QString &zcsl, const QString &dj, const QString &ljzj,
                                           const AssetCardValues &shown)
{
    AssetCardValues values = shown;
    if (zcsl.trimmed().isEmpty() || dj.trimmed().isEmpty()) {
        values.yz = kZero;
    } else {
        bool ok = false;
        const qint64 quantity = zcsl.trimmed().toLongLong(&ok);
        const std::optional<Money> price = Money::parse(dj);
        // An unparsed zcsl or dj returns shown untouched, so jz stays too, even if ljzj changed.
        if (!ok || !price)
            return shown;
        const std::optional<Money> gross = GrossValue(quantity, *price);
        if (!gross)
            return shown;
        values.yz = gross->toDisplayText();
    }
    // Reads the freshly set values.yz, so a blank zcsl makes yz "0" and then jz "0" through the
    // blank rule.
    if (const std::optional<QString> net = netValue(values.yz, ljzj))
        values.jz = *net;
    return values;
}

AssetCardValues ValuesAfterDepreciation(const QString &ljzj, const AssetCardValues &shown)
{
    AssetCardValues values = shown;
    if (const std::optional<QString> net = netValue(shown.yz, ljzj))
        values.jz = *net;
    return values;
}

} // namespace lumora
