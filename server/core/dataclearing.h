// Clearing chosen groups of data: records inside a date range, or whole base-data tables.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace lumora {

struct ClearingItem {
    QString box;     // the check box's name
    QString caption; // its caption
    QStringList statements;
};

class DataClearing {
public:
    enum class Tab { DateRange, BaseData };

    // In the order of processing. Date-range statements take the start and end as their
    // two values ("yyyy-mm-dd", or with the times of day for the log).
    static const QList<ClearingItem> &Items(Tab tab);

    // Runs the statements of every ticked item (ticked[i] for Items(tab)[i]) in one
    // transaction; progress(k) after item k below the last. progress runs inside the work, once
    // more from 1 when the work runs again: it may paint, never run the event loop.
    static TransactionResult Clear(Tab tab, const QList<bool> &ticked, const QDate &start, const QDate &end,
                                   const std::function<void(int)> &progress = {});

    static MessageText NothingTicked(Tab tab);
    static MessageText Question(Tab tab);
    static MessageText Success(Tab tab);
};

} // namespace lumora
