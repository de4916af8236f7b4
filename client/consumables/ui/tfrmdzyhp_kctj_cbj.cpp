/*
 * Shows the current row's cost price read-only beside an empty field for the new price. BtnOkClick
 * checks the typed text and asks a question built from both prices. It then writes the new price
 * inside a transaction and accepts the dialog only when that succeeds.
 */
#include "tfrmdzyhp_kctj_cbj.h"

#include "dialogkeys.h"
#include "messages.h"
#include "recordlistwindow.h"
#include "selectallonclick.h"
#include "stockstatistics.h"
#include "transactionui.h"

#include <QLineEdit>
#include <QPushButton>

namespace lumora {

Tfrmdzyhp_kctj_cbj::Tfrmdzyhp_kctj_cbj(const RecordListWindow &list, QWidget *parent)
    : ItemValueDialog(list, parent)
{
    setObjectName(QStringLiteral("frmdzyhp_kctj_cbj"));
    setWindowTitle(QStringLiteral("修改物品成本价"));
    // A "cbj" text that does not parse is shown as a default Money value with two decimals rather
    // than stopping the dialog.
    Edtycbj =
        addField(QStringLiteral("原成本价"), QStringLiteral("Edtycbj"),
                 Money::parse(list.currentText(QStringLiteral("cbj"))).value_or(Money()).toText(2), true);
    Edtxcbj = addField(QStringLiteral("现成本价"), QStringLiteral("Edtxcbj"), {});
    DialogKeys::moneyField(Edtxcbj);
    DialogKeys::enterFocuses(Edtxcbj, BtnOk);
    SelectAllOnClick(Edtxcbj);
    Edtxcbj->setFocus();
}

void Tfrmdzyhp_kctj_cbj::BtnOkClick()
{
    const QString typed = Edtxcbj->text();
    if (const std::optional<MessageText> refusal = StockStatistics::CheckCostPrice(typed)) {
        Messages::show(*refusal, this);
        Edtxcbj->setFocus();
        return;
    }
    if (!Messages::question(QStringLiteral("提示"),
                            StockStatistics::CostQuestion(*Money::parse(Edtycbj->text()), typed), this))
        return;
    // CheckCostPrice has already accepted the text, so the parse is taken as present. The text is
    // trimmed before it is parsed.
    const Money price = *Money::parse(typed.trimmed());
    const qint64 id = itemId();
    if (RunInTransaction(
            this, [&] { StockStatistics::setCostPrice(id, price); },
            MessageText{QStringLiteral("提示"), QStringLiteral("成本价调整成功！")}))
        accept();
}

} // namespace lumora
