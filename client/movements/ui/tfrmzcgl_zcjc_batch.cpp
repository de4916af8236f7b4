/*
 * A batch lend over the lend basket. BasketDialog supplies the list (ListView1), the ticked rows
 * and the listed count; this dialog adds the shared LendFields and a hidden lend number. Saving
 * runs two checks, first CheckBatchLend on the form and counts and then LendSave::checkBatch
 * against the database. After the user confirms, every ticked asset is written under one number
 * and the form locks. Printing binds the form's values to the basket rows and prints the scratch
 * table tempzcjc.
 */
#include "tfrmzcgl_zcjc_batch.h"

#include "clock.h"
#include "databaseerror.h"
#include "dateedit.h"
#include "dialogkeys.h"
#include "lendsave.h"
#include "messages.h"
#include "optionaldateedit.h"
#include "printreporttemplate.h"
#include "taborder.h"
#include "transactionui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumora {

// LendBasket() tells BasketDialog which basket to list. fields takes this dialog as its parent.
Tfrmzcgl_zcjc_batch::Tfrmzcgl_zcjc_batch(QWidget *parent) : BasketDialog(LendBasket(), parent), fields(this)
{
    setObjectName(QStringLiteral("frmzcgl_zcjc_batch"));
    setWindowTitle(QStringLiteral("批量借出资产"));
    Lbllent_id = new QLabel;
    Lbllent_id->hide();
    BtnSave = new QPushButton(QStringLiteral("借出(&S)"));
    BtnPrint = new QPushButton(QStringLiteral("打印(&P)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));

    auto *grid = new QGridLayout;
    fields.addTo(grid, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnPrint);
    buttons->addWidget(BtnExit);
    auto *layout = new QVBoxLayout(this);
    // The stretch factor gives the basket list all spare height.
    layout->addWidget(ListView1, 1);
    layout->addLayout(grid);
    layout->addWidget(Lbllent_id);
    layout->addLayout(buttons);
    resize(720, 480);
    OrderTabsAsLaidOut(layout);

    DialogKeys::install(this);
    DialogKeys::cancelButton(BtnExit);
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmzcgl_zcjc_batch::BtnSaveClick);
    connect(BtnPrint, &QPushButton::clicked, this, &Tfrmzcgl_zcjc_batch::BtnPrintClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(fields.DTjcrq, &QDateEdit::dateChanged, this, &Tfrmzcgl_zcjc_batch::DTjcrqChange);

    BtnPrint->setEnabled(false);
    // A number is proposed for the starting lend date; DTjcrqChange proposes again when the date
    // changes.
    fields.proposeNumber(Lbllent_id);
}

void Tfrmzcgl_zcjc_batch::showEvent(QShowEvent *event)
{
    // The basket is loaded on the first show only, so later shows do not reload it.
    if (!m_shown) {
        m_shown = true;
        loadBasket();
    }
    BasketDialog::showEvent(event);
}

Tfrmzcgl_zcjc_batch::~Tfrmzcgl_zcjc_batch() = default;

QString Tfrmzcgl_zcjc_batch::lendNumber() const
{
    return Lbllent_id->text();
}

void Tfrmzcgl_zcjc_batch::DTjcrqChange()
{
    // After a committed save BtnSave is disabled, which keeps the written number from being
    // replaced.
    if (BtnSave->isEnabled())
        fields.proposeNumber(Lbllent_id);
}

void Tfrmzcgl_zcjc_batch::BtnSaveClick()
{
    const LendInput in = fields.input();
    const QList<BasketRow> ticked = tickedRows();
    // This check sees only the form, the listed and ticked counts and today's date, so it can
    // refuse before any query runs.
    if (const std::optional<EntryRefusal> refusal =
            CheckBatchLend(in, listedCount(), int(ticked.size()), Clock::today())) {
        ShowRefusal(this, *refusal);
        return;
    }
    QList<LendItem> items;
    // Only the asset number and name of each ticked row are passed on to LendSave.
    for (const BasketRow &row : ticked)
        items << LendItem{row.text(QStringLiteral("zcbh")), row.text(QStringLiteral("zcmc"))};
    try {
        // This second check reads the database; a read failure is reported and nothing is saved.
        if (const std::optional<EntryRefusal> refusal = LendSave().checkBatch(items, in)) {
            ShowRefusal(this, *refusal);
            return;
        }
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // Confirmation is asked only after both checks pass.
    if (!Messages::question(QStringLiteral("提示"), QStringLiteral("确实要批量借出表格内选择的资产吗？"),
                            this))
        return;
    LendSave::Saved saved;
    // All items are written in one RunEntrySave under the label's number; if it does not commit,
    // the form is unchanged.
    if (!RunEntrySave(
            this, [&] { saved = LendSave().lendBatch(items, in, Lbllent_id->text()); }, LendSave::BatchLentText()))
        return;
    // The label takes the number actually written.
    Lbllent_id->setText(saved.jcId);
    BtnPrint->setEnabled(true);
    BtnSave->setEnabled(false);
    // The list and fields are locked so that printing later reads the same input and ticks that
    // were saved.
    ListView1->setEnabled(false);
    fields.setEnabled(false);
}

void Tfrmzcgl_zcjc_batch::BtnPrintClick()
{
    ReportPrint print;
    print.templateFile = QStringLiteral("zcjc_batch.rmf");
    print.title = QStringLiteral("资产批量借出单");
    print.companyLine = CompanyLine::Alone;
    // The form is read again at print time; after a save it is locked, so it matches what was
    // written.
    const LendInput in = fields.input();
    const QHash<QString, QVariant> values = {
        {QStringLiteral("jybm"), in.jybm.trimmed()},
        {QStringLiteral("jcr"), in.jcr.trimmed()},
        {QStringLiteral("jcrq"), in.jcrq.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("jyr"), in.jyr.trimmed()},
        {QStringLiteral("jysl"), QVariant(TypedQuantity(in.jysl).value_or(0))},
        {QStringLiteral("pzr"), in.pzr.trimmed()},
        {QStringLiteral("nhrq"),
         in.nhrq.isValid() ? in.nhrq.toString(QStringLiteral("yyyy-MM-dd")) : QString()},
        {QStringLiteral("jc_id"), lendNumber()},
        {QStringLiteral("bz"), in.bz.trimmed()}};
    // bindData runs when the report is built: stampBasket receives the form values first, then the
    // rows are read from tempzcjc in the scratch database, ordered by jc_id.
    print.bindData = [this, values](ReportData &data) {
        stampBasket(values);
        data.bind(QStringLiteral("RMDBDataSet1"),
                  ReportRowsFromQuery(QStringLiteral("SELECT * FROM tempzcjc ORDER BY jc_id"), {}, TempDb()));
    };
    PrintReportTemplate(print, this);
}

} // namespace lumora
