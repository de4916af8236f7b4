// The stock document windows as a test opens them: by kind, shown, so that the first document
// with its proposed number has started.
#pragma once

#include "tfrmdzyhp_ckdj.h"
#include "tfrmdzyhp_kcpd.h"
#include "tfrmdzyhp_rkdj.h"

#include <memory>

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

} // namespace lumora::test
