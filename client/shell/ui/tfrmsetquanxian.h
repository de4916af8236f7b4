// The rights window "操作员及权限设置": the operator list and the rights tree of the operator shown.
#pragma once

#include <QDialog>
#include <QSet>
#include <QString>

class QPushButton;
class QStandardItemModel;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace lumora {

class Tfrmsetquanxian : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmsetquanxian(QWidget *parent = nullptr);

    // Reads the operators afresh and shows the first one's rights.
    void FormShow();
    // Shows the rights of the list's current row.
    void LoadOperatorRights();
    // "授权(&S)": writes the ticks into the row of the operator they were loaded for.
    void BitBtn1Click();

    // The operator whose rights the tree shows (0 when none).
    int shownOperatorId() const { return m_shownId; }
    QString shownOperatorName() const { return m_shownName; }
    // The permission columns whose leaves are ticked.
    QSet<QString> tickedColumns() const;
    // The leaf of a permission column, for tests and keyboard users alike.
    QTreeWidgetItem *leafOf(const QString &column) const;

    QTableView *DBGrid1 = nullptr;
    QTreeWidget *RzCheckTree = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildTree();
    void showRights(const QSet<QString> &granted);

    QStandardItemModel *m_operators = nullptr;
    int m_shownId = 0;
    QString m_shownName;
    bool m_shownOnce = false;
};

} // namespace lumora
