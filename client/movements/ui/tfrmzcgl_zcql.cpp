/*
 * Disposes of one asset from the register. The seven asset fields are shown read-only from the
 * prefill, and DisposalFields collects the disposal's own entries. BtnSaveClick checks them and
 * commits them through AssetDisposal. After a commit it locks the dialog, shows the assigned
 * number, enables print and tells RegisterEvents the asset was removed. BtnPrintClick binds the
 * voucher rows of m_savedId, which stays 0 until a save commits.
 */
#include "tfrmzcgl_zcql.h"

#include "assetdisposal.h"
#include "dateedit.h"
#include "lendfields.h"
#include "printreporttemplate.h"
#include "registerevents.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

Tfrmzcgl_zcql::Tfrmzcgl_zcql(qint64 assetId, const AssetFieldTexts &prefill, QWidget *parent)
    : QDialog(parent), fields(this), m_assetId(assetId)
{
    setObjectName(QStringLiteral("frmzcgl_zcql"));
    setWindowTitle(QStringLiteral("资产清理"));
    // Each prefilled field is read-only and takes focus only on a click, so tabbing passes over
    // it.
    const auto shown = [&prefill](const char *field) {
        auto *edit = new QLineEdit(prefill.value(QString::fromLatin1(field)));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::ClickFocus);
        return edit;
    };
    Edtzcbh = shown("zcbh");
    Edtzcmc = shown("zcmc");
    Edtggxh = shown("ggxh");
    Edtsyqk = shown("syqk");
    Edtsybm = shown("sybm");
    Edtcfdd = shown("cfdd");
    Edtbgry = shown("bgry");
    BtnSave = new QPushButton(QStringLiteral("确定(&S)"));
    BtnExit = new QPushButton(QStringLiteral("退出(&X)"));
    BtnPrint = new QPushButton(QStringLiteral("打印(&P)"));

    auto *grid = new QGridLayout;
    AddLabelledField(grid, 0, 0, QStringLiteral("资产编号"), Edtzcbh);
    AddLabelledField(grid, 0, 1, QStringLiteral("资产名称"), Edtzcmc);
    AddLabelledField(grid, 1, 0, QStringLiteral("规格型号"), Edtggxh);
    AddLabelledField(grid, 1, 1, QStringLiteral("使用情况"), Edtsyqk);
    AddLabelledField(grid, 2, 0, QStringLiteral("使用部门"), Edtsybm);
    AddLabelledField(grid, 2, 1, QStringLiteral("存放地点"), Edtcfdd);
    AddLabelledField(grid, 3, 0, QStringLiteral("保管人员"), Edtbgry);
    // The disposal fields start at grid row 4, below the four rows of asset fields.
    fields.addTo(grid, 4);
    QHBoxLayout *buttons = LayOutDisposalButtons(this, BtnSave, BtnExit, BtnPrint);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // A fixed size constraint pins the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    OrderDisposalTabs(fields, BtnSave, BtnExit, BtnPrint);

    connect(BtnSave, &QPushButton::clicked, this, &Tfrmzcgl_zcql::BtnSaveClick);
    connect(BtnPrint, &QPushButton::clicked, this, &Tfrmzcgl_zcql::BtnPrintClick);
    // The dialog opens with focus on the disposal date.
    fields.DTqlrq->setFocus();
}

Tfrmzcgl_zcql::~Tfrmzcgl_zcql() = default;

void Tfrmzcgl_zcql::BtnSaveClick()
{
    const DisposalInput in = fields.input();
    // A refusal from CheckDisposal stops the save before any database work.
    if (const std::optional<EntryRefusal> refusal = CheckDisposal(in)) {
        ShowRefusal(this, *refusal);
        return;
    }
    AssetDisposal::Saved saved;
    // When the save does not commit, RunEntrySave returns false and the dialog is left editable
    // with print unchanged.
    if (!RunEntrySave(
            this, [&] { saved = AssetDisposal().dispose(m_assetId, in, fields.number()); },
            AssetDisposal::DisposedText()))
        return;
    // QList::value(0) yields a default-constructed entry when moved is empty, so m_savedId then
    // takes that entry's disposalId.
    m_savedId = saved.moved.value(0).disposalId;
    // The number the save assigned replaces whatever the number field held.
    fields.setNumber(saved.qlId);
    BtnSave->setEnabled(false);
    fields.setEnabled(false);
    BtnPrint->setEnabled(true);
    // Only after a commit is the register told that this asset id left it.
    RegisterEvents::instance().notifyAssetsRemoved({m_assetId});
}

void Tfrmzcgl_zcql::BtnPrintClick()
{
    ReportPrint print;
    print.templateFile = QStringLiteral("zcql.rmf");
    print.title = QStringLiteral("资产清理单");
    print.companyLine = CompanyLine::Alone;
    // The id is captured by value when print is set up, after the save has filled it.
    print.bindData = [id = m_savedId](ReportData &data) {
        data.bind(QStringLiteral("RMDBDataSet1"), AssetDisposal::VoucherRows(id));
    };
    PrintReportTemplate(print, this);
}

} // namespace lumora
