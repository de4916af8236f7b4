// The archive of disposed assets' cards (`qlzcinfo`): what its window lists, in archiving order,
// the whole archive or the cards of one asset number, and the messages of its commands.
#pragma once

#include "messagekind.h"
#include "sqlcondition.h"

#include <QString>

namespace lumora {

class DisposalArchive {
public:
    // The 41 card columns and `id`, without WHERE.
    static QString Select();
    static QString Order() { return QStringLiteral(" ORDER BY id"); }
    // The cards of one asset number; an empty number: the whole archive.
    static SqlCondition OfNumber(const QString &zcbh);

    static MessageText ExportEmptyMessage();
    static MessageText PhotosEmptyListMessage();
    static MessageText NoPhotosMessage();
};

} // namespace lumora
