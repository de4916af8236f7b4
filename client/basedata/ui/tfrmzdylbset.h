// "自定义列表设置": the four custom lists, one tab each, whose values the asset card offers for
// its fields zdylb1 to zdylb4; values are added, renamed (with the assets holding them), deleted
// and exported.
#pragma once

#include "customlisttexts.h"
#include "tfrmzdylb_add.h"

#include <QDialog>

#include <array>

class QAction;
class QTabWidget;

namespace lumora {

class DataGrid;
class QueryRowsModel;

class Tfrmzdylbset : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmzdylbset(QWidget *parent = nullptr);
    ~Tfrmzdylbset() override;

    // Tab 1 and its list; called on the first showing.
    void FormShow();
    // Reads list n (1 to 4) again; a failure shows the standard error dialog.
    bool loadList(int n);

    void TBtnAddClick(int n);
    void TBtnModifyClick(int n);
    void TBtnDeleteClick(int n);
    void TBtnExportClick(int n);

    DataGrid *grid(int n) const { return m_lists.at(n - 1).grid; }
    QueryRowsModel *model(int n) const { return m_lists.at(n - 1).model; }
    // "TBtnAdd_", "TBtnModify_", "TBtnDelete_", "TBtnExport_" or "TBtnClose_" of tab n.
    QAction *toolButton(const QString &name, int n) const;
    // The value of list n's current row, empty without one.
    QString currentValue(int n) const;

    QTabWidget *PageControl1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct List {
        DataGrid *grid = nullptr;
        QueryRowsModel *model = nullptr;
    };

    QWidget *buildTab(int n);
    void openEntryDialog(int n, CustomListEntryDialog::Mode mode, const CustomListRow &current);
    void savedRow(int n, qint64 id);

    std::array<List, kCustomListCount> m_lists;
    bool m_shown = false;
};

} // namespace lumora
