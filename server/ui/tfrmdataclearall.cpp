/*
 * Runs the data clearing dialog. One tab clears records inside a date range and the other clears
 * whole base-data tables; each tab is a grid of check boxes built from DataClearing's item list.
 * The ticks of the active tab, in box order, go to DataClearing::Clear together with the date
 * range, and a callback advances the progress bar as it works. After a successful clear the dialog
 * drops every workstation, stops listening, accepts and ends the program through ServerControl.
 */
#include "tfrmdataclearall.h"

#include "clock.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "messages.h"
#include "servercontrol.h"
#include "transactionfailure.h"
#include "waitcursor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lumora {

namespace {

// Fills the grid column by column. rows is the ceiling of the item count divided by columns: with
// 5 items and 2 columns, rows is 3, items 0–2 fill column 0 and items 3–4 fill column 1. Each box
// is appended to boxes in item order, which is the order in which Clear reads the ticks.
QWidget *boxPage(const QList<ClearingItem> &items, QList<QCheckBox *> &boxes, int columns, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *grid = new QGridLayout(page);
    const int rows = (int(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *box = new QCheckBox(items.at(i).caption, page);
        box->setObjectName(items.at(i).box);
        boxes << box;
        grid->addWidget(box, i % rows, i / rows);
    }
    return page;
}

} // namespace

Tfrmdataclearall::Tfrmdataclearall(ServerControl *control, QWidget *parent)
    : QDialog(parent), m_control(control)
{
    setWindowTitle(QStringLiteral("数据清除    (请谨慎使用！)"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setDocumentMode(true);

    auto *datePage = new QWidget(PageControl1);
    auto *dateLayout = new QVBoxLayout(datePage);
    dateLayout->addWidget(boxPage(DataClearing::Items(DataClearing::Tab::DateRange), dateBoxes, 2, datePage));
    // The range starts 30 days before today and ends today.
    DTStart = new DateEdit(Clock::today().addDays(-30), datePage);
    DTEnd = new DateEdit(Clock::today(), datePage);
    auto *range = new QHBoxLayout;
    range->addWidget(new QLabel(QStringLiteral("时间段从"), datePage));
    range->addWidget(DTStart);
    range->addWidget(new QLabel(QStringLiteral("到"), datePage));
    range->addWidget(DTEnd);
    range->addStretch();
    dateLayout->addLayout(range);
    PageControl1->addTab(datePage, QStringLiteral("按时间段清除数据"));
    PageControl1->addTab(
        boxPage(DataClearing::Items(DataClearing::Tab::BaseData), baseBoxes, 2, PageControl1),
        QStringLiteral("清除基础数据"));

    auto *hint = new QLabel(QStringLiteral("提示：数据清除前，最好先备份一下数据，以免误删数据！"), this);
    hint->setStyleSheet(QStringLiteral("color: red;"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->hide();
    BtnSelect = new QPushButton(QStringLiteral("反选(&S)"), this);
    BtnSure = new QPushButton(QStringLiteral("数据清除(&C)"), this);
    BtnExit = new QPushButton(QStringLiteral("取消退出(&X)"), this);
    auto *panel = new QHBoxLayout;
    panel->addWidget(hint);
    panel->addWidget(ProgressBar1);
    panel->addStretch();
    panel->addWidget(BtnSelect);
    panel->addWidget(BtnSure);
    panel->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(panel);
    DialogKeys::install(this);
    connect(BtnSelect, &QPushButton::clicked, this, &Tfrmdataclearall::BtnSelectClick);
    connect(BtnSure, &QPushButton::clicked, this, &Tfrmdataclearall::BtnSureClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
}

DataClearing::Tab Tfrmdataclearall::activeTab() const
{
    // Index 0 is the date page, added first in the constructor; any other index is treated as the
    // base-data page.
    return PageControl1->currentIndex() == 0 ? DataClearing::Tab::DateRange : DataClearing::Tab::BaseData;
}

QList<QCheckBox *> &Tfrmdataclearall::boxes(DataClearing::Tab tab)
{
    return tab == DataClearing::Tab::DateRange ? dateBoxes : baseBoxes;
}

void Tfrmdataclearall::BtnSelectClick()
{
    // Inverts each box of the visible tab only; the other tab keeps its ticks.
    for (QCheckBox *box : boxes(activeTab()))
        box->setChecked(!box->isChecked());
}

void Tfrmdataclearall::BtnSureClick()
{
    const DataClearing::Tab tab = activeTab();
    // One flag per box, in item order, so index i tells Clear whether item i is ticked.
    QList<bool> ticked;
    for (QCheckBox *box : boxes(tab))
        ticked << box->isChecked();
    // With nothing ticked, the tab's own message is shown and no work is done.
    if (!ticked.contains(true)) {
        Messages::show(DataClearing::NothingTicked(tab), QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    if (Messages::show(DataClearing::Question(tab), QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton,
                       this) != QMessageBox::Yes)
        return;
    WaitCursor wait;
    // The bar counts all boxes of the tab, not only the ticked ones: 7 boxes give a range of 0 to
    // 7.
    ProgressBar1->setRange(0, int(ticked.size()));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // The bar is painted directly, not by the event loop: the session list's writes run from there
    // would join the clearing's transaction and be lost with its rollback.
    const TransactionResult result =
        DataClearing::Clear(tab, ticked, DTStart->date(), DTEnd->date(), [this](int k) {
            // Called by Clear with the step reached so far.
            ProgressBar1->setValue(k);
            ProgressBar1->repaint();
        });
    // On failure the bar is reset and the wait cursor restored before the failure box, and the
    // dialog stays open for another try.
    if (!result.ok()) {
        ProgressBar1->setValue(0);
        wait.restore();
        ShowTransactionFailure(result, this);
        return;
    }
    // The bar is set to full even if the callback stopped short of the last step.
    ProgressBar1->setValue(int(ticked.size()));
    wait.restore();
    Messages::show(DataClearing::Success(tab), QMessageBox::Ok, QMessageBox::NoButton, this);
    ProgressBar1->setValue(0);
    // Workstations are dropped and listening stops before the dialog accepts; the program then
    // ends through the control.
    m_control->DisConnectAll();
    m_control->StopListening();
    accept();
    m_control->EndProgram();
}

} // namespace lumora
