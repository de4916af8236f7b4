// The window every spreadsheet import shares: the workbook's path and its row count, "确定"
// running the checking pass and then the inserting pass in one transaction with the window's
// own progress bar, "打开模板" opening the import's sample workbook. Each import gives its
// caption, template and rules; it stays open for another workbook after a success.
#pragma once

#include "importrules.h"

#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace lumora {

struct SpreadsheetImportSettings {
    QString caption;
    QString templateFile;
    QString noFileText = QStringLiteral("请选择要导入数据的外部EXCEL文件！");
};

class SpreadsheetImportDialog : public QDialog {
    Q_OBJECT
public:
    SpreadsheetImportDialog(const SpreadsheetImportSettings &settings, std::unique_ptr<ImportRules> rules,
                            QWidget *parent = nullptr);
    ~SpreadsheetImportDialog() override;

    // Rows written by the imports of this showing.
    int importedRows() const { return m_importedRows; }

    QLineEdit *Edtexcelpath;
    QToolButton *BitBtn1;
    QLabel *Label2;
    QLabel *Lblhint_1;
    QLabel *Lblcount;
    QLabel *Lblhint;
    QProgressBar *ProgressBar1;
    QPushButton *Btnok;
    QPushButton *BtnOpen;
    QPushButton *Btnexit;

    void BitBtn1Click();
    void BtnokClick();
    void BtnOpenClick();

signals:
    void rowsImported(int count);

private:
    void showCount(int rows);
    void showProgress(int done);
    void setBusy(bool busy);

    SpreadsheetImportSettings m_settings;
    std::unique_ptr<ImportRules> m_rules;
    int m_importedRows = 0;
};

// The open dialog of every workbook import; an empty text when cancelled.
QString PickImportWorkbook(QWidget *parent);

} // namespace lumora
