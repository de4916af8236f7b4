// The window every record list of the system is built on: a tool bar of commands over a grid of
// one table's rows. A list window declares its commands (button, text, hint, the right checked,
// the empty-list message tested first) and texts; the window runs them in one way: data test,
// then the right, then the action. It also loads the list under a bound condition, prints,
// exports, opens the template in the designer, deletes the current or chosen rows by `id`, and,
// opened as a picker, hands back one or several fields of the chosen row.
#pragma once

#include "recorddeletion.h"
#include "reportprinting.h"
#include "sqlcondition.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QToolBar;

namespace lumora {

class DataGrid;
class QueryRowsModel;
struct ExcelExportOptions;
struct ReportPrint;

struct RecordListCommand {
    QString name;       // the tool button's name ("TBtnAdd"), also what runCommand takes
    QString text;       // "新增(&N)"
    QString hint;
    QString permission; // the operator column checked before the action; empty: none
    // Tested before the right: shown under "提示" when the list has no row.
    QString emptyMessage;
    std::function<void()> action;
    // Run before the empty test (a command that needs the other mode, say): a message refuses.
    std::function<std::optional<MessageText>()> precheck = {};
};

// What the delete of the current or chosen rows says.
struct RecordDeleteTexts {
    QString labelField;                                // the field a refusal names ("ygbh")
    std::function<QString(int row)> confirmOne;        // the question for one row
    QString confirmSeveral;                            // before "\r\r共选择记录数：n 条"
    // Set: the one question for any number of rows, in place of confirmOne and confirmSeveral.
    std::function<QString(int count)> confirmCount;
    std::function<MessageText(const RecordToDelete &)> missingOne;
    std::function<MessageText(const RecordToDelete &)> missingOfSeveral;
    MessageText deletedOne; // an empty text: the delete ends without a message
    MessageText deletedSeveral;
    // Run in the delete's transaction on the locked rows before they go; a CheckFailed rolls the
    // whole delete back and is shown as the refusal.
    LockedRowsWork beforeDelete;
};


class RecordListWindow : public QDialog {
    Q_OBJECT

public:
    // table: the table whose rows the list shows and deletes; gridKey: its `fieldshow` key.
    RecordListWindow(const QString &table, const QString &gridKey, QWidget *parent = nullptr);
    ~RecordListWindow() override;

    DataGrid *grid() const { return m_grid; }
    QueryRowsModel *model() const { return m_model; }
    QToolBar *toolBar() const { return m_toolBar; }
    // The tool bar above the grid; the list window places it in its layout.
    QWidget *listPanel() const { return m_listPanel; }

    // The list's statement: select (without WHERE) and order (" ORDER BY id"); idColumn names
    // the row's id where the select joins tables ("zc_jc.id").
    void setListStatement(const QString &select, const QString &order,
                          const QString &idColumn = QStringLiteral("id"));
    // Reads the list under condition; a failure shows the standard error dialog, keeps the
    // rows shown before and returns false.
    bool loadList(const SqlCondition &condition = {});
    const SqlCondition &listCondition() const { return m_condition; }
    // Whether the shown grid has a row.
    bool hasRows() const;
    // The text of field in the current row (empty without one).
    QString currentText(const QString &field) const;

    QAction *addCommand(const RecordListCommand &command);
    void addSeparator();
    QAction *commandAction(const QString &name) const { return m_actions.value(name); }
    // Runs a command as its button does. False when refused or unknown.
    bool runCommand(const QString &name);

    // Picker mode: "选择" and a double-click hand back field of the current row.
    void setPicker(const QString &field, const QString &emptyMessage);
    // The same for several fields, handed back in the order given (a code and a name, say).
    void setPicker(const QStringList &fields, const QString &emptyMessage);
    bool isPicker() const { return !m_pickFields.isEmpty(); }
    // The first picked field; pickedValues() all of them.
    std::optional<QString> pickedValue() const
    {
        return m_picked ? std::optional<QString>(m_picked->value(0)) : std::nullopt;
    }
    std::optional<QStringList> pickedValues() const { return m_picked; }
    // Hands back the current row's value and closes; the empty message when there is none.
    void pick();
    // What a double-click on a row runs outside picker mode.
    void setDoubleClickCommand(const QString &name) { m_doubleClickCommand = name; }

    // Further grids, each over a model of its own (a document's lines under the documents, a
    // flat list another mode shows); the window owns both, the owner sets their statements.
    DataGrid *addGrid(const QString &objectName);
    QueryRowsModel *modelOf(const DataGrid *grid) const;
    // The grid the window's mode shows (grid() until set): the commands' empty test, the rows
    // printList binds and exportList writes are that grid's.
    void setShownGrid(DataGrid *grid);
    DataGrid *shownGrid() const { return m_shownGrid; }

    // Rows the predicate marks are painted in that colour; fields shown as a check box.
    void setRowColour(std::function<std::optional<QColor>(int row)> colour);
    void setRowColour(DataGrid *grid, std::function<std::optional<QColor>(int row)> colour);
    void setCheckBoxFields(const QStringList &fields);

    // The standard actions the commands call.
    void printList(ReportPrint print);
    void designReport(const QString &templateFile, const QString &permission);
    void exportList(const ExcelExportOptions &options);
    // Deletes the chosen rows (several selected) or the current one, after the question, in one
    // transaction, each looked up again first. Returns true when rows were deleted.
    bool deleteChosenRows(const RecordDeleteTexts &texts);
    // Reads the list again under its current condition (after an import, say).
    void reloadList();

    // Rows the window shows without scrolling when it opens (it grows to hold its whole tool bar
    // and these rows; it never shrinks below the size its owner gave it).
    static constexpr int kRowsShownAtOpen = 20;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void doubleClicked(int row);
    void growToFitList();

    QString m_table;
    DataGrid *m_grid = nullptr;
    QueryRowsModel *m_model = nullptr;
    QToolBar *m_toolBar = nullptr;
    QWidget *m_listPanel = nullptr;
    class RowPainter *m_painter = nullptr;
    DataGrid *m_shownGrid = nullptr;
    QHash<const DataGrid *, QueryRowsModel *> m_extraModels;
    QHash<const DataGrid *, class RowPainter *> m_extraPainters;
    QHash<QString, QAction *> m_actions;
    QHash<QString, RecordListCommand> m_commands;
    QString m_select;
    QString m_order;
    QString m_idColumn = QStringLiteral("id");
    SqlCondition m_condition;
    QStringList m_pickFields;
    QString m_pickEmptyMessage;
    std::optional<QStringList> m_picked;
    QString m_doubleClickCommand;
    bool m_fitted = false;
};

} // namespace lumora
