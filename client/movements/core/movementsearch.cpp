/*
 * Builds the WHERE condition of the movement search dialogs from a fixed form per list and what
 * the operator filled in. Each form names its text columns, an optional number column and its date
 * columns. BuildMovementSearch hands all of them to SearchCriteria, then adds one text criterion
 * per box, at most one number criterion and one range per ticked date box. The typed number is
 * checked first: as money on the repair form, as a digit-only count elsewhere. A bad number
 * returns an empty condition together with a refusal. The forms are function-local statics, built
 * once and returned by reference.
 */
#include "movementsearch.h"

#include "money.h"

namespace lumora {

const MovementSearchForm &LendSearchForm()
{
    // The order of the text columns is the order of the dialog's boxes: input.texts[i] is matched
    // against textColumns[i].
    static const MovementSearchForm form{{"zc_jc.zcbh", "zcinfo.zcmc", "zcinfo.ggxh", "zcinfo.sybm",
                                          "zcinfo.syqk", "zc_jc.jcr", "zc_jc.jybm", "zc_jc.jyr", "zc_jc.pzr",
                                          "zc_jc.bz"},
                                         "zc_jc.jysl",
                                         {"zc_jc.jcrq", "zc_jc.nhrq"}};
    return form;
}

const MovementSearchForm &ReturnSearchForm()
{
    static const MovementSearchForm form{{"zc_gh.zcbh", "zcinfo.zcmc", "zcinfo.ggxh", "zcinfo.sybm",
                                          "zcinfo.syqk", "zc_gh.jybm", "zc_gh.jcr", "zc_gh.jyr",
                                          "zc_gh.jcpzr", "zc_gh.zxr", "zc_gh.zxpzr", "zc_gh.bz"},
                                         "zc_gh.jysl",
                                         {"zc_gh.jcrq", "zc_gh.nhrq", "zc_gh.ghrq"}};
    return form;
}

const MovementSearchForm &RepairSearchForm()
{
    // The trailing true sets numberIsMoney, so wxfy goes through Money::parse and not
    // IsWholeNumber.
    static const MovementSearchForm form{{"zc_wx.zcbh", "zcinfo.zcmc", "zcinfo.ggxh", "zcinfo.sybm",
                                          "zcinfo.syqk", "zc_wx.xlyy", "zc_wx.wxqk", "zc_wx.pjsm",
                                          "zc_wx.pzr", "zc_wx.bz"},
                                         "zc_wx.wxfy",
                                         {"zc_wx.xlrq"},
                                         true};
    return form;
}

const MovementSearchForm &TransferSearchForm()
{
    // With an empty quantityColumn and numberIsMoney false, neither number branch runs, so an
    // operator chosen here adds nothing.
    static const MovementSearchForm form{{"zc_db.zcbh", "zcinfo.zcmc", "zcinfo.ggxh", "zcinfo.syqk", "zc_db.dcbm",
                                          "zc_db.drbm", "zc_db.ycfdd", "zc_db.xcfdd", "zc_db.ybgry",
                                          "zc_db.xbgry", "zc_db.dbr", "zc_db.pzr", "zc_db.bz"},
                                         {},
                                         {"zc_db.dbrq"}};
    return form;
}

QStringList QuantityOperatorItems()
{
    // The empty item comes first so the drop-down starts with no operator, which
    // BuildMovementSearch reads as no number criterion.
    return QStringList{QString()} + QStringList{"=", "<>", ">", "<", ">=", "<="};
}

namespace {

bool IsWholeNumber(const QString &text)
{
    // At most nine ASCII digits, so the largest accepted value, 999999999, fits a 32-bit int; "",
    // "-3" and "1.5" are refused.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

MovementSearchResult BuildMovementSearch(const MovementSearchForm &form, const MovementSearchInput &input)
{
    QStringList columns = form.textColumns;
    if (!form.quantityColumn.isEmpty())
        columns << form.quantityColumn;
    columns << form.dateColumns;
    // Every column a criterion may name is passed up front, text columns first, then the number
    // column, then the dates.
    SearchCriteria criteria(columns, input.match);
    for (int i = 0; i < form.textColumns.size(); ++i)
        criteria.text(form.textColumns[i], input.texts.value(i));
    // The money check comes first, so on the repair form the count rule never applies.
    if (!input.quantityOperator.isEmpty() && form.numberIsMoney) {
        const QString typed = input.quantity.trimmed();
        // An operator outside NumberOperators is refused as well as an empty amount, so only an
        // operator from the fixed list reaches the statement.
        if (typed.isEmpty() || !SearchCriteria::NumberOperators().contains(input.quantityOperator))
            return {{}, MessageText{QStringLiteral("提示"), QStringLiteral("请输入维修费用！")}};
        const std::optional<Money> cost = Money::parse(typed);
        if (!cost)
            return {{},
                    MessageText{QStringLiteral("提示"), QStringLiteral("输入的不是货币型数据！请检查。"),
                                MessageIcon::Critical}};
        // The amount goes in as Money's SQL text, not as the text that was typed.
        criteria.number(form.quantityColumn, input.quantityOperator, cost->toSqlText());
    } else if (!input.quantityOperator.isEmpty() && !form.quantityColumn.isEmpty()) {
        const QString quantity = input.quantity.trimmed();
        // The quantity is a count: a whole number, never text pasted into the statement.
        if (!IsWholeNumber(quantity) || !SearchCriteria::NumberOperators().contains(input.quantityOperator))
            return {{}, MessageText{QStringLiteral("提示"), QStringLiteral("请输入借用数量！")}};
        criteria.number(form.quantityColumn, input.quantityOperator, quantity);
    }
    for (int i = 0; i < form.dateColumns.size(); ++i) {
        // value(i) is nullopt both for an unticked box and for a missing entry, and either adds no
        // range.
        if (const auto range = input.dates.value(i))
            criteria.dateRange(form.dateColumns[i], range->first, range->second);
    }
    return {criteria.condition(), std::nullopt};
}

} // namespace lumora
