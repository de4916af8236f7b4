/*
 * Defines the combined search's criteria, one entry per form control with its column, kind and
 * caption. Turns the form's input into one SQL condition. makeCriteria builds the full list once,
 * in page order. ArchiveSearchCriteria derives a shorter list from it, and FindCombinedCriterion
 * looks entries up by control name. CombinedSearchCondition feeds each searched criterion into a
 * SearchCriteria built over every searchable column. It returns the first invalid number as a
 * refusal naming the control to focus; date ranges and the expiry flag add conditions only when
 * present or set.
 */
#include "combinedsearch.h"

#include "fieldchecks.h"

namespace lumora {

namespace {

using K = CombinedCriterionKind;

QList<CombinedCriterion> makeCriteria()
{
    QList<CombinedCriterion> list;
    // A text criterion has a single control; its value and second controls stay empty.
    const auto text = [&list](const char *control, const char *column, const char *caption,
                              bool custom = false) {
        list.append({QString::fromLatin1(control),
                     {},
                     {},
                     QString::fromLatin1(column),
                     K::Text,
                     QString::fromUtf8(caption),
                     custom});
    };
    // Pairs an operator control "Cmbtj_" + name with a value control "Edtvalue_" + name; "synx",
    // for example, gives Cmbtj_synx and Edtvalue_synx over the column yjsynx.
    const auto number = [&list](const QString &name, const char *column, K kind, const char *caption,
                                bool custom = false) {
        list.append({QStringLiteral("Cmbtj_") + name,
                     QStringLiteral("Edtvalue_") + name,
                     {},
                     QString::fromLatin1(column),
                     kind,
                     QString::fromUtf8(caption),
                     custom});
    };
    // A range supplies its check control, then its from and to controls.
    const auto range = [&list](const QString &check, const QString &from, const QString &to,
                               const char *column, const char *caption, bool custom = false) {
        list.append(
            {check, from, to, QString::fromLatin1(column), K::DateRange, QString::fromUtf8(caption), custom});
    };
    // Captions for the numbered custom items index this array from 0, so the loops below run from
    // 1 and subtract one.
    const char *ordinals[] = {"一", "二", "三", "四"};

    text("Edtzcbh", "zcbh", "资产编号");
    text("Cmbzcmc", "zcmc", "资产名称");
    text("Edtggxh", "ggxh", "规格型号");
    text("Edtxxpz", "xxpz", "详细配置");
    text("Edtgbbm", "gbbm", "国标编码");
    text("Edtsccj", "sccj", "生产厂家");
    text("Edtzcfl", "zcfl", "资产分类");
    text("Cmbcfdd", "cfdd", "存放地点");
    text("Edtsybm", "sybm", "使用部门");
    text("Cmbbgry", "bgry", "保管人员");
    text("Cmbzjff", "zjff", "折旧方法");
    text("Cmbsyqk", "syqk", "使用情况");
    text("Cmbzjfs", "zjfs", "增加方式");
    text("Cmbjldw", "jldw", "计量单位");
    number(QStringLiteral("zcsl"), "zcsl", K::Integer, "资产数量");
    number(QStringLiteral("dj"), "dj", K::Money, "资产单价");
    number(QStringLiteral("yz"), "yz", K::Money, "原    值");
    number(QStringLiteral("synx"), "yjsynx", K::Integer, "使用年限");
    number(QStringLiteral("jczl"), "jczl", K::Money, "净残值率");
    number(QStringLiteral("ljzj"), "ljzj", K::Money, "累计折旧");
    number(QStringLiteral("jz"), "jz", K::Money, "净    值");
    text("Cmbdjr", "djr", "登 记 人");
    text("Edtbz", "bz", "备    注");
    // The custom-page entries are marked true so that ArchiveSearchCriteria drops them.
    for (int i = 1; i <= 4; ++i) {
        list.append({QStringLiteral("Cmblbx%1").arg(i),
                     {},
                     {},
                     QStringLiteral("zdylb%1").arg(i),
                     K::Text,
                     QStringLiteral("列表项") + QString::fromUtf8(ordinals[i - 1]),
                     true});
    }
    for (int i = 1; i <= 4; ++i) {
        list.append({QStringLiteral("Edtwbx%1").arg(i),
                     {},
                     {},
                     QStringLiteral("zdywb%1").arg(i),
                     K::Text,
                     QStringLiteral("文本项") + QString::fromUtf8(ordinals[i - 1]),
                     true});
    }
    for (int i = 1; i <= 4; ++i) {
        list.append({QStringLiteral("Cmbtj_szx%1").arg(i),
                     QStringLiteral("Edtvalue_szx%1").arg(i),
                     {},
                     QStringLiteral("zdysz%1").arg(i),
                     K::Money,
                     QStringLiteral("数字项") + QString::fromUtf8(ordinals[i - 1]),
                     true});
    }
    range(QStringLiteral("Check_gzrq"), QStringLiteral("DTP1_gzrq"), QStringLiteral("DTP2_gzrq"), "gzrq",
          "购置日期");
    range(QStringLiteral("Check_ccrq"), QStringLiteral("DTP1_ccrq"), QStringLiteral("DTP2_ccrq"), "ccrq",
          "出厂日期");
    range(QStringLiteral("Check_djrq"), QStringLiteral("DTP1_djrq"), QStringLiteral("DTP2_djrq"), "djrq",
          "登记日期");
    for (int i = 1; i <= 3; ++i) {
        list.append({QStringLiteral("Check_rqx%1").arg(i), QStringLiteral("DT1_rqx%1").arg(i),
                     QStringLiteral("DT2_rqx%1").arg(i), QStringLiteral("zdyrq%1").arg(i), K::DateRange,
                     QStringLiteral("日期项") + QString::fromUtf8(ordinals[i - 1]), true});
    }
    // The expiry entry has no column, so searchedColumns leaves it out; it contributes
    // ExpiredAssetsCondition instead of a column test.
    list.append(
        {QStringLiteral("Check_DaoQi"), {}, {}, {}, K::Expiry, QStringLiteral("包括已到期的资产"), false});
    return list;
}

// Every column any criterion can search, with column-less entries skipped; CombinedSearchCondition
// hands this list to SearchCriteria.
QStringList searchedColumns()
{
    QStringList columns;
    for (const CombinedCriterion &criterion : CombinedSearchCriteria()) {
        if (!criterion.column.isEmpty())
            columns << criterion.column;
    }
    return columns;
}

} // namespace

const QList<CombinedCriterion> &CombinedSearchCriteria()
{
    static const QList<CombinedCriterion> criteria = makeCriteria();
    return criteria;
}

const QList<CombinedCriterion> &ArchiveSearchCriteria()
{
    // Built once from the full list, without custom entries and without expiry; only the jczl
    // entry's money check changes, to Invalid.
    static const QList<CombinedCriterion> criteria = [] {
        QList<CombinedCriterion> list;
        for (const CombinedCriterion &criterion : CombinedSearchCriteria()) {
            if (criterion.customPage || criterion.kind == CombinedCriterionKind::Expiry)
                continue;
            list << criterion;
            if (criterion.column == u"jczl")
                list.last().moneyCheck = MoneyCheckText::Invalid;
        }
        return list;
    }();
    return criteria;
}

// Searches the full list only, so even for jczl it returns that list's entry, with its money
// check. The pointer refers into a static list; an unknown control gives nullptr.
const CombinedCriterion *FindCombinedCriterion(const QString &control)
{
    for (const CombinedCriterion &criterion : CombinedSearchCriteria()) {
        if (criterion.control == control)
            return &criterion;
    }
    return nullptr;
}

const QStringList &CombinedSearchOperators()
{
    // The empty first choice means no condition on that number.
    static const QStringList operators = {"", "=", ">", "<", ">=", "<="};
    return operators;
}

QString CombinedSearchValueDefault(CombinedCriterionKind kind)
{
    // An empty value field stands for "1" on an Integer criterion and "0" on a Money one.
    return kind == CombinedCriterionKind::Integer ? QStringLiteral("1") : QStringLiteral("0");
}

SqlCondition ExpiredAssetsCondition()
{
    // The database server's date, so every workstation finds the same assets whatever its own
    // clock says (the expired-assets print counts by it too): expired by whole years, in an
    // earlier month of the final year, or on an earlier day of the final month.
    return {QStringLiteral("( year(gzrq)+yjsynx<year(curdate()) or "
                           "( year(gzrq)+yjsynx=year(curdate()) and month(gzrq)<month(curdate()) ) or "
                           "( year(gzrq)+yjsynx=year(curdate()) and month(gzrq)=month(curdate()) and "
                           "day(gzrq)<day(curdate()) ) )"),
            {}};
}

std::variant<SqlCondition, CombinedSearchRefusal>
CombinedSearchCondition(const CombinedSearchInput &input, const QList<CombinedCriterion> &searched)
{
    // Built on the first call and always from the full criteria, even when searched is the archive
    // list.
    static const QStringList columns = searchedColumns();
    SearchCriteria criteria(columns, input.match);
    for (const CombinedCriterion &criterion : searched) {
        switch (criterion.kind) {
        case K::Text:
            // A control absent from texts yields an empty QString through QHash::value.
            criteria.text(criterion.column, input.texts.value(criterion.control));
            break;
        case K::Integer:
        case K::Money: {
            const CombinedNumberEntry entry = input.numbers.value(criterion.control);
            // With no operator chosen, the number is not searched, whatever its value field holds.
            if (entry.op.trimmed().isEmpty())
                break;
            // The value is taken as leaving its field would leave it: Enter searches first.
            QString value = entry.value.trimmed();
            if (value.isEmpty())
                value = CombinedSearchValueDefault(criterion.kind);
            const bool money = criterion.kind == K::Money;
            // The currency check runs for integers too, but its refusal is acted on only for
            // Money; every value must then pass IsNumberText.
            const ExitCheckOutcome checked = CurrencyCheckOnExit(value, criterion.moneyCheck);
            if (money && checked.refused())
                return CombinedSearchRefusal{*checked.refusal, criterion.valueControl};
            if (!SearchCriteria::IsNumberText(value)) {
                // Money checked as NotCurrency gets the not-currency text; every other failure
                // gets the general invalid-data text.
                const bool notCurrency = money && criterion.moneyCheck == MoneyCheckText::NotCurrency;
                const MessageText refusal{QStringLiteral("提示"),
                                          notCurrency ? QStringLiteral("输入的不是货币型数据！请检查。")
                                                      : QStringLiteral("输入的数据不合法！请检查。"),
                                          MessageIcon::Critical};
                return CombinedSearchRefusal{refusal, criterion.valueControl};
            }
            criteria.number(criterion.column, entry.op, value);
            break;
        }
        case K::DateRange:
            // A range is applied only when the input carries an entry under its check control.
            if (const auto range = input.ranges.constFind(criterion.control); range != input.ranges.cend())
                criteria.dateRange(criterion.column, range->from, range->to);
            break;
        case K::Expiry:
            // Added as a fixed condition only when expiredOnly is set.
            if (input.expiredOnly)
                criteria.fixed(ExpiredAssetsCondition());
            break;
        }
    }
    // Reached only when no number was refused; the condition covers everything collected above.
    return criteria.condition();
}

} // namespace lumora
