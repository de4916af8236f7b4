// The supplier field of the stock-in and stock-out windows: the name typed or picked, the code
// it resolved to, the completion on leaving the field and the picker button.
#pragma once

#include "quotecheck.h"

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QToolButton;
class QWidget;

namespace lumora {

struct ExitCheckOutcome;

// What became of the supplier: none named, one resolved, or a name left without its code.
enum class SupplierChange { Cleared, Resolved, Unresolved };

class DocumentSupplierField : public QObject {
    Q_OBJECT

public:
    // quoteEnding: the refusal of a quote in the field; changed: after each decision.
    DocumentSupplierField(QuoteLookupEnding quoteEnding, std::function<void(SupplierChange)> changed,
                          QWidget *window);

    QComboBox *Cmbgys;
    QToolButton *BtnSelectGys;
    QLabel *Lblgysbh; // hidden: the resolved supplier's code

    QString code() const;
    QString name() const;
    // A new document: no supplier, the list read again. Throws DbError.
    void reset();
    // Empty or a quote: no supplier; else the suppliers whose initials contain the text or whose
    // name it is: none refuses, one is taken, several send the operator to the picker.
    ExitCheckOutcome CmbgysExit(const QString &text);
    // The picker (the right first): its choice fills name and code.
    void BtnSelectGysClick();

private:
    void setSupplier(SupplierChange change, const QString &code, const QString &name);

    QWidget *m_window;
    QuoteLookupEnding m_quoteEnding;
    std::function<void(SupplierChange)> m_changed;
};

} // namespace lumora
