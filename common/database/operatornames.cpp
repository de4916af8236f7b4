/*
 * Collects every operator's czy value in id order; an empty table gives an empty list.
 */
#include "operatornames.h"

#include "db.h"

namespace lumora {

QStringList OperatorNames()
{
    SqlQuery query(QStringLiteral("select czy from operator order by id"));
    query.exec();
    QStringList names;
    while (query.next())
        names.append(query.text(0));
    return names;
}

} // namespace lumora
