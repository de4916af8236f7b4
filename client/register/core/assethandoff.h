// What the register hands to the card, split, movement and batch windows: the current asset's
// fields as the text the dialogs show, and the texts of the questions and refusals on the way.
#pragma once

#include "messagekind.h"
#include "registerview.h"
#include "assetrequests.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

namespace lumora::AssetHandOff {

// A register value as a dialog shows it: money in its shortest form (12.5, 0.0001), whole
// numbers in decimal, text as stored.
QString FieldText(const QVariant &value);
AssetFieldTexts FieldTexts(const RegisterRow &row, const QStringList &fields);

// Copy-add: every field of the card from the row, but the registration date is today and the
// registrant the operator.
AssetFieldTexts CopyAddPrefill(const RegisterRow &row, const QDate &today, const QString &operatorName);

// The fields the split dialog and the single-asset movement dialogs show.
QStringList SplitFields();
QStringList MovementFields(MovementKind kind);

// The register's own messages of the hand-off, in the order the commands meet them.
MessageText SplitQuantityTooSmall();
// The current asset is lent out: it cannot be disposed of.
MessageText CurrentAssetLent(const QString &zcbh, const QString &zcmc);
// A selected asset is lent out (batch disposal).
MessageText SelectedAssetLent(const QString &zcbh, const QString &zcmc);
// "确实要批量借出表格中选中的这些资产吗？  (共计：3条)" and the same for disposal and transfer.
QString BatchQuestion(MovementKind kind, int count);
QString BatchEditQuestion(int count);

// How many photos the asset has. Throws DbError.
int PhotoCount(const QString &zcbh);

} // namespace lumora::AssetHandOff
