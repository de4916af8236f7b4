// The typed requests by which one part of the client opens a window that another part provides
// (see CommandTable::provide and CommandTable::open). Each request is a plain struct with the
// `Result` its window gives back; the provider is registered by the subsystem that owns the
// window.
#pragma once

#include "accessorylist.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lumora {

// The fields of the register's current asset that the attached-equipment entry dialog shows.
struct CurrentAsset {
    QString zcbh;
    QString zcmc;
    QString ggxh;
    QString gzrq;
    QString sybm;
    QString bgry;
};

// The entry dialog of an attached asset, from the attached-assets panel. Result: the id of the
// row it saved last (0: none); the panel reads its list again and makes that row current.
struct AccessoryEntryRequest {
    using Result = qint64;
    int AccessoryAddMode = 1;  // 1: a new attached asset, 0: edit the current one
    int AccessoryCopyMode = 0; // 1: prefilled from the current attached asset
    CurrentAsset asset;
    std::optional<AccessoryRow> row; // copy-add with a current row, and edit
    QDate copiedDate;                // copy-add: the row's date read as a date
};

// The column visibility dialog of one grid layout key (`fieldshow.table_name`). Result: whether
// the layout was changed, so the grid applies it again.
struct FieldViewSetRequest {
    using Result = bool;
    QString tableName;
};

// The department picker, for every field that takes a department. Result: the chosen
// department's path ("A/B/C"), or nullopt when the operator left without choosing.
struct DepartmentPickRequest {
    using Result = std::optional<QString>;
};

} // namespace lumora
