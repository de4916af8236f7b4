// The item pick list of the three stock documents: the catalogue above (searched, double-click
// to pick), the picks below (kept in the scratch file), and on confirming the picks copied into
// the document's draft lines. The document kind is a constructor value; the texts that differ
// between the kinds are one table (PickListTextsOf).
//
// A document window opens it with one call:
//
//     if (OpenItemPickList(DocumentKind::StockIn, Lblrkdh->text(), DraftKey(Lblrkdh->text()), this))
//         m_lines->reload();   // the new draft lines are in the line table
//
// or, holding its lines in a DocumentLinesModel, OpenItemPickList(*m_lines, this), which reloads
// them itself.
#pragma once

#include "documentlinesmodel.h"
#include "quotecheck.h"
#include "sqlcondition.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lumora {

class DataGrid;
class QueryRowsModel;

struct PickListTexts {
    QString caption;
    QuoteLookupEnding categoryQuoteEnding = QuoteLookupEnding::QuickSearch;
    QString editCommand;     // the pick grid's edit item
    QString nothingToChoose; // the catalogue is empty
    QString nothingToEdit;
    QString nothingToDelete;
    QString deleteOneQuestion;
    QString deleteAllQuestion;
    QString okOnEmpty;
    QString closeQuestion;
};
const PickListTexts &PickListTextsOf(DocumentKind kind);

class ItemPickList : public QDialog {
    Q_OBJECT

public:
    // number and draftKey: the document's number as shown and DraftKey(number).
    ItemPickList(DocumentKind kind, const QString &number, const QString &draftKey,
                 QWidget *parent = nullptr);
    ~ItemPickList() override;

    QComboBox *Cmbwpfl;
    QToolButton *BtnPickCategory;
    QLineEdit *Edtwpbh;
    QLineEdit *Edtwpmc;
    QLineEdit *Edtpyjm;
    QLineEdit *Edttxm;
    QLineEdit *Edtggxh;
    QCheckBox *CheckBox1 = nullptr; // stock count: "只显示有库存的"
    QPushButton *BtnSearch;
    QPushButton *BtnClear;
    QPushButton *BtnOK;
    QPushButton *BtnCancel;
    DataGrid *DBGridEh1; // the catalogue
    DataGrid *DBGridEh2; // the picks
    QAction *N_Choose;
    QAction *N_ShowAll;
    QAction *N_Edit;
    QAction *N_Delete;
    QAction *N_DeleteAll;

    QueryRowsModel *catalogue() const { return m_catalogue; }
    QueryRowsModel *picks() const { return m_picks; }
    // True once the picks were copied into the document's draft lines.
    bool copied() const { return m_copied; }

    void FormShow();
    void BtnSearchClick();
    void BtnClearClick();
    void showAll();
    void CheckBox1Click();
    void chooseItem();
    void editPick();
    void deletePick();
    void deleteAllPicks();
    void BtnOKClick();
    void BtnCancelClick();

    // Esc, Cancel and the close box alike leave the picks unconfirmed.
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listCatalogue(const SqlCondition &condition);
    bool listPicks();
    bool copyPicks();

    DocumentKind m_kind;
    QString m_number;
    QString m_key;
    QueryRowsModel *m_catalogue;
    QueryRowsModel *m_picks;
    bool m_pickConfirmed = false;
    bool m_copied = false;
    bool m_shown = false;
    bool m_scratchOpen = false;
};

// Shows the pick list of a document modally (kind; the document's number as shown and its
// DraftKey(number)); returns true when picks were copied into the document's draft lines.
bool OpenItemPickList(DocumentKind kind, const QString &number, const QString &draftKey, QWidget *parent);
// The same for a document's lines model, which is read again after a copy.
bool OpenItemPickList(DocumentLinesModel &lines, QWidget *parent);

} // namespace lumora
