// "入库单查询", "出库单查询" and "盘点单查询": the saved stock documents in two modes. "单据模式"
// shows the documents over the saved lines of the current one; "详细模式" one flat list of the
// saved lines with their headers, read the first time that mode is shown. Commands that act on
// one document refuse in the detail mode; search, refresh, export and prints follow the mode.
// A stock-in is paid and a return refunded from here, and a document deleted with what its save
// did reversed.
#pragma once

#include "documentlinesmodel.h"
#include "recordlistwindow.h"

class QMenu;

namespace lumora {

struct StockRecordTexts;

class StockRecordsWindow : public RecordListWindow {
    Q_OBJECT

public:
    enum class Mode { Documents, Detail };

    explicit StockRecordsWindow(DocumentKind kind, QWidget *parent = nullptr);

    DocumentKind kind() const { return m_kind; }
    DataGrid *linesGrid() const { return DBGridEh2; }
    DataGrid *detailGrid() const { return DBGridEh3; }
    QueryRowsModel *linesModel() const;
    QueryRowsModel *detailModel() const;
    Mode mode() const { return m_mode; }
    bool detailLoaded() const { return m_detailLoaded; }

    // On show: document mode, the documents and the lines of the first.
    void FormShow();
    // "单据模式" / "详细模式".
    void setMode(Mode mode);
    // "刷新(&R)": the shown mode's list again, its search dropped.
    void TBtnRefreshClick();
    void TBtnSearchClick();
    // Runs an item of the print, design or mode menu as its click does; false when unknown.
    bool runMenuItem(const QString &name);
    QMenu *printMenu() const { return m_printMenu; }
    QMenu *designMenu() const { return m_designMenu; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addModeCommands();
    void addOutputCommands();
    // The lines of the current document (none without one).
    void loadLines();
    void loadDocuments(const SqlCondition &lineCondition);
    void loadDetail();
    std::optional<MessageText> needs(Mode mode, const QString &warning) const;
    void settle();
    void history();
    void remove();
    void exportShown();
    void printSingle();
    void printRows(Mode mode, const QString &templateFile, const QString &emptyMessage);

    DocumentKind m_kind;
    const StockRecordTexts &m_texts;
    DataGrid *DBGridEh2 = nullptr;
    DataGrid *DBGridEh3 = nullptr;
    QMenu *m_modeMenu = nullptr;
    QMenu *m_printMenu = nullptr;
    QMenu *m_designMenu = nullptr;
    Mode m_mode = Mode::Documents;
    SqlCondition m_documentCondition;
    SqlCondition m_detailCondition;
    QString m_linesNumber;
    bool m_detailLoaded = false;
    bool m_shown = false;
};

} // namespace lumora
