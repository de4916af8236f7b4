/*
 * Lets the operator pick a workbook, shows how many rows it holds, and imports them: a checking
 * pass over all rows, then all the inserts inside one transaction, with the dialog's own label and
 * progress bar showing each stage. The import's rules come in as an ImportRules object the dialog
 * owns; ImportRun drives both passes over a SheetRowSource read afresh from the path. Refusals,
 * read failures and database errors each reset the bar and end the click with a message. A success
 * adds to the running count, clears the path and emits rowsImported.
 */
#include "spreadsheetimportdialog.h"

#include "databaseerror.h"
#include "dialogkeys.h"
#include "dialogs.h"
#include "importrun.h"
#include "messages.h"
#include "openimporttemplate.h"
#include "waitcursor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumora {

namespace {

const QString kChecking = QStringLiteral("正在检查要导入数据的完整性，请耐心等待...");
const QString kRefused = QStringLiteral("准备导入的数据不正确，请检查...");
const QString kProgress = QStringLiteral("导入进度：");

// colour is a style-sheet colour name; bold appends the weight, so ("red", true) gives "color:
// red; font-weight: bold;".
QLabel *ColouredLabel(const QString &text, const char *colour, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1;%2").arg(QLatin1String(colour), bold ? QStringLiteral(" font-weight: bold;") : QString()));
    return label;
}

} // namespace

QString PickImportWorkbook(QWidget *parent)
{
    return Dialogs::getOpenFileName(parent, QStringLiteral("请选择相应的Excel文件"), {},
                                    QStringLiteral("Excel文件 (*.xls *.xlsx)"));
}

SpreadsheetImportDialog::SpreadsheetImportDialog(const SpreadsheetImportSettings &settings,
                                                 std::unique_ptr<ImportRules> rules, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_rules(std::move(rules))
{
    setWindowTitle(settings.caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *pathLabel = new QLabel(QStringLiteral("外部EXCEL数据文件位置："), this);
    Edtexcelpath = new QLineEdit(this);
    Edtexcelpath->setReadOnly(true);
    BitBtn1 = new QToolButton(this);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BitBtn1->setToolTip(QStringLiteral("查找准备要导入数据的外部EXCEL文件"));
    Label2 = ColouredLabel(QStringLiteral("提示：数据文件须为EXCEL文件，数据须存放在EXCEL的工作表1(即Sheet1)"), "blue",
                           false, this);
    Lblhint_1 = new QLabel(QStringLiteral("共有数据(条)："), this);
    Lblcount = ColouredLabel(QStringLiteral("0"), "red", true, this);
    Lblhint = ColouredLabel(kProgress, "red", false, this);
    ProgressBar1 = new QProgressBar(this);
    // A 0..1 range at 0 keeps the bar empty until an import sets the range to the row count.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Btnok = new QPushButton(QStringLiteral("确定(&O)"), this);
    BtnOpen = new QPushButton(QStringLiteral("打开模板(&E)"), this);
    BtnOpen->setToolTip(QStringLiteral("打开例子模板文件"));
    Btnexit = new QPushButton(QStringLiteral("退出(&X)"), this);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(Edtexcelpath, 1);
    pathRow->addWidget(BitBtn1);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(Lblhint_1);
    countRow->addWidget(Lblcount);
    countRow->addStretch();
    countRow->addWidget(Btnok);
    countRow->addWidget(BtnOpen);
    countRow->addWidget(Btnexit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pathLabel);
    layout->addLayout(pathRow);
    layout->addWidget(Label2);
    layout->addLayout(countRow);
    layout->addStretch();
    layout->addWidget(Lblhint);
    layout->addWidget(ProgressBar1);
    setFixedSize(495, 230);

    connect(BitBtn1, &QToolButton::clicked, this, &SpreadsheetImportDialog::BitBtn1Click);
    connect(Btnok, &QPushButton::clicked, this, &SpreadsheetImportDialog::BtnokClick);
    connect(BtnOpen, &QPushButton::clicked, this, &SpreadsheetImportDialog::BtnOpenClick);
    // Exit only rejects; rows imported earlier in this showing stay counted in importedRows.
    connect(Btnexit, &QPushButton::clicked, this, &QDialog::reject);
    DialogKeys::install(this);
    // The count stays hidden until a workbook with rows has been read.
    Lblhint_1->hide();
    Lblcount->hide();
}

SpreadsheetImportDialog::~SpreadsheetImportDialog() = default;

void SpreadsheetImportDialog::showCount(int rows)
{
    Lblcount->setText(QString::number(rows));
    // A count of 0 hides both the caption and the number.
    Lblhint_1->setVisible(rows > 0);
    Lblcount->setVisible(rows > 0);
}

void SpreadsheetImportDialog::showProgress(int done)
{
    ProgressBar1->setValue(done);
    // repaint rather than update: the inserting pass runs without an event loop, so a queued
    // update would not show until it ended.
    ProgressBar1->repaint();
}

void SpreadsheetImportDialog::setBusy(bool busy)
{
    // All four buttons are locked together, exit included, while the inserting pass runs.
    for (QWidget *control : {static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(Btnok),
                             static_cast<QWidget *>(BtnOpen), static_cast<QWidget *>(Btnexit)})
        control->setEnabled(!busy);
}

void SpreadsheetImportDialog::BitBtn1Click()
{
    const QString path = PickImportWorkbook(this);
    // A cancelled open dialog leaves the earlier path and count untouched.
    if (path.isEmpty())
        return;
    Edtexcelpath->setText(path);
    // A path of only spaces is shown but not read.
    if (path.trimmed().isEmpty())
        return;
    try {
        WaitCursor cursor;
        // The workbook is read here only to count its rows; BtnokClick reads it again from the
        // path.
        const SheetRowSource source = SheetRowSource::FromFile(path.trimmed());
        cursor.restore();
        // showCount runs only for a sheet with rows.
        if (source.rowCount() > 0)
            showCount(source.rowCount());
    } catch (const SpreadsheetError &error) {
        Messages::databaseError(error.message(), this);
    } catch (const std::exception &error) {
        // Errors other than SpreadsheetError are wrapped in a cannot-read message naming the path.
        Messages::databaseError(SpreadsheetReader::CannotRead(path.trimmed(), error).message(), this);
    }
}

void SpreadsheetImportDialog::BtnOpenClick()
{
    OpenImportTemplate(m_settings.templateFile, this);
}

void SpreadsheetImportDialog::BtnokClick()
{
    const QString path = Edtexcelpath->text().trimmed();
    // The path comes from the read-only edit, so it is empty until a workbook has been chosen.
    if (path.isEmpty()) {
        Messages::info(QStringLiteral("提醒"), m_settings.noFileText, this);
        Edtexcelpath->setFocus();
        return;
    }
    WaitCursor cursor;
    std::optional<SheetRowSource> source;
    try {
        source.emplace(SheetRowSource::FromFile(path));
    } catch (const SpreadsheetError &error) {
        cursor.restore();
        Messages::databaseError(error.message(), this);
        return;
    } catch (const std::exception &error) {
        cursor.restore();
        Messages::databaseError(SpreadsheetReader::CannotRead(path, error).message(), this);
        return;
    }
    const int rows = source->rowCount();
    // An empty sheet ends the click without a message.
    if (rows == 0)
        return;

    ImportRun run(*source, *m_rules);
    // Shared by a refusing check and a CheckFailed transaction: the cursor is restored before the
    // message box, and the label and bar mark the refusal.
    auto refuse = [this, &cursor](const MessageText &message) {
        cursor.restore();
        Lblhint->setText(kRefused);
        Messages::show(message, this);
        ProgressBar1->setValue(0);
    };
    // The bar counts rows, so with 120 rows it runs 0..120 and takes the insert callback's done
    // count as its value.
    ProgressBar1->setRange(0, rows);
    ProgressBar1->setValue(0);
    Lblhint->setText(kChecking);
    // Painted at once so the checking text shows before the pass blocks.
    Lblhint->repaint();
    try {
        // check gives the first refusal or nothing; a refusal ends the import before any
        // transaction starts.
        if (const auto refusal = run.check()) {
            refuse(*refusal);
            return;
        }
    } catch (const DbError &error) {
        // A database error during the check is reported as a read failure, and any other exception
        // as a workbook that cannot be read.
        cursor.restore();
        ProgressBar1->setValue(0);
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    } catch (const std::exception &error) {
        cursor.restore();
        ProgressBar1->setValue(0);
        Messages::databaseError(SpreadsheetReader::CannotRead(path, error).message(), this);
        return;
    }

    Lblhint->setText(kProgress);
    setBusy(true);
    repaint();
    // No event loop runs inside the transaction, which may run again from its start after a
    // conflict: each attempt starts from the first row with the bar back at 0, and the bar is
    // painted as it moves.
    const TransactionResult outcome = RunInTransaction([&] {
        showProgress(0);
        // The callback's second argument is ignored, since the range was already set from rows.
        run.insertAll([this](int done, int) { showProgress(done); });
    });
    // The buttons are unlocked and the bar emptied whatever the outcome.
    setBusy(false);
    ProgressBar1->setValue(0);
    cursor.restore();
    // A CheckFailed carries the rules' refusal and is shown the same way as a refusal from the
    // checking pass.
    if (outcome.status == TransactionResult::Status::CheckFailed) {
        refuse(outcome.message);
        return;
    }
    if (!outcome.ok()) {
        // A number another workstation saved since the check: name its row as the check would.
        if (run.lastError() && run.lastError()->isDuplicateKey()) {
            try {
                // Running check again after the failed transaction lets it name the duplicate row;
                // if even that fails, the save error below is shown.
                if (const auto refusal = run.check()) {
                    refuse(*refusal);
                    return;
                }
            } catch (const DbError &) {
                // The save's own error below says enough.
            }
        }
        // Any other failure shows the transaction's own text as a save error.
        ShowDatabaseError(outcome.message.text, DatabaseAction::Save, this);
        return;
    }
    // Counted only on success, across every import of this showing.
    m_importedRows += rows;
    Messages::info(QStringLiteral("提醒"),
                   QStringLiteral("数据导入成功！本次共导入数据 %1 条。").arg(rows), this);
    // The window is reset for the next workbook and stays open.
    Lblcount->setText(QStringLiteral("0"));
    Lblhint_1->hide();
    Lblcount->hide();
    Edtexcelpath->clear();
    emit rowsImported(rows);
}

} // namespace lumora
