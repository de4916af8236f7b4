// "资产分组统计报表选择": the register printed grouped by one of eight columns, for every value
// of it or for one; the choice's rules and rows are valuation/core groupedreportselection.h.
#pragma once

#include "fieldchecks.h"
#include "lookuponexit.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace lumora {

struct GroupedReportChoice;

class Tfrmzcfz_print_select : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmzcfz_print_select(QWidget *parent = nullptr);

    QComboBox *Cmbtiaojian1 = nullptr; // the group
    QStackedWidget *valueControls = nullptr;
    QLineEdit *Edttiaojian = nullptr; // department and category, with a picker
    QAction *EdttiaojianButton = nullptr;
    QComboBox *Cmbtiaojian2 = nullptr; // the other six groups
    QRadioButton *Opt1 = nullptr;      // 模糊统计
    QRadioButton *Opt2 = nullptr;      // 精确统计
    QPushButton *BitBtn1 = nullptr;    // 打印(&P)
    QPushButton *BtnExit = nullptr;

    void Cmbtiaojian1Change();
    void EdttiaojianButtonClick();
    // The lookups on leaving a value box (department, category, custodian), an empty box too.
    ExitCheckOutcome EdttiaojianExit(const QString &text);
    ExitCheckOutcome Cmbtiaojian2Exit(const QString &text);
    void BitBtn1Click();

    GroupedReportChoice choice() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ExitCheckOutcome lookUp(LookupKind kind, const QString &fieldWord, const QString &text);
    void custodianLeft();

    bool m_returningFocus = false;
    bool m_refusalPending = false;
};

} // namespace lumora
