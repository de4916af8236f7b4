/*
 * Builds the depreciation search's fixed criteria table and turns the dialog's filled-in fields
 * into one condition. The table is a function-local static, so the pointers
 * FindDepreciationCriterion returns into it stay valid for the whole run.
 * DepreciationSearchCondition walks the table in order. It hands text fields, chosen number
 * operators and the ticked date range to a SearchCriteria builder. It stops at the first number
 * field that has an operator but no usable value, and returns a refusal naming the field to
 * refocus instead of a condition.
 */
#include "depreciationsearch.h"

namespace lumora {

namespace {

using K = DepreciationCriterionKind;

// A text criterion has no value field and no empty-value message; its money check keeps the member
// default NotCurrency, which text criteria never read.
DepreciationCriterion TextCriterion(const char *control, const char *column, const char *caption)
{
    return {QString::fromUtf8(control), {}, QString::fromUtf8(column), K::Text,
            QString::fromUtf8(caption), {}};
}

// A number criterion pairs its operator list (list, stored as control) with its value field; check
// matters only for Money kinds, and only the 净残值率% criterion passes Invalid.
DepreciationCriterion NumberCriterion(const char *list, const char *value, const char *column, K kind,
                                      const char *caption, const char *emptyText,
                                      MoneyCheckText check = MoneyCheckText::NotCurrency)
{
    return {QString::fromUtf8(list),
            QString::fromUtf8(value),
            QString::fromUtf8(column),
            kind,
            QString::fromUtf8(caption),
            QString::fromUtf8(emptyText),
            check};
}

QStringList SearchedColumns()
{
    QStringList columns;
    for (const DepreciationCriterion &criterion : DepreciationSearchCriteria())
        columns << criterion.column;
    return columns;
}

} // namespace

const QList<DepreciationCriterion> &DepreciationSearchCriteria()
{
    // The order here is the order the condition's pieces are joined; the date range entry is
    // written out directly because it has neither a value field nor an empty-value message.
    static const QList<DepreciationCriterion> criteria{
        TextCriterion("Edtzcbh", "zcinfo.zcbh", "资产编号"),
        TextCriterion("Cmbzcmc", "zcinfo.zcmc", "资产名称"),
        TextCriterion("Edtggxh", "zcinfo.ggxh", "规格型号"),
        TextCriterion("Cmbzjff", "zcinfo.zjff", "折旧方法"),
        TextCriterion("Cmbzjfs", "zcinfo.zjfs", "增加方式"),
        TextCriterion("Cmbsyqk", "zcinfo.syqk", "使用情况"),
        TextCriterion("Edtsybm", "zcinfo.sybm", "使用部门"),
        TextCriterion("Cmbcfdd", "zcinfo.cfdd", "存放地点"),
        TextCriterion("Edtzcfl", "zcinfo.zcfl", "资产分类"),
        NumberCriterion("Cmbzcsl_tj", "Edtzcsl", "zcinfo.zcsl", K::Integer, "资产数量", "请输入资产数量！"),
        NumberCriterion("Cmbzjnx_tj", "Edtzjnx", "zcinfo.yjsynx", K::Integer, "折旧年限", "请输入折旧年限！"),
        NumberCriterion("Cmbyz_tj", "Edtyz", "zcinfo.yz", K::Money, "原值", "请输入资产原值！"),
        NumberCriterion("Cmbjczl_tj", "Edtjczl", "zcinfo.jczl", K::Money, "净残值率%", "请输入净残值率！",
                        MoneyCheckText::Invalid),
        NumberCriterion("Cmbbyzj_tj", "Edtbyzj", "zc_zj.byzj", K::Money, "本月折旧", "请输入本月折旧！"),
        NumberCriterion("Cmbljzj_tj", "Edtljzj", "zc_zj.ljzj", K::Money, "累计折旧", "请输入累计折旧！"),
        NumberCriterion("Cmbjz_tj", "Edtjz", "zc_zj.jz", K::Money, "净值", "请输入净值！"),
        NumberCriterion("Cmbcz_tj", "Edtcz", "zc_zj.cz", K::Money, "残值", "请输入残值！"),
        {QStringLiteral("Check1"),
         {},
         QStringLiteral("zcinfo.gzrq"),
         K::DateRange,
         QStringLiteral("购置日期"),
         {}},
    };
    return criteria;
}

const DepreciationCriterion *FindDepreciationCriterion(const QString &control)
{
    // A number criterion is found by its operator list or by its value field; the empty test keeps
    // a text criterion, whose value field is empty, from matching an empty name.
    for (const DepreciationCriterion &criterion : DepreciationSearchCriteria())
        if (criterion.control == control ||
            (!criterion.valueControl.isEmpty() && criterion.valueControl == control))
            return &criterion;
    return nullptr;
}

const QStringList &DepreciationSearchOperators()
{
    // The empty first entry means no condition: DepreciationSearchCondition skips a number
    // criterion whose chosen operator is empty.
    static const QStringList operators{QString(),           QStringLiteral("="), QStringLiteral("<>"),
                                       QStringLiteral(">"), QStringLiteral("<"), QStringLiteral(">="),
                                       QStringLiteral("<=")};
    return operators;
}

QString DepreciationSearchValueDefault(DepreciationCriterionKind kind)
{
    // Every kind other than Integer, Text and DateRange included, gets "0".
    return kind == K::Integer ? QStringLiteral("1") : QStringLiteral("0");
}

const QStringList &DepreciationSearchMethods()
{
    static const QStringList methods{QStringLiteral("平均年限法"), QStringLiteral("年数总和法"),
                                     QStringLiteral("双倍余额递减法")};
    return methods;
}

std::variant<SqlCondition, DepreciationSearchRefusal>
DepreciationSearchCondition(const DepreciationSearchInput &input)
{
    // Built once on the first call, in table order, and given to the builder together with the
    // text match mode.
    static const QStringList columns = SearchedColumns();
    SearchCriteria criteria(columns, input.match);
    for (const DepreciationCriterion &criterion : DepreciationSearchCriteria()) {
        switch (criterion.kind) {
        case K::Text:
            criteria.text(criterion.column, input.texts.value(criterion.control));
            break;
        case K::Integer:
        case K::Money: {
            const DepreciationNumberEntry entry = input.numbers.value(criterion.control);
            // No operator chosen: this criterion adds nothing, whatever its value field holds.
            if (entry.op.isEmpty())
                break;
            // Trimmed before both the empty test and the checks, so surrounding spaces never reach
            // the condition.
            const QString value = entry.value.trimmed();
            // An operator with a blank value, e.g. "=" with "  ", refuses with the criterion's own
            // message and returns focus to its value field; later criteria are not looked at.
            if (value.isEmpty())
                return DepreciationSearchRefusal{
                    {QStringLiteral("提示"), criterion.emptyMessage, MessageIcon::Information},
                    criterion.valueControl};
            // Money values go through the currency check with the criterion's wording, whole
            // numbers through the integer check; the first refusal ends the search.
            const ExitCheckOutcome check = criterion.kind == K::Money
                                               ? CurrencyCheckOnExit(value, criterion.moneyCheck)
                                               : IntegerCheckOnExit(value);
            if (check.refused())
                return DepreciationSearchRefusal{*check.refusal, criterion.valueControl};
            // A value the field check let through but that is still no number text gets the
            // refusal the money check gives for the text "x", so its wording matches that of a
            // typed non-number.
            if (!SearchCriteria::IsNumberText(value))
                return DepreciationSearchRefusal{
                    *CurrencyCheckOnExit(QStringLiteral("x"), criterion.moneyCheck).refusal,
                    criterion.valueControl};
            // The trimmed text, not a parsed number, goes to the builder with the chosen operator.
            criteria.number(criterion.column, entry.op, value);
            break;
        }
        case K::DateRange:
            // The date range joins only when Check1 is ticked; from and to are passed as given.
            if (input.dateTicked)
                criteria.dateRange(criterion.column, input.from, input.to);
            break;
        }
    }
    return criteria.condition();
}

} // namespace lumora
