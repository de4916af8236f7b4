// The window the five movement record lists share: caption, list statement, layout and texts from
// the list's configuration (movementlists.h); "查找(&S)", "全部(&A)", export, the print and design
// menus and "关闭(&X)". Each list adds its own commands between them.
#pragma once

#include "movementlists.h"
#include "recordlistwindow.h"

#include <functional>

class QMenu;

namespace lumora {

class MovementRecordList : public RecordListWindow {
    Q_OBJECT

public:
    MovementRecordList(const MovementListConfig &config, QWidget *parent = nullptr);

    const MovementListConfig &config() const { return m_config; }
    // The layout again and every record (on show, "全部(&A)", after a delete or a return).
    void FormShow();
    // Runs an item of the print or design menu as its click does; false when unknown.
    bool runMenuItem(const QString &name);
    QMenu *printMenu() const { return m_printMenu; }
    QMenu *designMenu() const { return m_designMenu; }

protected:
    // The tool bar is built in its order by the list: search and show-all first, then its own
    // commands, then the common tail (export, then print, design and close; a list whose own
    // commands stand between them adds the two parts itself).
    void addSearchCommand(std::function<void()> openSearch);
    void addShowAllCommand();
    void addCommonTail();
    void addExportCommand();
    void addPrintAndClose();
    void showEvent(QShowEvent *event) override;

private:
    void print(const MovementPrintItem &item);
    void exportRows();

    MovementListConfig m_config;
    QMenu *m_printMenu = nullptr;
    QMenu *m_designMenu = nullptr;
    bool m_shown = false;
};

} // namespace lumora
