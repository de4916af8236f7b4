// The data clearing dialog: records inside a date range, or whole base-data tables.
#pragma once

#include "dataclearing.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QList>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace lumora {

class ServerControl;

class Tfrmdataclearall : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmdataclearall(ServerControl *control, QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QDateEdit *DTStart;
    QDateEdit *DTEnd;
    QProgressBar *ProgressBar1;
    QPushButton *BtnSelect;
    QPushButton *BtnSure;
    QPushButton *BtnExit;
    // The boxes of each tab, in the order of processing (object names are the box names).
    QList<QCheckBox *> dateBoxes;
    QList<QCheckBox *> baseBoxes;

    void BtnSelectClick();
    void BtnSureClick();

private:
    DataClearing::Tab activeTab() const;
    QList<QCheckBox *> &boxes(DataClearing::Tab tab);

    ServerControl *m_control;
};

} // namespace lumora
