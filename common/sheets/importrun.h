// One import of rows into the database: the columns found by their headers, the checking pass
// that stops at the first bad cell, and the inserting pass cut into steps that report progress.
// The caller runs the inserting pass inside one transaction.
#pragma once

#include "db.h"
#include "importrules.h"
#include "longtask.h"
#include "messagekind.h"

#include <QList>
#include <QPair>

#include <functional>

#include <optional>

namespace lumora {

class ImportRun {
public:
    ImportRun(const ImportRowSource &source, ImportRules &rules);

    int rowCount() const { return m_rows.rowCount(); }
    const ImportRows &rows() const { return m_rows; }
    // The field's index in the rules' list, -1 when the rules have no such field.
    int fieldIndex(const QString &name) const;

    // Column by column from the left, each column's rows from the top, each cell's checks in
    // the rules' order after its length: the first failure, as "要导入的EXCEL数据中，第" + row +
    // its text (caption "提示", warning icon); nullopt when every row passes. Throws DbError.
    std::optional<MessageText> check() const;

    // Writes the next rows; more is false after the last. A database failure ends the job
    // with its text, and lastError() keeps it whole; a row the rules refuse while writing ends
    // it with lastRefusal(), worded as check() words its refusals.
    LongTask::Chunk insertStep();
    const std::optional<DbError> &lastError() const { return m_lastError; }
    const std::optional<MessageText> &lastRefusal() const { return m_lastRefusal; }
    // Every step from the first row (restart() first: a work run again after a rollback starts
    // over), progress(done, total) after each; inside the caller's transaction. Throws the
    // DbError that ended it, or the refusal as CheckFailed.
    void insertAll(const std::function<void(int done, int total)> &progress = {});
    // Back to the first row with no failure, and the rules as before their first rows.
    void restart();

private:
    struct Failure {
        int row = -1;
        QString text;
    };
    // column -1: a field without a column whose cells count as empty.
    Failure checkColumn(int column, const ImportField &field, bool givesValue) const;
    // The characters the field's column keeps; 0 when unknown, not a text column, or a checked
    // date (stored as its day alone).
    int maxLength(const ImportField &field) const;
    MessageText refusal(const Failure &failure) const;

    const ImportRowSource &m_source;
    ImportRules &m_rules;
    QList<ImportField> m_fields;
    QList<QPair<int, int>> m_matched; // (column, field) left to right
    ImportRows m_rows;
    int m_nextRow = 0;
    std::optional<DbError> m_lastError;
    std::optional<MessageText> m_lastRefusal;
};

} // namespace lumora
