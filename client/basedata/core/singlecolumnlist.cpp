#include "singlecolumnlist.h"

#include "numberseriesguard.h"

#include <utility>

namespace lumora {

namespace {

bool IsBlank(QChar c)
{
    return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control;
}

} // namespace

bool SingleColumnListMember::renamesAssets() const
{
    for (const CopyColumn &target : renameTargets)
        if (target.table == QLatin1String("zcinfo"))
            return true;
    return false;
}

SingleColumnList::SingleColumnList(SingleColumnListMember member) : m_member(std::move(member)) {}

QString SingleColumnList::Trimmed(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsBlank(text.at(first)))
        ++first;
    while (last > first && IsBlank(text.at(last - 1)))
        --last;
    // An empty edit gives a null string, which would be bound as NULL into a NOT NULL column.
    QString trimmed = text.mid(first, last - first);
    return trimmed.isNull() ? QStringLiteral("") : trimmed;
}

std::optional<MessageText> SingleColumnList::check(const QString &text) const
{
    const QString value = Trimmed(text);
    if (value.isEmpty())
        return m_member.emptyText;
    if (value.contains(u'\''))
        return m_member.quoteText;
    return std::nullopt;
}

QString SingleColumnList::listSelect() const
{
    return QStringLiteral("SELECT %1, id FROM %2").arg(m_member.column, m_member.table);
}

QStringList SingleColumnList::values(const QSqlDatabase &db) const
{
    SqlQuery query(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(m_member.column, m_member.table), db);
    query.exec();
    QStringList values;
    while (query.next())
        values << query.text(0);
    return values;
}

qint64 SingleColumnList::add(const QString &text, const QSqlDatabase &db) const
{
    if (const std::optional<MessageText> refusal = check(text))
        throw CheckFailed(*refusal);
    const QString value = Trimmed(text);
    qint64 id = 0;
    runLocked(db, [&](NumberSeriesGuard &guard) {
        guard.claim(value);
        SqlQuery insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(m_member.table, m_member.column),
                        {value}, db);
        insert.exec();
        id = insert.lastInsertId().toLongLong();
    }, m_member.duplicateOnAdd);
    return id;
}

void SingleColumnList::runLocked(const QSqlDatabase &db, const std::function<void(NumberSeriesGuard &)> &work,
                                 const MessageText &duplicate) const
{
    // The values are unique without a unique key: the list's lock row makes the test and the
    // write one step for every workstation. The guard belongs to one run of the work: a run
    // started again after a conflict must take and count up the lock row afresh.
    const TransactionResult result = RunInTransaction(
        [&] {
            NumberSeriesGuard guard({m_member.table + u'.' + m_member.column, m_member.table, m_member.column},
                                    duplicate, db);
            work(guard);
        },
        db);
    if (result.status == TransactionResult::Status::CheckFailed)
        throw CheckFailed(result.message);
    if (!result.ok())
        throw DbError(result.message.text);
}

bool SingleColumnList::rename(qint64 id, const QString &shownText, const QString &text, const QSqlDatabase &db) const
{
    if (const std::optional<MessageText> refusal = check(text))
        throw CheckFailed(*refusal);
    const QString value = Trimmed(text);
    const QString rowSelect =
        QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(m_member.column, m_member.table);
    if (value == shownText) {
        // Nothing to write, but saving a row another workstation deleted is no success.
        if (!QueryValue(rowSelect, {QVariant(id)}, db).isValid())
            throw DbError(QStringLiteral("要修改的记录已不存在，可能已被其他用户删除。"));
        return false;
    }

    runLocked(db, [&](NumberSeriesGuard &guard) {
        // The copies hold what the row holds now, which another workstation may have renamed
        // since the list was read; the lock keeps it so until the commit.
        const QVariant stored = QueryValue(rowSelect + QStringLiteral(" FOR UPDATE"), {QVariant(id)}, db);
        if (!stored.isValid())
            throw DbError(QStringLiteral("要修改的记录已不存在，可能已被其他用户删除。"));
        guard.claim(value, id);
        const QString oldText = stored.toString();
        for (const CopyColumn &target : m_member.renameTargets)
            Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(target.table, target.column),
                    {value, oldText}, db);
        ExecuteOneRow(QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(m_member.table, m_member.column),
                      {value, QVariant(id)}, db);
    }, m_member.duplicateOnEdit);
    return true;
}

void SingleColumnList::remove(qint64 id, const QSqlDatabase &db) const
{
    ExecuteOneRow(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(m_member.table), {QVariant(id)}, db);
}

} // namespace lumora
