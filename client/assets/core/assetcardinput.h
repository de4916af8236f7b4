// What the asset card holds: the text of every field as typed, the dates of its date edits, and
// its batch settings. The card's window fills it; the checks and the save work on it alone.
#pragma once

#include "depreciationmethods.h"
#include "messagekind.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "db.h"

#include <array>

namespace lumora {

// The card's fields, named as its controls are.
enum class AssetCardField {
    None,
    Edtzcbh, Cmbzcmc, Edtggxh, Edtxxpz, Edtgbbm, Edtssfl, Cmbcfdd, Edtsybm, Cmbsyqk, Edtsccj, DTccrq,
    Cmbbgry, Cmbzjfs, DTgzrq, Cmbjldw, Edtzcsl, Edtzcdj, Edtyz, Edtsynx, Cmbzjff, Edtjczl, Edtljzj,
    Edtjz, Cmbzdylb1, Cmbzdylb2, Cmbzdylb3, Cmbzdylb4, Edtzdywb1, Edtzdywb2, Edtzdywb3, Edtzdywb4,
    Edtzdysz1, Edtzdysz2, Edtzdysz3, Edtzdysz4, DTzdyrq1, DTzdyrq2, DTzdyrq3, Edtbz, DTdjrq, Cmbdjr,
    Edtplzj,
};

struct AssetCardInput {
    QString zcbh, zcmc, ggxh, xxpz, gbbm, zcfl, cfdd, sybm, syqk, sccj;
    QDate ccrq; // invalid: left empty
    QString bgry, zjfs;
    QDate gzrq; // invalid: no date picked
    QString jldw;
    QString zcsl = QStringLiteral("1"), dj = QStringLiteral("0"), yz = QStringLiteral("0");
    QString yjsynx = QStringLiteral("1");
    QString zjff = QStringLiteral("不计提折旧");
    QString jczl = QStringLiteral("0"), ljzj = QStringLiteral("0"), jz = QStringLiteral("0");
    std::array<QString, 4> zdylb, zdywb;
    std::array<QString, 4> zdysz = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                    QStringLiteral("0")};
    std::array<QDate, 3> zdyrq; // invalid: left empty
    QString bz;
    QDate djrq;
    QString djr;
    bool batch = false; // "批量增加"
    QString batchCount; // Edtplzj
};

// A refusal: the message box and the field that gets the focus.
struct AssetCardRefusal {
    MessageText message;
    AssetCardField focus = AssetCardField::None;
};

// The captions of the fifteen custom columns ("zdylb1" .. "zdyrq3"), from `zdsz` over the
// factory captions; rows naming other columns are ignored.
QHash<QString, QString> LoadCustomCaptions(const QSqlDatabase &db = Db::database());
const QHash<QString, QString> &FactoryCustomCaptions();

// The operator a cleared card shows as registrar: the first of the list (lowest `id`).
QString FirstOperator(const QSqlDatabase &db = Db::database());

// The names the custodian list offers, in the order they were entered.
QStringList CustodianNames(const QSqlDatabase &db = Db::database());

// The card after an add (or a declined batch add): fields emptied, defaults set, registered
// today by registrar. The caller proposes the next number when "自动" is checked.
AssetCardInput ClearedAssetCard(const QDate &today, const QString &registrar);

} // namespace lumora
