// 库存盘点: a stock count document; its save adds each line's counted difference to the stock.
#pragma once

#include "stockcountsave.h"
#include "stockdocumentwindow.h"

class QComboBox;
class QToolButton;

namespace lumora {

class Tfrmdzyhp_kcpd : public StockDocumentWindow {
    Q_OBJECT

public:
    explicit Tfrmdzyhp_kcpd(QWidget *parent = nullptr);

    QComboBox *Cmbpdr;
    QToolButton *BtnSelectPdr;

    // The document as the fields hold it.
    StockCountDocument document() const;

protected:
    void clearHeader() override;
    std::optional<DocumentRefusal> checkDocument() const override;
    QString saveDocument() override;
    void focusField(DocumentField field) override;
    void fillPrint(StockDocumentPrint &print) const override;
};

} // namespace lumora
