// One import of rows into the database: the columns found by their headers, the checking pass
// that stops at the first bad cell, and the inserting pass cut into steps that report progress.
// The caller runs the inserting pass inside one transaction.
#pragma once

#include "db.h"
#include "importrules.h"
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

    // Writes every row from the first, rowsPerInsert() to a statement, with progress(done, total)
    // after each; inside the caller's transaction, which may run it again after a rollback (the
    // rules restart() first). Throws the DbError that ended it, kept whole in lastError(), or a
    // row the rules refuse as CheckFailed, worded as check() words its refusals and kept in
    // lastRefusal().
    void insertAll(const std::function<void(int done, int total)> &progress = {});
    const std::optional<DbError> &lastError() const { return m_lastError; }
    const std::optional<MessageText> &lastRefusal() const { return m_lastRefusal; }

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
    std::optional<DbError> m_lastError;
    std::optional<MessageText> m_lastRefusal;
};

} // namespace lumora
