// The line dialog of the pick lists: one item's price and quantity (stock-in, stock-out) or its
// counted quantity (stock count). Its mode is a constructor value: add the chosen catalogue item
// to the pick list, change a pick row, or change a line of the open document.
#pragma once

#include "documentlinesmodel.h"
#include "itempickcatalogue.h"

#include <QDialog>

class QGridLayout;
class QLineEdit;
class QPushButton;

namespace lumora {

enum class LineDialogMode { Add, PickEdit, DocumentEdit };

class ItemLineDialog : public QDialog {
    Q_OBJECT

public:
    ItemLineDialog(DocumentKind kind, LineDialogMode mode, QWidget *parent = nullptr);

    // Add mode: the catalogue item chosen; a stock-out shows what may still be issued of it.
    // Returns false, with the refusal shown, when a stock-out item has no stock.
    bool prepareAdd(const CatalogueItem &item, const QString &draftKey);
    // Pick-edit mode: the pick row and the item's catalogue row (if it still exists).
    // Throws DbError.
    void preparePickEdit(qint64 pickId, const QString &draftKey);
    // Document-edit mode: the line shown at row of the document's lines. Throws DbError.
    void prepareDocumentEdit(DocumentLinesModel *lines, int row);

    QLineEdit *Edtwpbh;
    QLineEdit *Edtwpfl;
    QLineEdit *Edtwpmc;
    QLineEdit *Edttxm;
    QLineEdit *Edtggxh;
    QLineEdit *Edtdw;
    QLineEdit *Edtdqkc;
    // Stock-in and stock-out.
    QLineEdit *Edtcd = nullptr;
    QLineEdit *Edtkcsx = nullptr;
    QLineEdit *Edtdj = nullptr;
    QLineEdit *Edtsl = nullptr;
    QPushButton *BtnHistory = nullptr;
    // Stock count.
    QLineEdit *Edtcbj = nullptr;
    QLineEdit *Edtyksl = nullptr;
    QLineEdit *Edtykje = nullptr;
    QLineEdit *Edtpdsl = nullptr;
    QPushButton *BtnOK;
    QPushButton *BtnCancel;

    void BtnOKClick();
    void BtnHistoryClick();

private:
    void buildQuantityFields(QGridLayout *grid);
    void buildCountFields(QGridLayout *grid);
    // The counted quantity left: the difference and its amount follow it.
    bool countFiguresChanged();
    void write();

    DocumentKind m_kind;
    LineDialogMode m_mode;
    qint64 m_pickId = 0;
    DocumentLinesModel *m_lines = nullptr;
    int m_row = -1;
};

} // namespace lumora
