/*
 * Blocks until a streaming grid model holds all its rows, keeping the event loop running
 * meanwhile.
 */
#include "waitforrows.h"

#include "gridrowsmodel.h"

#include <QEventLoop>

namespace lumora {

void WaitForRows(GridRowsModel *model)
{
    if (!model || !model->isLoading())
        return;
    QEventLoop loop;
    QObject::connect(model, &GridRowsModel::loadFinished, &loop, &QEventLoop::quit);
    // Rechecked after connecting, so a load that finishes in between does not leave exec() waiting
    // forever.
    if (model->isLoading())
        loop.exec();
}

} // namespace lumora
