// Lists whose rows stream in: a print or export of a list waits until the last row is in.
#pragma once

namespace lumora {

class GridRowsModel;

// Returns at once when the model is not loading; otherwise runs the event loop until its
// loadFinished().
void WaitForRows(GridRowsModel *model);

} // namespace lumora
