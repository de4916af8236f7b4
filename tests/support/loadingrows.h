// A query list that says it is still reading its rows until the test lets it finish.
#pragma once

#include "queryrowsmodel.h"

namespace lumora::test {

class LoadingRows : public QueryRowsModel {
public:
    bool loading = true;
    bool isLoading() const override { return loading; }
    void finish()
    {
        loading = false;
        emit loadFinished();
    }
};

} // namespace lumora::test
