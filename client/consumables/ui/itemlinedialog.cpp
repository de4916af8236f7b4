/*
 * Builds and runs the line dialog for one item of a stock-in, stock-out or stock-count document.
 * The constructor lays out the shared read-only item fields, then price and quantity fields or
 * count fields, chosen by kind. One prepare method, matching the mode, must fill them before exec.
 * OK rechecks the entries, and write stores them by mode as a new pick row, a changed pick row or
 * a changed document line, accepting the dialog only once that store has returned.
 */
#include "itemlinedialog.h"

#include "amountlimits.h"
#include "databaseerror.h"
#include "dialogkeys.h"
#include "fieldchecks.h"
#include "itempicks.h"
#include "messages.h"
#include "selectallonclick.h"
#include "taborder.h"
#include "tfrmdzyhp_rkdj_select_rkinfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace lumora {

namespace {

// A display-only field: read-only and with no focus, so Tab and clicks reach only the figures that
// can be edited.
QLineEdit *ReadOnly(QWidget *parent, const QString &name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}

// Each logical column takes two grid columns, label then field; column 1, for example, lands in
// grid columns 2 and 3.
void AddRow(QGridLayout *grid, int row, int column, const QString &label, QWidget *field)
{
    // The label takes the field's parent, so it belongs to the dialog as the field does.
    grid->addWidget(new QLabel(label, field->parentWidget()), row, column * 2);
    grid->addWidget(field, row, column * 2 + 1);
}

// Stock-in and stock-out enter a price and a quantity; only a stock count enters a counted
// quantity.
bool IsQuantityKind(DocumentKind kind)
{
    return kind != DocumentKind::StockCount;
}

} // namespace

ItemLineDialog::ItemLineDialog(DocumentKind kind, LineDialogMode mode, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_mode(mode)
{
    setWindowTitle(kind == DocumentKind::StockIn    ? QStringLiteral("添加入库物品")
                   : kind == DocumentKind::StockOut ? QStringLiteral("添加出库物品")
                                                    : QStringLiteral("物品盘点数量输入"));
    Edtwpbh = ReadOnly(this, QStringLiteral("Edtwpbh"));
    Edtwpfl = ReadOnly(this, QStringLiteral("Edtwpfl"));
    Edtwpmc = ReadOnly(this, QStringLiteral("Edtwpmc"));
    Edttxm = ReadOnly(this, QStringLiteral("Edttxm"));
    Edtggxh = ReadOnly(this, QStringLiteral("Edtggxh"));
    Edtdw = ReadOnly(this, QStringLiteral("Edtdw"));
    Edtdqkc = ReadOnly(this, QStringLiteral("Edtdqkc"));
    BtnOK = new QPushButton(QStringLiteral("确定(&O)"), this);
    BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    BtnOK->setAutoDefault(false);
    BtnCancel->setAutoDefault(false);

    auto *grid = new QGridLayout;
    AddRow(grid, 0, 0, QStringLiteral("物品编号"), Edtwpbh);
    AddRow(grid, 0, 1, QStringLiteral("物品分类"), Edtwpfl);
    AddRow(grid, 1, 0, QStringLiteral("物品名称"), Edtwpmc);
    AddRow(grid, 1, 1, QStringLiteral("条 形 码"), Edttxm);
    AddRow(grid, 2, 0, QStringLiteral("规格型号"), Edtggxh);
    AddRow(grid, 2, 1, QStringLiteral("单位"), Edtdw);
    // The builder that runs decides which pointer members get set; the rest stay null, so later
    // code checks IsQuantityKind before it touches them.
    if (IsQuantityKind(kind))
        buildQuantityFields(grid);
    else
        buildCountFields(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    // BtnHistory is only created by buildQuantityFields, so a stock count has no history button.
    if (BtnHistory)
        buttons->addWidget(BtnHistory);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Called after every widget is in the layout, so the tab order covers them all.
    OrderTabsAsLaidOut(layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnCancel);
    connect(BtnOK, &QPushButton::clicked, this, &ItemLineDialog::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // It opens in its first figure, selected: what is typed at once replaces it.
    QLineEdit *first = IsQuantityKind(kind) ? Edtdj : Edtpdsl;
    first->setFocus();
    first->selectAll();
}

void ItemLineDialog::buildQuantityFields(QGridLayout *grid)
{
    Edtcd = ReadOnly(this, QStringLiteral("Edtcd"));
    Edtkcsx = ReadOnly(this, QStringLiteral("Edtkcsx"));
    // Only the quantity kinds show the current stock in red; a stock count keeps the default
    // palette.
    QPalette red = Edtdqkc->palette();
    red.setColor(QPalette::Text, Qt::red);
    Edtdqkc->setPalette(red);
    Edtdj = new QLineEdit(this);
    Edtdj->setObjectName(QStringLiteral("Edtdj"));
    // The quantity starts at 1, the same value prepareAdd sets again.
    Edtsl = new QLineEdit(QStringLiteral("1"), this);
    Edtsl->setObjectName(QStringLiteral("Edtsl"));
    DialogKeys::moneyField(Edtdj);
    DialogKeys::numberField(Edtsl, IntegerFieldRule{QStringLiteral("1"), true});
    SelectAllOnClick(Edtdj);
    SelectAllOnClick(Edtsl);
    const bool in = m_kind == DocumentKind::StockIn;
    AddRow(grid, 3, 0, QStringLiteral("产地"), Edtcd);
    AddRow(grid, 3, 1, QStringLiteral("库存上限"), Edtkcsx);
    AddRow(grid, 4, 0, QStringLiteral("当前库存"), Edtdqkc);
    AddRow(grid, 5, 0, in ? QStringLiteral("入库单价") : QStringLiteral("出库单价"), Edtdj);
    AddRow(grid, 5, 1, in ? QStringLiteral("入库数量") : QStringLiteral("出库数量"), Edtsl);
    BtnHistory = new QPushButton(QStringLiteral("该物品入库记录(&H)"), this);
    BtnHistory->setAutoDefault(false);
    connect(BtnHistory, &QPushButton::clicked, this, &ItemLineDialog::BtnHistoryClick);
}

void ItemLineDialog::buildCountFields(QGridLayout *grid)
{
    Edtcbj = ReadOnly(this, QStringLiteral("Edtcbj"));
    Edtyksl = ReadOnly(this, QStringLiteral("Edtyksl"));
    Edtykje = ReadOnly(this, QStringLiteral("Edtykje"));
    // A count starts at zero stock, zero difference and a zero amount until a prepare method fills
    // them.
    Edtdqkc->setText(QStringLiteral("0"));
    Edtyksl->setText(QStringLiteral("0"));
    Edtykje->setText(QStringLiteral("0.00"));
    Edtpdsl = new QLineEdit(this);
    Edtpdsl->setObjectName(QStringLiteral("Edtpdsl"));
    Edtpdsl->setToolTip(QStringLiteral("输入负数表示盘亏数量!"));
    // The pattern takes an optional minus sign followed by digits, so a shortfall can be entered
    // as a negative count.
    Edtpdsl->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), Edtpdsl));
    AddRow(grid, 3, 0, QStringLiteral("成 本 价"), Edtcbj);
    AddRow(grid, 3, 1, QStringLiteral("当前库存"), Edtdqkc);
    AddRow(grid, 4, 0, QStringLiteral("盘点数量"), Edtpdsl);
    AddRow(grid, 4, 1, QStringLiteral("盈亏数量"), Edtyksl);
    AddRow(grid, 5, 1, QStringLiteral("盈亏金额"), Edtykje);
    DialogKeys::setExitCheck(Edtpdsl, [this](const QString &text) {
        // Once the integer check passes, the difference and its amount are worked out from cost
        // price, current stock and the count; a cost that will not parse counts as zero.
        ExitCheckOutcome outcome = IntegerCheckOnExit(text, IntegerFieldRule{QStringLiteral("0"), false});
        if (!outcome.refused()) {
            const auto figures = CountLineFigures(Money::parse(Edtcbj->text()).value_or(Money()),
                                                  Edtdqkc->text().toInt(), outcome.text.toLongLong());
            if (figures) {
                Edtyksl->setText(QString::number(figures->yksl));
                Edtykje->setText(figures->ykje.toText(2));
            } else {
                outcome.refusal = CountLineRefusal(Edtdqkc->text().toInt(), outcome.text.toLongLong());
            }
        }
        return outcome;
    });
    DialogKeys::enterFocuses(Edtpdsl, BtnOK);
}

bool ItemLineDialog::prepareAdd(const CatalogueItem &item, const QString &draftKey)
{
    Edtwpbh->setText(item.wpbh);
    Edtwpmc->setText(item.wpmc);
    Edtwpfl->setText(item.wpfl);
    Edttxm->setText(item.txm);
    Edtggxh->setText(item.ggxh);
    Edtdw->setText(item.dw);
    Edtdqkc->setText(QString::number(item.kcsl));
    // A count needs only the cost price on top of the shared fields; the quantity-only fields are
    // null here.
    if (!IsQuantityKind(m_kind)) {
        Edtcbj->setText(item.cbj.toText(2));
        return true;
    }
    Edtcd->setText(item.cd);
    Edtkcsx->setText(QString::number(item.kcsx));
    Edtdj->setText(item.ysdj.toDisplayText());
    Edtsl->setText(QStringLiteral("1"));
    if (m_kind == DocumentKind::StockOut) {
        // A stock-out item with no stock is refused outright and the dialog is not meant to run.
        if (item.kcsl <= 0) {
            Messages::show({QStringLiteral("提醒"),
                            QStringLiteral("“") + item.wpmc + QStringLiteral("”没有库存了，不能再出库！"),
                            MessageIcon::Warning},
                           parentWidget());
            return false;
        }
        // Otherwise the current stock shows what ReadIssueAvailability leaves for this draft,
        // passing 0 where a pick edit passes the row's own quantity.
        Edtdqkc->setText(
            QString::number(ReadIssueAvailability(item.wpbh, item.kcsl, 0, draftKey).available()));
    }
    return true;
}

void ItemLineDialog::preparePickEdit(qint64 pickId, const QString &draftKey)
{
    // Kept for write, which updates this pick row.
    m_pickId = pickId;
    if (!IsQuantityKind(m_kind)) {
        // Count picks carry their own copy of stock and cost, so the catalogue is not read for
        // them.
        const CountPick pick = ItemPicks::Count(pickId);
        Edtwpbh->setText(pick.wpbh);
        Edtwpmc->setText(pick.wpmc);
        Edttxm->setText(pick.txm);
        Edtggxh->setText(pick.ggxh);
        Edtdw->setText(pick.dw);
        Edtwpfl->setText(pick.wpfl);
        Edtcbj->setText(pick.cbj.toText(2));
        Edtdqkc->setText(QString::number(pick.kcsl));
        Edtpdsl->setText(QString::number(pick.pdsl));
        Edtyksl->setText(QString::number(pick.yksl));
        Edtykje->setText(pick.ykje.toText(2));
        return;
    }
    const QuantityPick pick = ItemPicks::Quantity(pickId);
    Edtwpbh->setText(pick.wpbh);
    Edtwpmc->setText(pick.wpmc);
    Edttxm->setText(pick.txm);
    Edtggxh->setText(pick.ggxh);
    Edtdw->setText(pick.dw);
    Edtdj->setText(pick.dj.toDisplayText());
    Edtsl->setText(QString::number(pick.sl));
    // The catalogue row supplies category, origin and upper limit; if the item is no longer found
    // they stay empty and the stock shows 0.
    const std::optional<CatalogueItem> item = CatalogueItemByCode(pick.wpbh);
    const int kcsl = item ? item->kcsl : 0;
    if (item) {
        Edtwpfl->setText(item->wpfl);
        Edtcd->setText(item->cd);
        Edtkcsx->setText(QString::number(item->kcsx));
    }
    Edtdqkc->setText(QString::number(kcsl));
    // A stock-out passes this pick's own quantity to the availability read, where prepareAdd
    // passes 0.
    if (m_kind == DocumentKind::StockOut)
        Edtdqkc->setText(
            QString::number(ReadIssueAvailability(pick.wpbh, kcsl, pick.sl, draftKey).available()));
}

void ItemLineDialog::prepareDocumentEdit(DocumentLinesModel *lines, int row)
{
    // Kept for write, which edits this row of the model.
    m_lines = lines;
    m_row = row;
    // Each lookup goes by column name, so these reads do not depend on the model's column order.
    auto text = [&](const char *field) {
        return lines->text(row, lines->columnOf(QString::fromLatin1(field)));
    };
    auto number = [&](const char *field) {
        return lines->value(row, lines->columnOf(QString::fromLatin1(field))).toLongLong();
    };
    auto money = [&](const char *field) {
        return lines->money(row, lines->columnOf(QString::fromLatin1(field)));
    };
    Edtwpbh->setText(text("wpbh"));
    Edtwpmc->setText(text("wpmc"));
    Edtggxh->setText(text("ggxh"));
    Edtdw->setText(text("dw"));
    if (!IsQuantityKind(m_kind)) {
        Edttxm->setText(text("txm"));
        Edtwpfl->setText(text("wpfl"));
        Edtcbj->setText(money("cbj").toText(2));
        Edtdqkc->setText(QString::number(number("kcsl")));
        Edtpdsl->setText(QString::number(number("pdsl")));
        Edtyksl->setText(QString::number(number("yksl")));
        Edtykje->setText(money("ykje").toText(2));
        return;
    }
    // Only the quantity kinds change their title for editing; a count keeps the title from the
    // constructor.
    setWindowTitle(m_kind == DocumentKind::StockIn ? QStringLiteral("修改入库物品")
                                                   : QStringLiteral("修改出库物品"));
    Edtdj->setText(money("dj").toDisplayText());
    Edtsl->setText(QString::number(number("sl")));
    const std::optional<CatalogueItem> item = CatalogueItemByCode(text("wpbh"));
    const qint64 kcsl = item ? item->kcsl : 0;
    if (item) {
        Edttxm->setText(item->txm);
        Edtwpfl->setText(item->wpfl);
        Edtcd->setText(item->cd);
        Edtkcsx->setText(QString::number(item->kcsx));
    }
    qint64 shown = kcsl;
    // What the document's other lines of this item leave of the stock.
    if (m_kind == DocumentKind::StockOut)
        shown = kcsl - DraftQuantity(m_kind, text("wpbh"), lines->draftKey()) + number("sl");
    // For example, with stock 10 and draft lines of this item totalling 6, of which this line
    // holds 4, the field shows 10 − 6 + 4 = 8, the most this line can be raised to.
    Edtdqkc->setText(QString::number(shown));
}

bool ItemLineDialog::countFiguresChanged()
{
    // Repeats the field's exit check, because OK can be pressed without leaving the count field.
    const QString counted = Edtpdsl->text().trimmed();
    const ExitCheckOutcome outcome =
        IntegerCheckOnExit(counted, IntegerFieldRule{QStringLiteral("0"), false});
    const auto figures = outcome.refused()
                             ? std::nullopt
                             : CountLineFigures(Money::parse(Edtcbj->text()).value_or(Money()),
                                                Edtdqkc->text().toInt(), outcome.text.toLongLong());
    if (!figures) {
        // A refused integer check is reported with the refusal IntegerCheckOnExit gives for a
        // non-number; otherwise the count-specific refusal is shown.
        Messages::show(outcome.refused() ? *IntegerCheckOnExit(QStringLiteral("x")).refusal
                                         : CountLineRefusal(Edtdqkc->text().toInt(), outcome.text.toLongLong()),
                       this);
        Edtpdsl->setFocus();
        return false;
    }
    // The figures are refreshed here, so write reads values that match the final count.
    Edtyksl->setText(QString::number(figures->yksl));
    Edtykje->setText(figures->ykje.toText(2));
    return true;
}

void ItemLineDialog::BtnOKClick()
{
    if (!IsQuantityKind(m_kind)) {
        // An empty count gets its own message here, ahead of countFiguresChanged.
        if (Edtpdsl->text().trimmed().isEmpty()) {
            Messages::show(HintMessage(QStringLiteral("盘点数量不能为空！")), this);
            Edtpdsl->setFocus();
            return;
        }
        if (!countFiguresChanged())
            return;
        write();
        return;
    }
    // The fields' own checks again: OK may come without leaving the field.
    if (!DialogKeys::checkNow({Edtdj, Edtsl}))
        return;
    if (m_kind == DocumentKind::StockOut) {
        // Zero is refused, and so is any quantity above the stock the prepare method left in
        // Edtdqkc: with 8 shown, a quantity of 9 is refused.
        const qint64 sl = Edtsl->text().toLongLong();
        const char *refusal = sl == 0                             ? "出库数量不能为0！"
                              : sl > Edtdqkc->text().toLongLong() ? "出库数量不能大于库存数量！"
                                                                  : nullptr;
        if (refusal) {
            Messages::show(HintMessage(QString::fromUtf8(refusal)), this);
            Edtsl->setFocus();
            return;
        }
    }
    // LineAmount yields nothing when price times quantity exceeds its limits; dereferencing the
    // parsed price assumes the money field's check passed in checkNow above.
    if (!LineAmount(*Money::parse(Edtdj->text()), Edtsl->text().toLongLong())) {
        Messages::show(LineAmountTooLarge(), this);
        Edtdj->setFocus();
        return;
    }
    write();
}

void ItemLineDialog::write()
{
    // Any DbError shows the save error and leaves the dialog open; accept is reached only after
    // the write returns.
    try {
        if (IsQuantityKind(m_kind)) {
            const Money dj = *Money::parse(Edtdj->text());
            const int sl = Edtsl->text().toInt();
            switch (m_mode) {
            case LineDialogMode::Add:
                ItemPicks::Add(QuantityPick{Edtwpbh->text(), Edtwpmc->text(), Edttxm->text(), Edtggxh->text(),
                                            Edtdw->text(), dj, sl});
                break;
            case LineDialogMode::PickEdit:
                ItemPicks::SetQuantity(m_pickId, dj, sl);
                break;
            case LineDialogMode::DocumentEdit:
                // The line amount is stored as dj × sl, for example 2.50 × 4 = 10.00.
                m_lines->editLine(m_row, {{QStringLiteral("dj"), QVariant::fromValue(dj)},
                                          {QStringLiteral("sl"), sl},
                                          {QStringLiteral("zje"), QVariant::fromValue(dj * sl)}});
                break;
            }
        } else {
            // These figures come from the fields countFiguresChanged has just filled.
            const int pdsl = Edtpdsl->text().toInt();
            const int yksl = Edtyksl->text().toInt();
            const Money ykje = *Money::parse(Edtykje->text());
            switch (m_mode) {
            case LineDialogMode::Add:
                // A new count pick also stores the cost and stock as shown; preparePickEdit reads
                // them back later instead of the catalogue.
                ItemPicks::Add(CountPick{Edtwpbh->text(), Edtwpmc->text(), Edttxm->text(), Edtggxh->text(),
                                         Edtdw->text(), Edtwpfl->text(), *Money::parse(Edtcbj->text()),
                                         Edtdqkc->text().toInt(), pdsl, yksl, ykje});
                break;
            case LineDialogMode::PickEdit:
                ItemPicks::SetCount(m_pickId, pdsl, yksl, ykje);
                break;
            case LineDialogMode::DocumentEdit:
                m_lines->editLine(m_row, {{QStringLiteral("pdsl"), pdsl},
                                          {QStringLiteral("yksl"), yksl},
                                          {QStringLiteral("ykje"), QVariant::fromValue(ykje)}});
                break;
            }
        }
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    accept();
}

void ItemLineDialog::BtnHistoryClick()
{
    // The item is passed by code and name to the stock-in history window.
    ShowStockInHistory(Edtwpbh->text(), Edtwpmc->text(), this);
}

} // namespace lumora
