// The stock document windows as a test opens them: by kind, shown, so that the first document
// with its proposed number has started; and the three kinds as a _data table.
#pragma once

#include "tfrmdzyhp_ckdj.h"
#include "tfrmdzyhp_kcpd.h"
#include "tfrmdzyhp_rkdj.h"

#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(lumora::DocumentKind)

namespace lumora::test {

inline std::unique_ptr<StockDocumentWindow> OpenStockDocumentWindow(DocumentKind kind)
{
    std::unique_ptr<StockDocumentWindow> window;
    if (kind == DocumentKind::StockIn)
        window = std::make_unique<Tfrmdzyhp_rkdj>();
    else if (kind == DocumentKind::StockOut)
        window = std::make_unique<Tfrmdzyhp_ckdj>();
    else
        window = std::make_unique<Tfrmdzyhp_kcpd>();
    window->show();
    return window;
}

// A _data table's column "kind", a row for each of the stock-in, stock-out and count windows.
inline void EachStockDocumentKind()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::newRow("stock-in") << DocumentKind::StockIn;
    QTest::newRow("stock-out") << DocumentKind::StockOut;
    QTest::newRow("stock count") << DocumentKind::StockCount;
}

} // namespace lumora::test
