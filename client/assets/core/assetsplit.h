// Taking part of an asset's quantity off into new assets: one new asset of k units (single), or
// N new assets of one unit each under consecutive numbers (batch). The checks before the
// question are plain; the split itself runs inside the caller's RunInTransaction, re-reads the
// asset locked by id and checks its quantity again there, claims the new numbers through the
// numbering guard, and writes the new rows and the lowered source row or nothing. A refusal
// inside the transaction throws CheckFailed (NumberTaken for a number) and is kept in refusal().
#pragma once

#include "assetrepository.h"
#include "db.h"
#include "fieldchecks.h"
#include "messagekind.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace lumora {

enum class AssetSplitField {
    None,
    Edtcfsl,
    Edtnewzcbh,
    Edtcfsl_pl,
    Edtnewzcbh_pl,
    Edtnewsybm,
    Edtnewcfdd,
    Edtnewbgry
};

struct AssetSplitInput {
    qint64 sourceId = 0;
    bool batch = false;
    QString zcsl;   // the quantity the dialog shows for the source asset
    QString count;  // k (single) or N (batch), as typed
    QString number; // the new number, or the batch's first
    QString sybm;
    QString cfdd;
    QString bgry;
    QString bz;
};

struct AssetSplitRefusal {
    MessageText message;
    AssetSplitField focus = AssetSplitField::None;
};

// The checks before the question, in their order; nullopt when all pass.
std::optional<AssetSplitRefusal> CheckAssetSplit(const AssetSplitInput &input);

// Leaving a quantity field: empty or "0" becomes defaultText ("1" for k, the quantity minus 1
// for N); then anything that is not a 32-bit integer is refused.
ExitCheckOutcome SplitCountOnExit(const QString &text, const QString &defaultText);

class AssetSplit {
public:
    explicit AssetSplit(QSqlDatabase db = Db::database());

    struct Done {
        QList<qint64> newIds;     // in the order inserted
        bool depreciated = false; // the source carries accumulated depreciation
    };
    // Inside the caller's transaction. New rows are registered on today by registrar.
    Done split(const AssetSplitInput &input, const QDate &today, const QString &registrar);

    const std::optional<AssetSplitRefusal> &refusal() const { return m_refusal; }
    // The number refused as taken (the field keeps it).
    const QString &clashingNumber() const { return m_clashingNumber; }

    static MessageText Question(const AssetSplitInput &input);
    static MessageText DuplicateMessage();
    static MessageText BatchDuplicateMessage(const QString &number);
    static MessageText DepreciationNotice();
    static MessageText DoneMessage(bool batch);

private:
    QSqlDatabase m_db;
    AssetRepository m_repository;
    std::optional<AssetSplitRefusal> m_refusal;
    QString m_clashingNumber;
};

} // namespace lumora
