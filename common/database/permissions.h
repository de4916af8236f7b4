// The operators' rights: the fixed table of permission columns with their tree captions, and the
// one test every guarded command runs.
#pragma once

#include "messagekind.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumora {

struct PermissionColumn {
    const char *column;      // column of `operator`
    const char16_t *caption; // caption in the rights tree
};

struct PermissionGroup {
    QString caption;
    QList<PermissionColumn> leaves;
};

// The five groups of the rights tree, each with its leaves, in tree order.
const QList<PermissionGroup> &PermissionGroups();
// All permission columns in tree order.
const QStringList &PermissionColumns();
bool IsPermissionColumn(const QString &column);
QString PermissionCaption(const QString &column);

// The one refusal every guarded command shows.
MessageText PermissionRefusal();

// True when the operator's row grants the column. A missing row, or a column that is not a
// permission column, refuses. Database failures throw DbError.
bool OperatorHasPermission(const QString &operatorName, const QString &column);

} // namespace lumora
