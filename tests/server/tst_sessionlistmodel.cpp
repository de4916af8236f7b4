// The server window's session list: batches of changes leave the rows in their order, and every
// row is found again by its address and port, whichever way the batch went (row by row or by
// one reset).
#include "sessionlistmodel.h"

#include <QSignalSpy>
#include <QtTest>

using namespace lumora;

namespace {

SessionRow row(const QString &text) // "ip:port name"
{
    const QStringList parts = text.split(u' ');
    const QStringList endpoint = parts.at(0).split(u':');
    return {endpoint.at(0), parts.value(1), endpoint.at(1), QStringLiteral("2024-01-01 08:00:00")};
}

// "+ip:port name" added, "~oldport ip:port name" moved, "-ip:port" removed.
SessionChange change(const QString &text)
{
    if (text.startsWith(u'+'))
        return SessionChange::added(row(text.mid(1)));
    if (text.startsWith(u'-')) {
        const QStringList endpoint = text.mid(1).split(u':');
        return SessionChange::removed(endpoint.at(0), endpoint.at(1));
    }
    const qsizetype blank = text.indexOf(u' ');
    return SessionChange::moved(text.mid(1, blank - 1), row(text.mid(blank + 1)));
}

// Rebuilds each row in the same "ip:port name" form that row() reads, so expected lists compare
// directly with the texts the rows were made from.
QStringList shown(const SessionListModel &model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows << model.index(r, 0).data().toString() + u':' + model.index(r, 2).data().toString() + u' ' +
                    model.index(r, 1).data().toString();
    return rows;
}

// Ports are 5000 plus the index, so they rise with each row; later checks of order rely on this.
QStringList many(int count)
{
    QStringList rows;
    for (int i = 1; i <= count; ++i)
        rows << QStringLiteral("10.0.0.%1:%2 WS-%1").arg(i).arg(5000 + i);
    return rows;
}

} // namespace

class TestSessionListModel : public QObject {
    Q_OBJECT

private slots:
    void batches_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("reset"); // taken out with one reset of the list

        const QStringList two{QStringLiteral("10.0.0.1:1 A"), QStringLiteral("10.0.0.2:2 B")};
        QTest::newRow("added at the end")
            << two << QStringList{QStringLiteral("+10.0.0.3:3 C")}
            << QStringList{two.at(0), two.at(1), QStringLiteral("10.0.0.3:3 C")} << false;
        QTest::newRow("moved to a new connection")
            << two << QStringList{QStringLiteral("~1 10.0.0.1:9 A")}
            << QStringList{QStringLiteral("10.0.0.1:9 A"), two.at(1)} << false;
        QTest::newRow("name replaced in place")
            << two << QStringList{QStringLiteral("~2 10.0.0.2:2 B2")}
            << QStringList{two.at(0), QStringLiteral("10.0.0.2:2 B2")} << false;
        // The old port 7 is not listed, so the move appends the row instead of replacing one.
        QTest::newRow("moved, unknown: added")
            << two << QStringList{QStringLiteral("~7 10.0.0.7:8 G")}
            << QStringList{two.at(0), two.at(1), QStringLiteral("10.0.0.7:8 G")} << false;
        QTest::newRow("removed, unknown: passed over")
            << two << QStringList{QStringLiteral("-10.0.0.1:2"), QStringLiteral("-10.0.0.9:1")} << two
            << false;
        QTest::newRow("removed in the middle, then added")
            << QStringList{two.at(0), two.at(1), QStringLiteral("10.0.0.3:3 C")}
            << QStringList{QStringLiteral("-10.0.0.2:2"), QStringLiteral("+10.0.0.4:4 D")}
            << QStringList{two.at(0), QStringLiteral("10.0.0.3:3 C"), QStringLiteral("10.0.0.4:4 D")}
            << false;
        // C is added and removed, and D is added and then moved, all in one batch; only D's final
        // form may be left, at the end.
        QTest::newRow("added and gone in one batch")
            << two
            << QStringList{QStringLiteral("+10.0.0.3:3 C"), QStringLiteral("+10.0.0.4:4 D"),
                           QStringLiteral("-10.0.0.3:3"), QStringLiteral("~4 10.0.0.4:5 D")}
            << QStringList{two.at(0), two.at(1), QStringLiteral("10.0.0.4:5 D")} << false;
        // B's row is removed before A moves onto B's old port; lookup by address and port must
        // then find A's row alone, at index 0.
        QTest::newRow("a connection's row gives way to a moved one")
            << QStringList{QStringLiteral("10.0.0.1:1 A"), QStringLiteral("10.0.0.1:2 B")}
            << QStringList{QStringLiteral("-10.0.0.1:2"), QStringLiteral("~1 10.0.0.1:2 A")}
            << QStringList{QStringLiteral("10.0.0.1:2 A")} << false;

        // Removes the 20 odd rows of 40 in one batch, a batch this test expects to be applied by a
        // single reset.
        QStringList changes;
        for (int i = 1; i <= 40; i += 2)
            changes << QStringLiteral("-10.0.0.%1:%2").arg(i).arg(5000 + i);
        changes << QStringLiteral("+10.0.1.1:7 NEW") << QStringLiteral("~5002 10.0.0.2:6002 WS-2");
        QStringList left;
        for (int i = 2; i <= 40; i += 2)
            left << QStringLiteral("10.0.0.%1:%2 WS-%1").arg(i).arg(i == 2 ? 6002 : 5000 + i);
        left << QStringLiteral("10.0.1.1:7 NEW");
        QTest::newRow("many gone at once") << many(40) << changes << left << true;
    }
    void batches()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, after);
        QFETCH(bool, reset);
        SessionListModel model;
        QList<SessionRow> rows;
        for (const QString &text : before)
            rows << row(text);
        model.reset(rows);
        QList<SessionChange> batch;
        for (const QString &text : changes)
            batch << change(text);
        // The spy is attached after the first reset, so it counts only resets made by apply().
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.apply(batch);
        QCOMPARE(shown(model), after);
        QCOMPARE(resets.count(), reset ? 1 : 0);
        // Every row must be found at its own index, so the lookup has to be kept in step through
        // removals and resets.
        for (int r = 0; r < model.rowCount(); ++r)
            QCOMPARE(model.find(model.at(r).ip, model.at(r).port), r);
        // indexOf gives -1 when C is not expected, so this also checks that a missing or removed
        // row is reported as -1.
        QCOMPARE(model.find(QStringLiteral("10.0.0.3"), QStringLiteral("3")),
                 after.indexOf(QStringLiteral("10.0.0.3:3 C")));
    }

    // Many workstations coming and going in batches stay found, in the order they came.
    void longListStaysIndexed()
    {
        SessionListModel model;
        QList<SessionChange> added;
        for (const QString &text : many(2000))
            added << SessionChange::added(row(text));
        model.apply(added);
        QList<SessionChange> gone;
        for (int i = 1; i <= 2000; i += 3)
            gone << SessionChange::removed(QStringLiteral("10.0.0.%1").arg(i), QString::number(5000 + i));
        model.apply(gone);
        // Removing i = 1, 4, …, 1999 takes (1999 − 1) / 3 + 1 = 667 rows.
        QCOMPARE(model.rowCount(), 2000 - 667);
        for (int r = 0; r < model.rowCount(); ++r) {
            QCOMPARE(model.find(model.at(r).ip, model.at(r).port), r);
            // Ports rise strictly from row to row, which shows the surviving rows kept the order
            // in which they were added.
            QVERIFY(r == 0 || model.at(r).port.toInt() > model.at(r - 1).port.toInt());
        }
    }
};

QTEST_GUILESS_MAIN(TestSessionListModel)
#include "tst_sessionlistmodel.moc"
