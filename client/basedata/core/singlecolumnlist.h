// A list of single texts kept in a table of its own (`id` + one text column): the eight
// dictionaries (`cfdd_set`, `zcmc_set`...) and the four custom lists (`zdy1`..`zdy4`).
//
// A member describes one such list: its table and column, the columns elsewhere that hold
// copies of its texts (rewritten when a value is renamed), and the texts of its refusals.
// SingleColumnList runs the rules over it:
// - a text is trimmed of blanks and control characters at both ends before anything else;
// - an empty text or one with a single quote is refused with the member's message;
// - a value is unique in its table by the database's comparison; the row being renamed is left
//   out of the test, so a change of letter case alone can be saved; the test and the write hold
//   the list's row of `number_series_lock`, so two workstations never store one value twice;
// - a rename updates the row and rewrites every copy column, in that one transaction (joining
//   the caller's when one is open); an unchanged text rewrites nothing;
// - an edit or delete of a row that is gone is a failure;
// - every value is bound, never spliced into the statement (a backslash is kept as typed).
// Table and column names come from the member descriptions of the program, never from input.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumora {

class NumberSeriesGuard;

// A column outside the list that holds copies of its texts.
struct CopyColumn {
    QString table;
    QString column;
    bool operator==(const CopyColumn &) const = default;
};

struct SingleColumnListMember {
    QString table;  // "cfdd_set", "zdy1"
    QString column; // "cfdd", "zdy1"
    // Rewritten from the old text to the new one on a rename, in this order.
    QList<CopyColumn> renameTargets;
    MessageText emptyText;       // the field is empty after trimming
    MessageText quoteText;       // the text holds a single quote
    MessageText duplicateOnAdd;  // another row holds the text
    MessageText duplicateOnEdit;

    // True when a rename rewrites asset rows (`zcinfo`), so the register must be read again.
    bool renamesAssets() const;
};

class SingleColumnList {
public:
    explicit SingleColumnList(SingleColumnListMember member);

    const SingleColumnListMember &member() const { return m_member; }

    // Without leading and trailing blanks: spaces (any Unicode space) and control characters.
    // Never a null string.
    static QString Trimmed(const QString &text);

    // The refusal of a text before any statement runs (empty, single quote); nullopt when the
    // text may go on to the duplicate test.
    std::optional<MessageText> check(const QString &text) const;

    // "SELECT <column>, id FROM <table>": the list's statement, to be ordered by id.
    QString listSelect() const;
    // Every value by id.
    QStringList values(const QSqlDatabase &db = Db::database()) const;

    // Adds the trimmed text; returns the new row's id. A refusal throws CheckFailed with the
    // member's message; a database failure throws DbError.
    qint64 add(const QString &text, const QSqlDatabase &db = Db::database()) const;

    // Gives row id the trimmed text. shownText is the value the operator edited: when the text
    // equals it exactly, nothing is tested or written (the row must still exist). Otherwise, in
    // one transaction: the row is locked and read, the duplicate test leaves it out, every copy
    // column holding the row's stored text is rewritten, then the row. Returns true when the
    // text changed. Throws CheckFailed (refusal) or DbError (failure, row gone); either way
    // nothing was written.
    bool rename(qint64 id, const QString &shownText, const QString &text,
                const QSqlDatabase &db = Db::database()) const;

    // Deletes row id; a row gone is a failure (DbError). Copies keep their text.
    void remove(qint64 id, const QSqlDatabase &db = Db::database()) const;

private:
    // Runs work in one transaction holding the list's lock row (see NumberSeriesGuard), so the
    // duplicate test and the write are one step; a taken value throws CheckFailed(duplicate).
    void runLocked(const QSqlDatabase &db, const std::function<void(NumberSeriesGuard &)> &work,
                   const MessageText &duplicate) const;

    SingleColumnListMember m_member;
};

} // namespace lumora
