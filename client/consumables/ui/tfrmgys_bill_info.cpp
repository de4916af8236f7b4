/*
 * Shows each supplier's balance rows in a list window filtered by the supplier box. The
 * constructor sets the list statement, the fixed layout and the commands. The first show calls
 * FormShow, which refills the supplier names and loads the rows for the box's text. Editing the
 * box reloads for each text that is not blank, and refresh empties the box before running FormShow
 * again. Print and export work on whatever rows are loaded.
 */
#include "tfrmgys_bill_info.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "exportgridtoexcel.h"
#include "fixedlistlayouts.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "reporttemplate.h"
#include "supplierledger.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lumora {

Tfrmgys_bill_info::Tfrmgys_bill_info(const QString &supplierName, QWidget *parent)
    : RecordListWindow(QStringLiteral("gysyfyt"), QString(), parent)
{
    setObjectName(QStringLiteral("frmgys_bill_info"));
    setWindowTitle(QStringLiteral("供应商账务情况查询"));
    resize(900, 460);
    DialogKeys::install(this, {true, false});
    Cmbgys = new QComboBox;
    Cmbgys->setObjectName(QStringLiteral("Cmbgys"));
    Cmbgys->setEditable(true);
    Cmbgys->setMinimumWidth(220);
    // This is set before the name list is filled; FormShow keeps this text when it rebuilds the
    // list.
    Cmbgys->setEditText(supplierName);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("选择供应商：")));
    top->addWidget(Cmbgys);
    top->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(listPanel(), 1);

    setListStatement(SupplierBalances::Select(), SupplierBalances::Order());
    const FixedListLayout list = SupplierBalanceLayout();
    grid()->applyLayout(list.layout, list.settings);

    addCommand({QStringLiteral("TBtnRefresh"), QStringLiteral("刷新(&R)"), {}, {}, {}, [this] {
                    TBtnRefreshClick();
                }});
    addCommand({QStringLiteral("TBtnPrint"),
                QStringLiteral("打印(&P)"),
                {},
                {},
                QStringLiteral("表格内没有要打印的供货商账务情况数据！"),
                [this] {
                    ReportPrint print;
                    print.templateFile = QStringLiteral("gysbill.rmf");
                    print.title = QStringLiteral("供应商账务情况");
                    print.companyLine = CompanyLine::Prefixed;
                    // Meo_hj gets the count of loaded rows.
                    print.fillTexts = [this](ReportTemplate &report, const ReportData &) {
                        report.setText(QStringLiteral("Meo_hj"), QString::number(model()->rowCount()));
                    };
                    printList(print);
                }});
    addCommand({QStringLiteral("TBtnExcel"),
                QStringLiteral("导出Excel(&E)"),
                {},
                {},
                QStringLiteral("表格内没有要导出的供应商账务情况数据！"),
                [this] {
                    ExcelExportOptions options;
                    options.rule = ExcelHeaderRule::GridTitles;
                    options.widthAddend = 30;
                    options.fileName = QStringLiteral("供应商账务情况");
                    options.question = QStringLiteral("确实要导出供应商账务情况数据到EXCEL文件吗？");
                    exportList(options);
                }});
    addSeparator();
    addCommand({QStringLiteral("TBtnClose"), QStringLiteral("关闭(&X)"), {}, {}, {}, [this] { reject(); }});
    // Connected after setEditText, so the opening name does not trigger a load before the window
    // is shown.
    connect(Cmbgys, &QComboBox::editTextChanged, this, &Tfrmgys_bill_info::CmbgysChange);
}

void Tfrmgys_bill_info::showEvent(QShowEvent *event)
{
    RecordListWindow::showEvent(event);
    // The list loads only on the first show; hiding and showing the window again keeps its rows
    // and the box text.
    if (!m_shown)
        FormShow();
}

void Tfrmgys_bill_info::FormShow()
{
    m_shown = true;
    {
        // Blocking signals stops clear(), addItems() and setEditText() from calling CmbgysChange,
        // which would load the list again during the rebuild.
        const QSignalBlocker blocker(Cmbgys);
        // clear() also wipes the edit text, so the text is saved first and restored afterwards.
        const QString text = Cmbgys->currentText();
        Cmbgys->clear();
        try {
            Cmbgys->addItems(SupplierBalances::SupplierNames());
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, this);
        }
        // Index -1 keeps the first name from being selected over the saved text.
        Cmbgys->setCurrentIndex(-1);
        Cmbgys->setEditText(text);
    }
    // This runs even when the box is blank, unlike CmbgysChange, so the first show and refresh can
    // read every supplier.
    loadList(SupplierBalances::ByName(Cmbgys->currentText()));
}

// Emptying the box keeps the rows of the last name; only refresh lists every supplier again.
void Tfrmgys_bill_info::CmbgysChange(const QString &text)
{
    // Each change of a name that is not blank reads again: a partial name matches nothing.
    if (!text.trimmed().isEmpty())
        loadList(SupplierBalances::ByName(text));
}

void Tfrmgys_bill_info::TBtnRefreshClick()
{
    {
        // The box is emptied with signals off, and FormShow then restores this empty text, so the
        // reload reads every supplier.
        const QSignalBlocker blocker(Cmbgys);
        Cmbgys->setEditText(QString());
    }
    // The old rows are dropped before the names and totals are read again.
    model()->clearRows();
    FormShow();
}

} // namespace lumora
