/*
 * Maps the search bar's field captions to register columns and input kinds, and turns the
 * operator's entry into a register condition or a refusal. SearchFields holds the fixed table that
 * FindSearchField scans by trimmed caption. BuildSearchCondition uses that lookup, then branches
 * on the input kind the operator had visible and hands the checked value to AssetRegisterQuery.
 */
#include "assetsearch.h"

#include "fieldchecks.h"
#include "quotecheck.h"

namespace lumora {

const QList<SearchField> &SearchFields()
{
    using K = SearchInputKind;
    // Built once on first call, so the returned reference and the pointers FindSearchField hands
    // out stay valid for the program's life.
    static const QList<SearchField> fields = {
        {"资产编号", "zcbh", K::Text},   {"资产名称", "zcmc", K::Text},     {"规格型号", "ggxh", K::Text},
        {"详细配置", "xxpz", K::Text},   {"国标编码", "gbbm", K::Text},     {"资产分类", "zcfl", K::Text},
        {"折旧方法", "zjff", K::Method}, {"存放地点", "cfdd", K::Text},     {"使用部门", "sybm", K::Text},
        {"保管人员", "bgry", K::Text},   {"使用情况", "syqk", K::Text},     {"生产厂家", "sccj", K::Text},
        {"出厂日期", "ccrq", K::Date},   {"增加方式", "zjfs", K::Text},     {"购置日期", "gzrq", K::Date},
        {"计量单位", "jldw", K::Text},   {"资产数量", "zcsl", K::Number},   {"资产单价", "dj", K::Number},
        {"资产原值", "yz", K::Number},   {"使用年限", "yjsynx", K::Number}, {"净残值率", "jczl", K::Number},
        {"累计折旧", "ljzj", K::Number}, {"资产净值", "jz", K::Number},     {"备注", "bz", K::Text},
        {"登记日期", "djrq", K::Date},   {"登记人", "djr", K::Text},
    };
    return fields;
}

const SearchField *FindSearchField(const QString &caption)
{
    // Captions are compared after trimming, so a caption with surrounding blanks still finds its
    // field, while the empty item trims to nothing and matches none.
    const QString wanted = caption.trimmed();
    for (const SearchField &field : SearchFields()) {
        if (field.caption == wanted)
            return &field;
    }
    return nullptr;
}

SearchInputKind SearchInputKindOf(const QString &caption)
{
    const SearchField *field = FindSearchField(caption);
    return field ? field->kind : SearchInputKind::Text;
}

std::variant<SqlCondition, SearchRefusal> BuildSearchCondition(const SearchInput &input)
{
    const SearchField *field = FindSearchField(input.fieldCaption);
    if (!field) {
        return SearchRefusal{
            {QStringLiteral("提示"), QStringLiteral("请选择搜索字段！"), MessageIcon::Information},
            SearchFocus::Field};
    }
    // The branch follows the input the operator saw, not the field's own kind.
    switch (input.input) {
    case SearchInputKind::Text: {
        const QString text = input.text.trimmed();
        // Text containing a quote is refused before any condition is built, and the focus goes
        // back to the text box.
        if (HasQuote(text))
            return SearchRefusal{
                RejectQuoteLookupMessage(QStringLiteral("关键字"), QuoteLookupEnding::Search),
                SearchFocus::Text};
        return AssetRegisterQuery::ContainsText(field->column, text);
    }
    case SearchInputKind::Number: {
        // The value is checked as leaving the field would check it, since Enter searches first.
        const ExitCheckOutcome checked = CurrencyCheckOnExit(input.number.trimmed());
        if (checked.refused())
            return SearchRefusal{*checked.refusal, SearchFocus::Number};
        // Both the checked amount and the comparison text must parse; if either fails, the same
        // currency message is shown with the focus on the number box.
        const std::optional<Money> value = Money::parse(checked.text);
        const std::optional<NumberComparison> comparison = NumberComparisonFromText(input.comparison);
        if (!value || !comparison)
            return SearchRefusal{{QStringLiteral("提示"), QStringLiteral("输入的不是货币型数据！请检查。"),
                                  MessageIcon::Critical},
                                 SearchFocus::Number};
        return AssetRegisterQuery::Compare(field->column, *comparison, *value);
    }
    case SearchInputKind::Date:
        return AssetRegisterQuery::DateBetween(field->column, input.from, input.to);
    case SearchInputKind::Method:
        return AssetRegisterQuery::WholeText(QStringLiteral("zjff"), input.method.trimmed());
    }
    return SqlCondition{};
}

} // namespace lumora
