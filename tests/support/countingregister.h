// A register view that only counts how often it was read again, for window tests that check a
// save reloads the register once (and only after its commit). Header only: it needs the register
// core, which the support library does not link.
#pragma once

#include "registerview.h"

namespace lumora::test {

class CountingRegister : public RegisterView {
public:
    int reloads = 0;
    std::optional<RegisterRow> currentRow() const override { return std::nullopt; }
    QList<qint64> selectedIds() const override { return {}; }
    void clearSelection() override {}
    QList<RegisterRow> rows(const QList<qint64> &, const QStringList &) const override { return {}; }
    bool setCurrentId(qint64) override { return false; }
    void reload() override { ++reloads; }
    void reloadWith(const SqlCondition &) override {}
    void rebuildTree() override {}
    void reloadAttached() override {}
    QList<qint64> shownIds() const override { return {}; }
};

} // namespace lumora::test
