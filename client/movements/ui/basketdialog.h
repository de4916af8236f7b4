// The part every batch movement window shares: the checkable list over its scratch basket with
// its four pop-up commands, the ticked rows, the print's stamping of the basket and its emptying
// on every close. The window adds its fields, checks, save and print.
#pragma once

#include "movementbasket.h"

#include <QDialog>

class QMenu;
class QTreeWidget;

namespace lumora {

class BasketDialog : public QDialog {
    Q_OBJECT

public:
    BasketDialog(BasketKind kind, QWidget *parent = nullptr);
    ~BasketDialog() override;

    // Reads the basket into the list, every row ticked; false after showing the read's failure.
    bool loadBasket();
    int listedCount() const;
    QList<BasketRow> tickedRows() const;
    void setTicked(int index, bool ticked);

    void pop_select_allClick();
    void pop_select_unallClick();
    void pop_delete_selectClick();
    void pop_delete_allClick();

    // The print: stamps the ticked rows with values and drops the others from the basket (they
    // stay listed), connecting the scratch file first. Throws DbError.
    void stampBasket(const QHash<QString, QVariant> &values) const;
    const MovementBasket &basket() const { return m_basket; }

    void done(int result) override;

    QTreeWidget *ListView1 = nullptr;
    QMenu *PopupMenu1 = nullptr;

private:
    bool connectScratch();

    MovementBasket m_basket;
    QList<BasketRow> m_rows; // in the list's order
    bool m_emptied = false;
};

} // namespace lumora
