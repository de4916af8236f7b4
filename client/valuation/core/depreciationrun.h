// The depreciation of one month over the whole register, kept per workstation in zc_zj (one row
// per asset, keyed by the workstation and the asset's id): the computation replaces this
// workstation's rows, the window lists them with their assets, the save writes the listed rows'
// figures into the register, and the prints read them. Another workstation's computation or
// window never touches these rows.
#pragma once

#include "db.h"
#include "depreciation.h"
#include "messagekind.h"
#include "sqlcondition.h"

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace lumora {

// A statement with its bound values.
struct BoundStatement {
    QString sql;
    QVariantList values;
};

struct ExcludedAsset {
    QString zcbh;
    DepreciationExclusion reason = DepreciationExclusion::None;
};

struct DepreciationRunOutcome {
    int computed = 0;              // rows written for this workstation
    QList<ExcludedAsset> excluded; // left out: their stored figures stay
};

namespace DepreciationRun {

// "select count(*) from zcinfo"; 0: "没有资产记录，不能进行计提折旧！".
int AssetCount(const QSqlDatabase &db = Db::database());
MessageText NoAssetsMessage();

// The first day of the month typed into the window, after the year and month corrections.
QDate ChosenMonth(const QString &year, const QString &month, const QDate &today);

// Reads every depreciable asset once and replaces this workstation's rows of zc_zj by their
// figures for chosenMonth, even when none result. Run it inside one transaction (the window's
// RunInTransaction). Throws DbError.
DepreciationRunOutcome Compute(const QString &workstation, const QDate &chosenMonth,
                               const QSqlDatabase &db = Db::database());

// The assets left out, by number and why; none: no message.
std::optional<MessageText> ExcludedAssetsMessage(const QList<ExcludedAsset> &excluded);

// Empties this workstation's rows (the window's opening). Run it inside one transaction.
// Throws DbError.
void ClearOwnRows(const QString &workstation, const QSqlDatabase &db = Db::database());
// This workstation's rows (the search's precondition). Throws DbError.
int OwnRowCount(const QString &workstation, const QSqlDatabase &db = Db::database());

// "请先进行资产的计提折旧！"
MessageText NoResultMessage();

// The window's list: this workstation's rows with their depreciable assets, in register order,
// under the search's condition (empty: all of them). Its `id` is the asset's.
BoundStatement ListStatement(const QString &workstation, const SqlCondition &search = {});
// The footer's count and sums over the same rows.
struct FooterFigures {
    qint64 count = 0;
    Money yz, byzj, ljzj, jz, cz;
    qint64 zcsl = 0;
};
// Reads them. Throws DbError.
FooterFigures ReadFooter(const QString &workstation, const SqlCondition &search = {},
                         const QSqlDatabase &db = Db::database());

// Permission column of the save.
inline constexpr const char *kSavePermission = "zcgl_zczj_save";
MessageText EmptyGridMessage(); // "表格里没有要保存的资产计提折旧数据！"
MessageText SaveQuestion(); // "保存之后，将会覆盖资产原有累计折旧、净值等数据！确定吗？"
// "2019年3月的折旧数据保存成功！" for the month computed.
QString SavedMessage(const QDate &computedMonth);

// Writes ljzj and jz of exactly the rows ListStatement lists into zcinfo, in one statement.
// Run it inside one transaction. Returns the assets whose figures changed. Throws DbError.
int Save(const QString &workstation, const SqlCondition &search = {},
         const QSqlDatabase &db = Db::database());

// The prints' statements over this workstation's whole result.
enum class DepreciationGroup { Category, Department };
BoundStatement PrintListStatement(const QString &workstation);
BoundStatement PrintDetailStatement(const QString &workstation, DepreciationGroup group);
BoundStatement PrintTotalsStatement(const QString &workstation, DepreciationGroup group);

} // namespace DepreciationRun

} // namespace lumora
