// The four navigation buttons of an edit dialog: they move the current row of the list the
// dialog edits and refill the dialog from it; past either end they say so and refill nothing.
#pragma once

#include <functional>

class QPushButton;
class QWidget;

namespace lumora {

class DataGrid;

// The four buttons of an edit dialog ("|<", "<", ">", ">|" with their hints).
struct RecordNavigationButtons {
    QPushButton *first = nullptr;
    QPushButton *prior = nullptr;
    QPushButton *next = nullptr;
    QPushButton *last = nullptr;

    static RecordNavigationButtons make();
};

class RecordNavigation {
public:
    // refill: reads the grid's new current row into the dialog's fields.
    RecordNavigation(DataGrid *grid, std::function<void()> refill, QWidget *dialog);

    // Each button moves the list as its name says.
    void attach(const RecordNavigationButtons &buttons);

    void first();
    void prior();
    void next();
    void last();

private:
    void moveTo(int row);

    DataGrid *m_grid;
    std::function<void()> m_refill;
    QWidget *m_dialog;
};

} // namespace lumora
