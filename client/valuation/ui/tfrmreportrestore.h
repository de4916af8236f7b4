// The report restore window: ticks the templates of one page and copies their factory copies
// back over the working templates.
#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace lumora {

class Tfrmreportrestore : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmreportrestore(QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QPushButton *BtnRetore = nullptr;
    QPushButton *BtnSelectAll = nullptr;
    QPushButton *BtnUnSelectAll = nullptr;
    QPushButton *BtnExit = nullptr;

    // The check boxes of each page, in the order the restore copies them.
    QList<QList<QCheckBox *>> pageBoxes;

    void BtnSelectAllClick();
    void BtnUnSelectAllClick();
    void BtnRetoreClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tickActivePage(bool ticked);
};

} // namespace lumora
