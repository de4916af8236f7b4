// The typed requests of the asset register: the current asset and the baskets handed to the
// card, the movement windows, the split, the photos, the batch edit and the combined search.
// Opened through the command table like every other request (windowrequests.h).
#pragma once

#include "accessorylist.h"
#include "sqlcondition.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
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

// The steps of an edit dialog through the list behind it.
enum class RecordStep { First, Prior, Next, Last };

// The entry dialog of an attached asset, from the attached-assets panel. Result: the id of the
// row it saved last (0: none); the panel reads its list again and makes that row current.
struct AccessoryEntryRequest {
    using Result = qint64;
    int AccessoryAddMode = 1;  // 1: a new attached asset, 0: edit the current one
    int AccessoryCopyMode = 0; // 1: prefilled from the current attached asset
    CurrentAsset asset;
    std::optional<AccessoryRow> row; // copy-add with a current row, and edit
    QDate copiedDate;                // copy-add: the row's date read as a date
    // Edit: moves the panel's current row and returns it; nullopt when the step runs past the
    // first or last row (the current row stays). Unset: there is no list to move through.
    std::function<std::optional<AccessoryRow>(RecordStep)> move;
    // After each save: the panel shows the row, current, while the dialog stays open.
    std::function<void(qint64 id)> saved;
};

// Fields of the register's current asset handed to a window, by `zcinfo` field name, as the text
// its controls show: text as stored, whole numbers in decimal, money in its shortest form (12.5).
using AssetFieldTexts = QHash<QString, QString>;

// The asset card. AssetAddMode 1 with AssetCopyMode 0: a new asset with the card's own defaults;
// 1 with 1: copy-add, showing `prefill` (empty when the list was empty); 0: edits `assetId`.
struct AssetCardRequest {
    using Result = void;
    int AssetAddMode = 1;
    int AssetCopyMode = 0;
    qint64 assetId = 0;
    AssetFieldTexts prefill; // copy-add: the card's fields, `djrq` today and `djr` the operator
};

// The split of one asset whose quantity is more than 1; Edtcfsl is the quantity split off first.
struct AssetSplitRequest {
    using Result = void;
    qint64 assetId = 0;
    AssetFieldTexts prefill;
    QString Edtcfsl = QStringLiteral("1");
};

// The photos of one asset; from the register they are only looked at.
struct AssetPhotosRequest {
    using Result = void;
    QString zcbh;
    bool readOnly = true;
};

// The batch edit of the selected assets, in the order they were selected (two or more);
// the count it shows is ids.size(). The window clears the register's selection itself.
struct AssetBatchEditRequest {
    using Result = void;
    QList<qint64> ids;
};

// The combined asset search. Result: the condition the register is to list (nullopt: cancelled).
struct CombinedSearchRequest {
    using Result = std::optional<SqlCondition>;
};

// The movements that start from the register's current asset.
enum class MovementKind { Disposal, Lend, Transfer, Repair };

// A new disposal, lend, transfer or repair of one asset, its dialog prefilled from the asset.
struct SingleMovementRequest {
    using Result = void;
    MovementKind kind = MovementKind::Lend;
    qint64 assetId = 0;
    AssetFieldTexts prefill;
};

// The batch disposal, lend or transfer window over the basket the register just filled in the
// scratch database (tempzcql, tempzcjc, tempzcdb; one row per selected asset, in selection order).
struct BatchBasketRequest {
    using Result = void;
    MovementKind kind = MovementKind::Lend;
    int rows = 0;
};

// The return window; from the register it looks the lent asset up itself.
struct ReturnRequest {
    using Result = void;
    int ReturnFromLendRecords = 0;
};

} // namespace lumora
