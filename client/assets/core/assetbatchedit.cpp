/*
 * Checks and applies a batch edit that sets one zcinfo column to one value on many assets.
 * BatchEditFields is the fixed table that every function here looks a field name up in.
 * CheckBatchEdit refuses bad input and BatchEditQuestion words the confirmation.
 * AssetBatchEdit::apply then prepares one UPDATE for the field, binds the value once, and runs it
 * for each asset with only the id rebound. A quantity or price edit also rewrites yz and jz inside
 * the same statement, from the row's own stored values.
 */
#include "assetbatchedit.h"

#include "datetext.h"
#include "money.h"
#include "quotecheck.h"

namespace lumora {

namespace {

using C = BatchEditControl;
using V = BatchEditValue;

QString NamedText(const QString &field, const char *ending)
{
    // Builds the message around the field's shown name; the ending is UTF-8 text, so it is
    // converted with fromUtf8.
    return QStringLiteral("批量修改“") + field + QStringLiteral("”的值") + QString::fromUtf8(ending);
}

// The defaults give an information box that puts the focus on the value control; only the no-field
// refusal passes focusField true.
BatchEditRefusal Refusal(const QString &text, MessageIcon icon = MessageIcon::Information,
                         bool focusField = false)
{
    return {{QStringLiteral("提示"), text, icon}, focusField};
}

// The statement of one field; the last placeholder is the asset's id.
QString UpdateStatement(const BatchEditField &field)
{
    // Quantity and price each have three placeholders before the id, all filled with the same new
    // value. For example, with dj 200, a new zcsl of 3 and ljzj 150, the statement gives yz 600
    // and jz 450.
    if (field.column == u"zcsl")
        return QStringLiteral("UPDATE zcinfo SET zcsl = ?, yz = dj * ?, jz = dj * ? - ljzj WHERE id = ?");
    // The new price is cast to DECIMAL(19,4) before it is multiplied by the stored zcsl.
    if (field.column == u"dj")
        return QStringLiteral("UPDATE zcinfo SET dj = ?, yz = zcsl * CAST(? AS DECIMAL(19,4)), "
                              "jz = zcsl * CAST(? AS DECIMAL(19,4)) - ljzj WHERE id = ?");
    // The column is one of the fields' own names, never operator input.
    return QStringLiteral("UPDATE zcinfo SET %1 = ? WHERE id = ?").arg(field.column);
}

} // namespace

const QList<BatchEditField> &BatchEditFields()
{
    // A function-local static, built on the first call; FindBatchEditField returns pointers into
    // it, and they stay valid for the rest of the program.
    static const QList<BatchEditField> fields = {
        {QStringLiteral("资产名称"), QStringLiteral("zcmc"), C::List, V::Text, true,
         QStringLiteral("zcmc_set")},
        {QStringLiteral("规格型号"), QStringLiteral("ggxh"), C::Text, V::Text, false, {}},
        {QStringLiteral("详细配置"), QStringLiteral("xxpz"), C::Text, V::Text, false, {}},
        {QStringLiteral("国标编码"), QStringLiteral("gbbm"), C::Text, V::Text, false, {}},
        {QStringLiteral("资产分类"), QStringLiteral("zcfl"), C::Picked, V::Text, true, {}},
        {QStringLiteral("存放地点"), QStringLiteral("cfdd"), C::List, V::Text, true,
         QStringLiteral("cfdd_set")},
        {QStringLiteral("使用部门"), QStringLiteral("sybm"), C::Picked, V::Text, true, {}},
        {QStringLiteral("保管人员"), QStringLiteral("bgry"), C::List, V::Text, true, QStringLiteral("bgry")},
        {QStringLiteral("使用情况"), QStringLiteral("syqk"), C::List, V::Text, false,
         QStringLiteral("syqk_set")},
        {QStringLiteral("生产厂家"), QStringLiteral("sccj"), C::Text, V::Text, false, {}},
        {QStringLiteral("出厂日期"), QStringLiteral("ccrq"), C::Date, V::Date, false, {}},
        {QStringLiteral("增加方式"), QStringLiteral("zjfs"), C::List, V::Text, false,
         QStringLiteral("zjfs_set")},
        {QStringLiteral("购置日期"), QStringLiteral("gzrq"), C::Date, V::Date, true, {}},
        {QStringLiteral("计量单位"), QStringLiteral("jldw"), C::List, V::Text, false,
         QStringLiteral("jldw_set")},
        {QStringLiteral("资产数量"), QStringLiteral("zcsl"), C::Text, V::Integer, true, {}},
        {QStringLiteral("资产单价"), QStringLiteral("dj"), C::Text, V::Money, true, {}},
        {QStringLiteral("使用年限"), QStringLiteral("yjsynx"), C::Text, V::Integer, true, {}},
        {QStringLiteral("折旧方法"), QStringLiteral("zjff"), C::Depreciation, V::Text, true, {}},
        {QStringLiteral("净残值率"), QStringLiteral("jczl"), C::Text, V::Money, true, {}},
    };
    return fields;
}

const BatchEditField *FindBatchEditField(const QString &name)
{
    // A linear search on the exact name; the first match wins and nothing is trimmed here, so
    // callers trim first.
    for (const BatchEditField &field : BatchEditFields()) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

std::optional<BatchEditRefusal> CheckBatchEdit(const BatchEditInput &input)
{
    // An unknown or empty field name is refused with the focus on the field list, before the value
    // is looked at.
    const BatchEditField *field = FindBatchEditField(input.field.trimmed());
    if (!field)
        return Refusal(QStringLiteral("请选择准备要修改的字段！"), MessageIcon::Information, true);
    const QString value = input.value.trimmed();
    const QString &name = field->name;

    // Empty values first, in the order of the controls; dates, numbers and amounts after.
    if (field->required && value.isEmpty()) {
        switch (field->control) {
        case C::Picked:
        case C::List:
        case C::Depreciation:
            return Refusal(NamedText(name, "不能为空！"));
        default:
            break;
        }
    }
    // Only gzrq is a required date; ccrq passes even when it does not parse, and apply then stores
    // it as an empty text.
    if (field->value == V::Date && field->required && !ParseDateText(value).isValid())
        return Refusal(NamedText(name, "不能为空或错误的日期格式！"));
    // toInt fails on text beyond int range as well as on non-digits, so an oversized quantity gets
    // the not-an-integer warning.
    if (field->value == V::Integer) {
        if (value.isEmpty())
            return Refusal(NamedText(name, "不能为空！"));
        bool ok = false;
        value.toInt(&ok);
        if (!ok)
            return Refusal(NamedText(name, "不是整数型！"), MessageIcon::Warning);
    }
    if (field->value == V::Money) {
        if (value.isEmpty())
            return Refusal(NamedText(name, "不能为空！"));
        if (!Money::parse(value))
            return Refusal(NamedText(name, "不是货币型！"), MessageIcon::Warning);
    }
    // The quote test reads the untrimmed value and runs after the format checks, so a malformed
    // number that contains a quote gets the format message; date controls are never tested for
    // quotes.
    if (HasQuote(input.value)) {
        switch (field->control) {
        case C::Text:
        case C::List:
            return BatchEditRefusal{RejectQuoteBatchEditMessage(QuoteBatchEditField::EditValue)};
        case C::Depreciation:
            return BatchEditRefusal{RejectQuoteBatchEditMessage(QuoteBatchEditField::DepreciationMethod)};
        case C::Picked:
            return BatchEditRefusal{RejectQuoteBatchEditMessage(QuoteBatchEditField::EditField)};
        case C::Date:
            break;
        }
    }
    return std::nullopt;
}

MessageText BatchEditQuestion(int count, const BatchEditInput &input)
{
    const BatchEditField *field = FindBatchEditField(input.field.trimmed());
    // A field name that matches nothing is shown as typed, so the question can still be built.
    const QString name = field ? field->name : input.field.trimmed();
    const QString value = input.value.trimmed();
    const QString start = QStringLiteral("确实要将选中的这 ") + QString::number(count) +
                          QStringLiteral(" 条资产的“") + name + QStringLiteral("”的值批量");
    QString text;
    // Only Text and List fields get the empty-value wording; an unparsable date gets its own
    // wording, and every other case quotes the trimmed value after two carriage returns.
    const bool plain = field && (field->control == C::Text || field->control == C::List);
    if (plain && value.isEmpty())
        text = start + QStringLiteral("修改成空值吗？");
    else if (field && field->value == V::Date && !ParseDateText(value).isValid())
        text = start + QStringLiteral("修改空值吗？");
    else
        text = start + QStringLiteral("\r\r修改成：") + value + QStringLiteral(" 吗？");
    return {QStringLiteral("提示"), text, MessageIcon::Question};
}

// The connection is kept so that every statement of apply runs on it, inside the caller's
// transaction.
AssetBatchEdit::AssetBatchEdit(QSqlDatabase db) : m_db(std::move(db)) {}

void AssetBatchEdit::apply(const QList<BatchEditTarget> &assets, const BatchEditInput &input)
{
    const BatchEditField *field = FindBatchEditField(input.field.trimmed());
    if (!field)
        throw DbError(QStringLiteral("没有选择要修改的字段。"));
    // An empty text is stored as "", never as NULL.
    const QString value = input.value.trimmed().isEmpty() ? QStringLiteral("") : input.value.trimmed();

    // One prepared statement for every asset: only the id changes between them.
    SqlQuery update(UpdateStatement(*field), m_db);
    // The value is bound once for each placeholder that UpdateStatement puts before the id: three
    // times for zcsl and dj, and once for any other column.
    switch (field->value) {
    case V::Integer: {
        const int count = value.toInt();
        update.bind(count);
        if (field->column == u"zcsl")
            update.bind(count).bind(count);
        break;
    }
    case V::Money: {
        // When the input has passed CheckBatchEdit the parse succeeds, so the zero Money from
        // value_or only guards the type.
        const Money amount = Money::parse(value).value_or(Money());
        update.bind(amount);
        if (field->column == u"dj")
            update.bind(amount).bind(amount);
        break;
    }
    case V::Date:
        // An unparsable date is stored as an empty text, which matches the empty wording of the
        // question.
        update.bind(ParseDateText(value).isValid() ? value : QStringLiteral(""));
        break;
    case V::Text:
        update.bind(value);
        break;
    }
    // The id's position is the count of values bound so far, which is 3 for zcsl and dj and 1
    // otherwise; a dummy 0 reserves that slot so the loop can overwrite it alone.
    const int idAt = int(update.raw().boundValues().size());
    update.bind(QVariant(qint64(0)));
    for (const BatchEditTarget &asset : assets) {
        update.raw().bindValue(idAt, asset.id);
        // An id that matches no row stops the loop at that asset; the throw reaches the caller's
        // transaction, which discards the updates already made.
        if (update.exec().rowsAffected() < 1)
            throw CheckFailed(GoneMessage(asset.zcbh));
    }
}

MessageText AssetBatchEdit::SavedMessage()
{
    return {QStringLiteral("提示"), QStringLiteral("资产批量修改成功！"), MessageIcon::Information};
}

MessageText AssetBatchEdit::GoneMessage(const QString &zcbh)
{
    return {QStringLiteral("提示"),
            QStringLiteral("资产(编号：“") + zcbh +
                QStringLiteral("”)已不存在，可能已被其他工作站删除！所选资产都没有修改。"),
            MessageIcon::Warning};
}

} // namespace lumora
