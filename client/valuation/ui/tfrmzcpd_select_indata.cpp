/*
 * Dialog that imports stock-take counts from a chosen file in one of four forms: sheet or text,
 * simple or full. form() reads the radio buttons, and every handler calls it again rather than
 * storing the form. Changing the form clears the path and switches the hints; the browse button
 * and the template button follow the current form. BtnokClick disables the controls and sets the
 * progress bar to busy while ImportStocktakeSheet or ImportStocktakeText runs, undoes this on each
 * way out, and shows a refusal, an error or the imported message. It emits countsImported unless
 * the import was refused, failed, or read a sheet with no data rows.
 */
#include "tfrmzcpd_select_indata.h"

#include "clock.h"
#include "dialogkeys.h"
#include "dialogs.h"
#include "importrowsource.h"
#include "messages.h"
#include "openimporttemplate.h"
#include "spreadsheetreader.h"
#include "waitcursor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

Tfrmzcpd_select_indata::Tfrmzcpd_select_indata(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("资产盘点外部数据选择"));
    Rdo_Excel_1 = new QRadioButton(QStringLiteral("外部Excel数据(简化版)"), this);
    Rdo_Excel_2 = new QRadioButton(QStringLiteral("外部Excel数据(完全版)"), this);
    Rdo_Txt_1 = new QRadioButton(QStringLiteral("外部Txt数据(简化版)"), this);
    Rdo_Txt_2 = new QRadioButton(QStringLiteral("外部Txt数据(完全版)"), this);
    LblHint1 = new QLabel(this);
    EdtFilePath = new QLineEdit(this);
    EdtFilePath->setReadOnly(true);
    BitBtn1 = new QToolButton(this);
    BitBtn1->setText(QStringLiteral("…"));
    BitBtn1->setToolTip(QStringLiteral("查找准备要导入数据的外部EXCEL文件"));
    LblHint2 =
        new QLabel(QStringLiteral("提示：数据文件须为Excel文件，数据须存放在Excel的工作表1(即Sheet1)"), this);
    LblHint2->setStyleSheet(QStringLiteral("color: blue"));
    Btnok = new QPushButton(QStringLiteral("确定(&O)"), this);
    BtnOpen = new QPushButton(QStringLiteral("打开模板(&E)"), this);
    BtnOpen->setToolTip(QStringLiteral("打开例子模板文件"));
    Btnexit = new QPushButton(QStringLiteral("退出(&X)"), this);
    Lblhint = new QLabel(QStringLiteral("进度："), this);
    Lblhint->setStyleSheet(QStringLiteral("color: red"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setValue(0);

    auto *forms = new QGridLayout;
    forms->addWidget(new QLabel(QStringLiteral("外部盘点数据类型："), this), 0, 0, 1, 2);
    forms->addWidget(Rdo_Excel_1, 1, 0);
    forms->addWidget(Rdo_Excel_2, 1, 1);
    forms->addWidget(Rdo_Txt_1, 2, 0);
    forms->addWidget(Rdo_Txt_2, 2, 1);
    auto *path = new QHBoxLayout;
    path->addWidget(EdtFilePath, 1);
    path->addWidget(BitBtn1);
    auto *progress = new QHBoxLayout;
    progress->addWidget(Lblhint);
    progress->addWidget(ProgressBar1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btnok);
    buttons->addWidget(BtnOpen);
    buttons->addWidget(Btnexit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(forms);
    layout->addWidget(LblHint1);
    layout->addLayout(path);
    layout->addWidget(LblHint2);
    layout->addLayout(progress);
    layout->addLayout(buttons);
    DialogKeys::install(this);

    // These connect to clicked rather than toggled, so only a user's choice clears the path; the
    // constructor's setChecked does not reach FormChanged.
    for (QRadioButton *radio : {Rdo_Excel_1, Rdo_Excel_2, Rdo_Txt_1, Rdo_Txt_2})
        connect(radio, &QRadioButton::clicked, this, &Tfrmzcpd_select_indata::FormChanged);
    connect(BitBtn1, &QToolButton::clicked, this, &Tfrmzcpd_select_indata::BitBtn1Click);
    connect(Btnok, &QPushButton::clicked, this, &Tfrmzcpd_select_indata::BtnokClick);
    connect(BtnOpen, &QPushButton::clicked, this, &Tfrmzcpd_select_indata::BtnOpenClick);
    connect(Btnexit, &QPushButton::clicked, this, &QDialog::reject);
    // setChecked emits no clicked signal, so FormChanged is called directly to set the hints for
    // the initial simple-sheet form.
    Rdo_Excel_1->setChecked(true);
    FormChanged();
}

StocktakeImportForm Tfrmzcpd_select_indata::form() const
{
    if (Rdo_Excel_2->isChecked())
        return StocktakeImportForm::SheetFull;
    if (Rdo_Txt_1->isChecked())
        return StocktakeImportForm::TextSimple;
    if (Rdo_Txt_2->isChecked())
        return StocktakeImportForm::TextFull;
    // The simple sheet form is the fallback whenever none of the other three buttons is checked.
    return StocktakeImportForm::SheetSimple;
}

void Tfrmzcpd_select_indata::FormChanged()
{
    const bool sheet = IsSheetForm(form());
    // A path picked for one kind of file is dropped when the form changes, so a text file is never
    // handed to the sheet reader, or a sheet to the text reader.
    EdtFilePath->clear();
    LblHint1->setText(sheet ? QStringLiteral("外部Excel盘点数据文件位置：")
                            : QStringLiteral("外部Txt盘点数据文件位置："));
    // The Sheet1 requirement is shown only for the two sheet forms.
    LblHint2->setVisible(sheet);
}

void Tfrmzcpd_select_indata::BitBtn1Click()
{
    const bool sheet = IsSheetForm(form());
    // The reader takes .xlsx as well as .xls.
    const QString file =
        sheet ? Dialogs::getOpenFileName(this, QStringLiteral("请选择相应的外部Excel盘点数据文件"), {},
                                         QStringLiteral("Excel(*.xls *.xlsx)"))
              : Dialogs::getOpenFileName(this, QStringLiteral("请选择相应的外部Txt盘点数据文件"), {},
                                         QStringLiteral("Txt(*.txt)"));
    // A cancelled file dialog returns an empty name, which keeps the path already there.
    if (!file.isEmpty())
        EdtFilePath->setText(file);
}

void Tfrmzcpd_select_indata::setBusy(bool busy)
{
    // The path field is left out of this list because it is read-only anyway; every button and
    // radio is locked so the form or file cannot change mid-import.
    for (QWidget *w : {static_cast<QWidget *>(Btnok), static_cast<QWidget *>(BtnOpen),
                       static_cast<QWidget *>(Btnexit), static_cast<QWidget *>(BitBtn1),
                       static_cast<QWidget *>(Rdo_Excel_1), static_cast<QWidget *>(Rdo_Excel_2),
                       static_cast<QWidget *>(Rdo_Txt_1), static_cast<QWidget *>(Rdo_Txt_2)})
        w->setEnabled(!busy);
    // A range of 0 to 0 makes QProgressBar show an indefinite busy bar; leaving busy restores 0 to
    // 100 at value 0.
    ProgressBar1->setRange(0, busy ? 0 : 100);
    ProgressBar1->setValue(0);
}

void Tfrmzcpd_select_indata::BtnokClick()
{
    const StocktakeImportForm chosen = form();
    const bool sheet = IsSheetForm(chosen);
    const QString path = EdtFilePath->text();
    // With no file chosen, the dialog names the missing kind of file, focuses the path and imports
    // nothing.
    if (path.isEmpty()) {
        Messages::info(QStringLiteral("提醒"),
                       sheet ? QStringLiteral("请选择要导入的盘点EXCEL数据文件！")
                             : QStringLiteral("请选择要导入的盘点Txt数据文件！"),
                       this);
        EdtFilePath->setFocus();
        return;
    }
    StocktakeImportResult result;
    {
        // The wait cursor's scope ends before any result message, so messages after the import
        // appear with the normal cursor; the catch handlers restore it themselves first.
        WaitCursor wait;
        setBusy(true);
        Lblhint->setText(sheet ? QStringLiteral("正在检查要导入数据的完整性，请耐心等待...")
                               : QStringLiteral("导入进度："));
        try {
            StocktakeCopy copy;
            // The chosen form and Clock::today() go to the importer along with the scratch
            // StocktakeCopy; the sheet or text reader is picked by the same sheet flag that chose
            // the file filter.
            result = sheet
                         ? ImportStocktakeSheet(SheetRowSource::FromFile(path), chosen, copy, Clock::today())
                         : ImportStocktakeText(TextRowSource::FromFile(path), chosen, copy, Clock::today());
        } catch (const SpreadsheetError &error) {
            // Each failure unlocks the controls and the cursor, shows the error, and returns
            // before any result is examined, so countsImported is not emitted.
            setBusy(false);
            Lblhint->setText(QStringLiteral("进度："));
            wait.restore();
            Messages::databaseError(error.message(), this);
            return;
        } catch (const DbError &error) {
            setBusy(false);
            Lblhint->setText(QStringLiteral("进度："));
            wait.restore();
            Messages::databaseError(error.message(), this);
            return;
        } catch (const std::exception &error) {
            // Memory ran out reading or checking: the scratch transaction rolled back.
            setBusy(false);
            wait.restore();
            Messages::databaseError(SpreadsheetReader::CannotRead(path, error).message(), this);
            return;
        }
        setBusy(false);
    }
    if (result.refusal) {
        // Only the sheet forms change the hint to say the data is wrong; a text refusal leaves the
        // progress hint as it was.
        if (sheet)
            Lblhint->setText(QStringLiteral("准备导入的数据不正确，请检查..."));
        Messages::show(*result.refusal, this);
        return;
    }
    // The check is over: its hint goes before anything is said.
    Lblhint->setText(QStringLiteral("进度："));
    // A sheet with only its header row: nothing to say.
    if (sheet && result.dataRows == 0)
        return;
    // The message is built from the chosen form and the applied count. Clearing the path means
    // another import needs a new file choice, while the dialog stays open.
    Messages::show(StocktakeImportedMessage(chosen, result.applied), this);
    EdtFilePath->clear();
    emit countsImported();
}

void Tfrmzcpd_select_indata::BtnOpenClick()
{
    // Opens the example template that matches the form currently checked.
    OpenImportTemplate(StocktakeImportTemplate(form()), this);
}

} // namespace lumora
