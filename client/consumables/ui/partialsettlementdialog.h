// The amount of a stock-in paid, or of a return refunded, at once while the document is entered.
// It only answers the amount; the document window sets its way from WayAfterPartial and its save
// turns the amount into money rows.
#pragma once

#include "money.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumora {

class PartialSettlementDialog : public QDialog {
    Q_OBJECT

public:
    enum class Kind { Payment, Refund };

    // due: the document's draft lines added up; recorded: the amount confirmed before (nullopt:
    // none); number: the document's, shown beside its caption. Returns the amount confirmed,
    // nullopt when the operator left without confirming.
    static std::optional<Money> ask(Kind kind, Money due, std::optional<Money> recorded, QWidget *parent,
                                    const QString &number = QString());

    PartialSettlementDialog(Kind kind, const QString &number, Money due, std::optional<Money> recorded,
                            QWidget *parent = nullptr);

    std::optional<Money> confirmed() const { return m_confirmed; }

    void BtnokClick();

    QLabel *Lblid = nullptr;
    QLabel *Lblyingfu = nullptr; // Lblyingtui
    QLineEdit *Edtbenci = nullptr;
    QLabel *Lblweifu = nullptr; // Lblweitui
    QPushButton *Btnok = nullptr;
    QPushButton *Btnclose = nullptr;

private:
    Kind m_kind;
    Money m_due;
    std::optional<Money> m_confirmed;
};

} // namespace lumora
