#include "serialid.h"

#include "db.h"

namespace lumora {

std::optional<QString> SerialID_Add(const std::optional<QString> &lastCode, int length)
{
    if (!lastCode) {
        if (length < 1 || length > 10)
            return std::nullopt;
        return QStringLiteral("1").rightJustified(length, u'0');
    }
    bool ok = false;
    const int last = lastCode->toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Computed in 64 bits: the last 32-bit number plus one still gets its proposal.
    const QString next = QString::number(qint64(last) + 1);
    const qsizetype zeros = length - next.size();
    if (zeros <= 0)
        return next;
    if (zeros > 9)
        return std::nullopt;
    return QString(zeros, u'0') + next;
}

std::optional<QString> LastInsertedCode(const QString &table, const QString &column)
{
    const QVariant code =
        QueryValue(QStringLiteral("SELECT %1 FROM %2 ORDER BY id DESC LIMIT 1").arg(column, table));
    if (!code.isValid())
        return std::nullopt;
    return code.toString();
}

} // namespace lumora
