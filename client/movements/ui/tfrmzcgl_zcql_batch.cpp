/*
 * Disposes of the ticked rows of the disposal basket under one disposal number. The basket is
 * loaded on the first show only. BtnSaveClick checks the input against the listed and ticked
 * counts and asks for confirmation. It then commits every ticked asset's number and name through
 * disposeBatch. A commit locks everything but print and emits disposed(). BtnPrintClick stamps the
 * entered values onto the basket and prints the tempzcql rows of the temporary database.
 */
#include "tfrmzcgl_zcql_batch.h"

#include "assetdisposal.h"
#include "databaseerror.h"
#include "dateedit.h"
#include "lendfields.h"
#include "messages.h"
#include "printreporttemplate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lumora {

Tfrmzcgl_zcql_batch::Tfrmzcgl_zcql_batch(QWidget *parent)
    : BasketDialog(DisposalBasket(), parent), fields(this)
{
    setObjectName(QStringLiteral("frmzcgl_zcql_batch"));
    setWindowTitle(QStringLiteral("批量清理资产"));
    BtnSave = new QPushButton(QStringLiteral("确定(&S)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));
    BtnPrint = new QPushButton(QStringLiteral("打印(&P)"));

    auto *grid = new QGridLayout;
    fields.addTo(grid, 0);
    QHBoxLayout *buttons = LayOutDisposalButtons(this, BtnSave, BtnExit, BtnPrint);
    auto *layout = new QVBoxLayout(this);
    // The list gets the stretch factor, so it takes the spare height of the fixed 720 by 480
    // window.
    layout->addWidget(ListView1, 1);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setFixedSize(720, 480);

    OrderDisposalTabs(fields, BtnSave, BtnExit, BtnPrint);
    // Closes the tab cycle by leading from the print button back to the list.
    QWidget::setTabOrder(BtnPrint, ListView1);

    connect(BtnSave, &QPushButton::clicked, this, &Tfrmzcgl_zcql_batch::BtnSaveClick);
    connect(BtnPrint, &QPushButton::clicked, this, &Tfrmzcgl_zcql_batch::BtnPrintClick);
}

Tfrmzcgl_zcql_batch::~Tfrmzcgl_zcql_batch() = default;

void Tfrmzcgl_zcql_batch::showEvent(QShowEvent *event)
{
    // m_shown keeps any later show from reloading the basket and moving focus back to the date.
    if (!m_shown) {
        m_shown = true;
        loadBasket();
        fields.DTqlrq->setFocus();
    }
    BasketDialog::showEvent(event);
}

void Tfrmzcgl_zcql_batch::BtnSaveClick()
{
    const DisposalInput in = fields.input();
    // The ticked rows are read once, so the check and the saved items use the same set.
    const QList<BasketRow> ticked = tickedRows();
    if (const std::optional<EntryRefusal> refusal =
            CheckBatchDisposal(in, listedCount(), int(ticked.size()))) {
        ShowRefusal(this, *refusal);
        return;
    }
    if (!Messages::question(QStringLiteral("提示"), QStringLiteral("确实要批量清理表格内选择的资产吗？"),
                            this))
        return;
    QList<DisposalItem> items;
    for (const BasketRow &row : ticked)
        items << DisposalItem{row.text(QStringLiteral("zcbh")), row.text(QStringLiteral("zcmc"))};
    AssetDisposal::Saved saved;
    if (!RunEntrySave(
            this, [&] { saved = AssetDisposal().disposeBatch(items, in, fields.number()); },
            AssetDisposal::BatchDisposedText()))
        return;
    // The number the save assigned replaces whatever the number field held.
    fields.setNumber(saved.qlId);
    BtnPrint->setEnabled(true);
    BtnSave->setEnabled(false);
    ListView1->setEnabled(false);
    fields.setEnabled(false);
    // Emitted only after a commit.
    emit disposed();
}

void Tfrmzcgl_zcql_batch::BtnPrintClick()
{
    ReportPrint print;
    print.templateFile = QStringLiteral("zcql_batch.rmf");
    print.title = QStringLiteral("资产批量清理单");
    print.companyLine = CompanyLine::Alone;
    // The values are read at print time; after a save the fields are disabled and hold what was
    // saved, with the assigned number.
    const DisposalInput in = fields.input();
    const QHash<QString, QVariant> values = {
        {QStringLiteral("qlrq"), in.qlrq.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("qlfs"), in.qlfs.trimmed()},
        {QStringLiteral("qlr"), in.qlr.trimmed()},
        {QStringLiteral("pzr"), in.pzr.trimmed()},
        {QStringLiteral("bz"), in.bz.trimmed()},
        {QStringLiteral("ql_id"), fields.number()}};
    print.bindData = [this, values](ReportData &data) {
        // stampBasket runs inside bindData, just before tempzcql is read, using the values
        // captured when print was set up.
        stampBasket(values);
        data.bind(QStringLiteral("RMDBDataSet1"),
                  ReportRowsFromQuery(QStringLiteral("SELECT * FROM tempzcql ORDER BY ql_id"), {}, TempDb()));
    };
    PrintReportTemplate(print, this);
}

} // namespace lumora
