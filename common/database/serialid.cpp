#include "serialid.h"

#include "db.h"
#include "wholenumber.h"

#include <limits>

namespace lumora {

std::optional<QString> SerialID_Add(const std::optional<QString> &lastCode, int length)
{
    if (!lastCode) {
        if (length < 1 || length > 10)
            return std::nullopt;
        return QStringLiteral("1").rightJustified(length, u'0');
    }
    // Read strictly: a code with blanks around it is not a number here, though QString::toInt
    // would skip them, and the proposal would then follow a code nobody typed that way.
    const std::optional<qint64> last = ParseWholeNumber(*lastCode);
    if (!last || *last < std::numeric_limits<qint32>::min() || *last > std::numeric_limits<qint32>::max())
        return std::nullopt;
    // Computed in 64 bits: the last 32-bit number plus one still gets its proposal.
    const QString next = QString::number(*last + 1);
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
