// The window of a stock document with lines (stock-in, stock-out, stock count), written once:
// the number and date, the draft lines in a DocumentLinesModel with their commands, the print
// and the save. A document window derives from it and adds its header fields, its checks, its
// save and its print; the texts that differ between the kinds are one table.
//
// The save: the document's Check… before the question (on 完成 and on closing with Yes alike),
// one RunInTransaction around its Save…, the label showing the number saved while the success
// text shows, then the next document. A refusal or a failed save keeps the window and its drafts.
#pragma once

#include "documentlinesmodel.h"
#include "money.h"
#include "quotecheck.h"
#include "stockdocumentprint.h"
#include "stockdocuments.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <optional>

class QAction;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lumora {

class DataGrid;
class DateEdit;

struct StockDocumentTexts {
    QString caption;
    QString numberCaption; // beside the number label
    QString numberName;    // the number label's object name
    QString dateCaption;
    QString dateName;
    QString nothingToEdit;
    QString nothingToDelete;
    QString deleteOneQuestion;
    QString deleteAllQuestion;
    QString documentWord; // the question: documentWord + number + "，保存后将不能再修改，是否确认？"
    QString closeQuestion;
    QString savedText;
};
const StockDocumentTexts &StockDocumentTextsOf(DocumentKind kind);

class StockDocumentWindow : public QDialog {
    Q_OBJECT

public:
    ~StockDocumentWindow() override;

    DocumentKind kind() const { return m_kind; }
    DocumentLinesModel *lines() const { return m_lines; }
    // The number the lines are drafted under (and the label shows, until a save shows its own).
    const QString &number() const { return m_lines->number(); }
    // The lines' amounts added up.
    // The lines' amounts added up; nullopt beyond what an amount holds (DocumentTotalTooLarge).
    std::optional<Money> linesTotal() const;

    QLabel *numberLabel; // Lblrkdh, Lblckdh, Lblpddh
    DateEdit *dateEdit;  // DTrkrq, DTckrq, DTpdrq
    QLineEdit *Edtbz;
    DataGrid *DBGridEh1;
    QPushButton *BtnAddSP;
    QPushButton *BtnEdtSP;
    QPushButton *BtnDeleteSP;
    QPushButton *BtnPrintSP;
    QPushButton *BtnSure;
    QPushButton *BtnClose;
    QAction *SubMenu_Add;
    QAction *SubMenu_Edit;
    QAction *SubMenu_Delete;
    QAction *SubMenu_DeleteAll;
    QAction *SubMenu_Print;

    void BtnAddSPClick();
    void BtnEdtSPClick();
    void BtnDeleteSPClick();
    void SubMenu_DeleteAllClick();
    void BtnPrintSPClick();
    void BtnSureClick();
    // The date changed: a new number is proposed and the drafts move to it.
    void dateChanged();

    // Esc, 关闭(&C) and the close box: with lines, the close question first.
    void reject() override;

protected:
    StockDocumentWindow(DocumentKind kind, QWidget *parent);

    // Where a document places its header fields: a caption and its field, or a field alone.
    QGridLayout *header() const { return m_header; }
    QLabel *placeField(int row, int column, const QString &caption, QWidget *field, int span = 1);
    // Buttons of the document's own, left of the line commands.
    QHBoxLayout *ownButtons() const { return m_ownButtons; }
    // A person field (handler, receiver, counter): the staff list, completion by initials on
    // leaving it (a quote refused as quoteWord + "栏内数值里不能出现引号，" + ending) and the
    // staff picker beside it.
    struct PersonField {
        QComboBox *combo = nullptr;
        QToolButton *picker = nullptr;
    };
    PersonField makePersonField(const QString &name, const QString &pickerName, const QString &pickerHint,
                                const QString &quoteWord, QuoteLookupEnding ending);
    // Empties a list and fills it again. Throws DbError.
    static void refill(QComboBox *list, const QStringList &values);

    void showEvent(QShowEvent *event) override;

    // A new document: the date today, the fields empty, lists read again, the next number and
    // the drafts under it. Runs on the first show and after each save.
    void startDocument();
    // Shows a refusal of the checks and puts the focus where it names.
    void showRefusal(const DocumentRefusal &refusal);

    // The document's own fields of a new document, with their lists. Throws DbError.
    virtual void clearHeader() = 0;
    // The number of the money row the save may write, for day. Throws DbError.
    virtual void proposeMoneyNumber(const QDate &day) { Q_UNUSED(day); }
    virtual std::optional<DocumentRefusal> checkDocument() const = 0;
    // Inside the save's transaction; returns the number saved. Throws.
    virtual QString saveDocument() = 0;
    // After a refusal: the field it names gets the focus (AddLines is the base's).
    virtual void focusField(DocumentField field);
    // The last line went: what was settled at entry goes with it.
    virtual void lastLineGone() {}
    // The header of the voucher as the fields hold it (number, lines, date, remark and operator
    // are the base's).
    virtual void fillPrint(StockDocumentPrint &print) const = 0;

private:
    // The checks, the question and the save; true when saved.
    bool complete();
    bool mayClose();
    void showLines(const QString &number);

    DocumentKind m_kind;
    DocumentLinesModel *m_lines;
    QGridLayout *m_header;
    QHBoxLayout *m_ownButtons;
    QDate m_shownDate;
    bool m_shown = false;
};

} // namespace lumora
