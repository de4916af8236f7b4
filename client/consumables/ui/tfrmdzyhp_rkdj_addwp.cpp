/*
 * Creates a new consumable catalogue item together with its first stock-in line in one
 * transaction. The constructor lays out fourteen labelled fields, attaches input rules and column
 * links, and fills the unit list from the jldw_set dictionary. BtnSaveClick gathers the item
 * through ItemInputOf and checks it with ConsumableItems::Check. It then checks the price and
 * quantity and calls AddItemWithStockInLine inside RunInTransaction. The stock-in's number and
 * draft key arrive through the constructor and are only copied into the line.
 */
#include "tfrmdzyhp_rkdj_addwp.h"

#include "amountlimits.h"
#include "databaseerror.h"
#include "dialogkeys.h"
#include "dictionaryvalues.h"
#include "fillpinyincode.h"
#include "fillserialid.h"
#include "itemfields.h"
#include "itempicks.h"
#include "messages.h"
#include "newitemwithline.h"
#include "pickconsumablecategory.h"
#include "selectallonclick.h"
#include "transactionui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

QLineEdit *Field(const char *name, const QString &text = QString())
{
    auto *field = new QLineEdit(text);
    // The object name is taken from the member's name; the unit combo follows the same pattern by
    // naming its editor Edtdw and the box EdtdwBox.
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

// A field with its picker button beside it, as one cell of the form.
QWidget *Beside(QLineEdit *field, QToolButton *button, const QString &hint)
{
    // The button is only labelled and given its hint here; its click is connected separately in
    // the constructor.
    button->setText(QStringLiteral("…"));
    button->setToolTip(hint);
    auto *cell = new QWidget;
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    row->addWidget(button);
    return cell;
}

} // namespace

Tfrmdzyhp_rkdj_addwp::Tfrmdzyhp_rkdj_addwp(const QString &number, const QString &draftKey, QWidget *parent)
    : QDialog(parent), m_number(number), m_draftKey(draftKey)
{
    setObjectName(QStringLiteral("frmdzyhp_rkdj_addwp"));
    setWindowTitle(QStringLiteral("新增低值易耗品明细"));
    Edtwpbh = Field("Edtwpbh");
    BtnAutoID = new QToolButton;
    Edtwpmc = Field("Edtwpmc");
    Edtpyjm = Field("Edtpyjm");
    Edttxm = Field("Edttxm");
    Edtwpfl = Field("Edtwpfl");
    Edtwpfl->setReadOnly(true);
    BtnWpfl = new QToolButton;
    Edtggxh = Field("Edtggxh");
    Edtdw = new QComboBox;
    Edtdw->setObjectName(QStringLiteral("EdtdwBox"));
    Edtdw->setEditable(true);
    Edtdw->lineEdit()->setObjectName(QStringLiteral("Edtdw"));
    Edtcd = Field("Edtcd");
    Edtysdj = Field("Edtysdj", QStringLiteral("0"));
    Edtkcsx = Field("Edtkcsx", QStringLiteral("0"));
    Edtkcxx = Field("Edtkcxx", QStringLiteral("0"));
    Edtbz = Field("Edtbz");
    Edtdj = Field("Edtdj", QStringLiteral("0"));
    Edtsl = Field("Edtsl", QStringLiteral("1"));
    BtnSave = new QPushButton(QStringLiteral("保存(&S)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));

    const QList<std::pair<QString, QWidget *>> rows{
        {QStringLiteral("物品编号"), Beside(Edtwpbh, BtnAutoID, QStringLiteral("自动生成物品编号"))},
        {QStringLiteral("物品名称"), Edtwpmc},
        {QStringLiteral("拼音简码"), Edtpyjm},
        {QStringLiteral("条 形 码"), Edttxm},
        {QStringLiteral("物品分类"), Beside(Edtwpfl, BtnWpfl, QStringLiteral("选择物品分类"))},
        {QStringLiteral("规格型号"), Edtggxh},
        {QStringLiteral("单　　位"), Edtdw},
        {QStringLiteral("产　　地"), Edtcd},
        {QStringLiteral("预设单价"), Edtysdj},
        {QStringLiteral("库存上限"), Edtkcsx},
        {QStringLiteral("库存下限"), Edtkcxx},
        {QStringLiteral("备　　注"), Edtbz},
        {QStringLiteral("入库单价"), Edtdj},
        {QStringLiteral("入库数量"), Edtsl}};
    auto *grid = new QGridLayout;
    for (int i = 0; i < rows.size(); ++i) {
        // Two columns of fields; the remark runs across both.
        const bool wide = rows.at(i).second == Edtbz;
        // The indices run 0 (物品编号) to 13 (入库数量). Below 12, entry i goes to row i / 2 and column (i
        // % 2) * 2; for example, i = 9 (库存上限) lands in row 4, column 2. The remark (i = 11) is
        // wide and takes row 6 from column 0 across three columns, which leaves its own slot
        // empty. Entries 12 and 13 share row 7, in columns 0 and 2.
        const int row = wide ? 6 : (i < 12 ? i / 2 : 7);
        const int column = wide ? 0 : (i < 12 ? i % 2 : i - 12) * 2;
        grid->addWidget(new QLabel(rows.at(i).first), row, column);
        grid->addWidget(rows.at(i).second, row, column + 1, 1, wide ? 3 : 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // A text the item and its line both keep takes no more than the shorter column.
    const QString item = QStringLiteral("dzyhp");
    const QString line = QStringLiteral("rkinfo");
    DialogKeys::storedIn(Edtwpbh,
                         {ColumnRef{item, QStringLiteral("wpbh")}, ColumnRef{line, QStringLiteral("wpbh")}});
    DialogKeys::storedIn(Edtwpmc,
                         {ColumnRef{item, QStringLiteral("wpmc")}, ColumnRef{line, QStringLiteral("wpmc")}});
    DialogKeys::storedIn(Edtggxh,
                         {ColumnRef{item, QStringLiteral("ggxh")}, ColumnRef{line, QStringLiteral("ggxh")}});
    DialogKeys::storedIn(Edtdw->lineEdit(),
                         {ColumnRef{item, QStringLiteral("dw")}, ColumnRef{line, QStringLiteral("dw")}});
    // These five texts are kept only on the item, so each is tied to the item's column alone.
    for (auto [field, column] : {std::pair{Edtpyjm, "pyjm"}, std::pair{Edttxm, "txm"},
                                 std::pair{Edtwpfl, "wpfl"}, std::pair{Edtcd, "cd"}, std::pair{Edtbz, "bz"}})
        DialogKeys::storedIn(field, item, QString::fromLatin1(column));
    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    DialogKeys::moneyField(Edtysdj);
    DialogKeys::moneyField(Edtdj);
    // Both limits take digits only and fall back to "0" when left empty.
    for (QLineEdit *limit : {Edtkcsx, Edtkcxx}) {
        DialogKeys::digitsOnly(limit);
        DialogKeys::defaultOnEmpty(limit, QStringLiteral("0"));
    }
    DialogKeys::numberField(Edtsl, IntegerFieldRule{QStringLiteral("1"), true});
    SelectAllOnClick(Edtdj);
    SelectAllOnClick(Edtsl);
    FillPinyinCode(Edtwpmc, Edtpyjm);
    connect(BtnAutoID, &QToolButton::clicked, this, &Tfrmdzyhp_rkdj_addwp::BtnAutoIDClick);
    connect(BtnWpfl, &QToolButton::clicked, this, &Tfrmdzyhp_rkdj_addwp::EdtwpflButtonClick);
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmdzyhp_rkdj_addwp::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);

    try {
        Edtdw->addItems(DictionaryValues(QStringLiteral("jldw_set")));
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    // Index -1 leaves the unit blank instead of on the first dictionary entry, which addItems
    // would have selected.
    Edtdw->setCurrentIndex(-1);
    Edtwpbh->setFocus();
}

ItemInput Tfrmdzyhp_rkdj_addwp::input() const
{
    return ItemInputOf(this);
}

void Tfrmdzyhp_rkdj_addwp::BtnAutoIDClick()
{
    // The cursor moves on to the name only when FillSerialID reports that it filled the number.
    if (FillSerialID(Edtwpbh, QStringLiteral("dzyhp"), QStringLiteral("wpbh"), &SystemParameters::wpidLength,
                     this))
        Edtwpmc->setFocus();
}

void Tfrmdzyhp_rkdj_addwp::EdtwpflButtonClick()
{
    if (const std::optional<QString> category = PickConsumableCategory(this))
        Edtwpfl->setText(*category);
}

void Tfrmdzyhp_rkdj_addwp::BtnSaveClick()
{
    const ItemInput item = input();
    if (const std::optional<ItemRefusal> refusal = ConsumableItems::Check(item)) {
        Messages::show(refusal->message, this);
        // The item's refusal names the field at fault, and ItemFieldOf maps that name to the
        // widget that should get the focus.
        ItemFieldOf(this, refusal->focus)->setFocus();
        return;
    }
    // Price and quantity are checked only after every item field has passed; a false result
    // returns without any message from this method.
    if (!DialogKeys::checkNow({Edtdj, Edtsl}))
        return;
    NewItemLine line;
    line.dj = *Money::parse(Edtdj->text());
    // toInt yields 0 for text it cannot read; the check above is what stands between bad text and
    // the line.
    line.sl = Edtsl->text().trimmed().toInt();
    line.number = m_number;
    line.draftKey = m_draftKey;
    // The line is refused before any write when the price times the quantity is too large to hold.
    if (!LineAmount(line.dj, line.sl)) {
        Messages::show(LineAmountTooLarge(), this);
        Edtdj->setFocus();
        return;
    }
    qint64 id = 0;
    // The id is set only inside the transaction. On failure, the focus returns to the item number
    // so the operator can change the most likely clash.
    if (!RunInTransaction(this, [&] { id = AddItemWithStockInLine(item, line); })) {
        Edtwpbh->setFocus();
        return;
    }
    // m_itemId is set only after a successful write, so newItemId stays 0 for a dialog that was
    // cancelled or whose save failed.
    m_itemId = id;
    accept();
}

} // namespace lumora
