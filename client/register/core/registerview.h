// What a window of any subsystem may ask of the main window's asset register, without knowing
// the main window: the shell implements it and hands it over with every command it runs.
#pragma once

#include "sqlcondition.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace lumora {

// One row of the register: its `id` and the 41 asset fields by name.
struct RegisterRow {
    qint64 id = 0;
    QHash<QString, QVariant> values; // by field name, as the grid holds them (Money, qlonglong, QString)

    QString text(const QString &field) const { return values.value(field).toString(); }
};

class RegisterView {
public:
    virtual ~RegisterView() = default;

    // The row under the cursor; nullopt when the register is empty.
    virtual std::optional<RegisterRow> currentRow() const = 0;
    // The ids of the selected rows in the list's row order, whatever order they were clicked in
    // (the current row alone when nothing is selected).
    virtual QList<qint64> selectedIds() const = 0;
    virtual void clearSelection() = 0;
    // The shown rows of these ids, in the order given, with the fields named (all when empty);
    // an id not shown is left out.
    virtual QList<RegisterRow> rows(const QList<qint64> &ids, const QStringList &fields = {}) const = 0;
    // Makes the shown row of the id current; false when it is not shown.
    virtual bool setCurrentId(qint64 id) = 0;
    // Reads the register again with its current condition, staying on the current asset.
    virtual void reload() = 0;
    // Shows the assets of a condition (a search result) instead.
    virtual void reloadWith(const SqlCondition &condition) = 0;
    // Builds the navigation tree again (categories, departments, dictionaries changed).
    virtual void rebuildTree() = 0;
    // Reads the current asset's attached equipment again.
    virtual void reloadAttached() = 0;
    // The ids of every row of the list in the grid's order, once a list still loading is in.
    virtual QList<qint64> shownIds() const = 0;
};

} // namespace lumora
