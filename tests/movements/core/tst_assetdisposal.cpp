// Disposal against the database: the archived card is the live card in every column, the
// disposal names it, the card leaves the register; a lend or a vanished card refuses the save
// under the card's lock; a failing last statement leaves every table as it was.
#include "assetdisposal.h"
#include "db.h"
#include "failingtrigger.h"
#include "lendsave.h"
#include "reportvalue.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

using namespace lumora;

namespace {

// kDay is the date of every disposal and lend here; singleRoundTrip expects it back as 2026-05-31
// in zc_ql.qlrq, and batchRoundTrip counts the disposal rows by that date.
const QDate kDay(2026, 5, 31);

// A card with a value in every column, and the edge values a copy may lose.
AssetRecord fullCard(const QString &zcbh, const QString &zcmc)
{
    // Values chosen so a lossy copy shows: a character outside the basic plane and a quote in
    // ggxh, an emoji in sccj, the leap day 2020-02-29, amounts at the fourth decimal and a large
    // negative jczl.
    AssetRecord card;
    card.zcbh = zcbh;
    card.zcmc = zcmc;
    card.ggxh = QStringLiteral("𠀀-Ⅱ型 'quoted'");
    card.zcfl = QStringLiteral("01.办公设备");
    card.xxpz = QStringLiteral("配置");
    card.gbbm = QStringLiteral("GB-7");
    card.sccj = QStringLiteral("厂家😀");
    card.ccrq = QString(); // an empty date stays empty
    card.zjfs = QStringLiteral("购入");
    // The backslash here and the line breaks, tab and trailing space of bz below must reach
    // qlzcinfo unchanged for compareCards and the client comparison to pass.
    card.sybm = QStringLiteral("总部\\财务部");
    card.syqk = QStringLiteral("在用");
    card.cfdd = QStringLiteral("库房");
    card.bgry = QStringLiteral("张三");
    card.gzrq = QStringLiteral("2020-02-29");
    card.zcsl = 3;
    card.jldw = QStringLiteral("台");
    card.dj = Money::parse(QStringLiteral("0.0001")).value();
    card.yz = Money::parse(QStringLiteral("0.0003")).value();
    card.ljzj = Money::parse(QStringLiteral("0.0001")).value();
    card.jz = Money::parse(QStringLiteral("0.0002")).value();
    card.jczl = Money::parse(QStringLiteral("-12345678.9999")).value();
    card.zjff = QStringLiteral("平均年限法");
    card.yjsynx = 7;
    card.bz = QStringLiteral("第一行\n第二行\r\n第三行\t末尾 ");
    card.djrq = QStringLiteral("2021-01-01");
    card.djr = QStringLiteral("系统管理员");
    // Each of the four custom slots gets its own value, for example 类别2, 文本2𠀀 and 2.0001 in slot
    // 2, so a slot copied to another index changes the archived card.
    for (int i = 0; i < 4; ++i) {
        card.zdylb[i] = QStringLiteral("类别%1").arg(i);
        card.zdywb[i] = QStringLiteral("文本%1𠀀").arg(i);
        card.zdysz[i] = Money::parse(QStringLiteral("%1.0001").arg(i)).value();
    }
    card.zdyrq = {QStringLiteral("2022-03-04"), QString(), QStringLiteral("1999-12-31")};
    return card;
}

// The card goes into the register table zcinfo, as the counts after each disposal show; the
// returned id is what dispose takes.
qint64 insertCard(const AssetRecord &card, const QSqlDatabase &db = Db::database())
{
    AssetRepository repository(db);
    return repository.insert(card);
}

// qlfs and qlr carry spaces around them: singleRoundTrip expects 报废 and 李四 stored without them,
// while the quote in pzr must be stored as given, 王'五.
DisposalInput disposalInput()
{
    DisposalInput input;
    input.qlrq = kDay;
    input.qlfs = QStringLiteral(" 报废 ");
    input.qlr = QStringLiteral(" 李四 ");
    input.pzr = QStringLiteral("王'五");
    input.bz = QStringLiteral("清理备注");
    return input;
}

int count(const QString &sql)
{
    return QueryValue(sql).toInt();
}

// Each save runs inside one transaction, and its result becomes one string to compare: "saved", or
// the text of the refusal or error; tests that expect a refusal then compare tables() to prove
// nothing stayed written.
QString outcome(const std::function<void()> &work)
{
    const TransactionResult result = RunInTransaction(work);
    return result.ok() ? QStringLiteral("saved") : result.message.text;
}

// Every table a disposal touches, as text, to compare before and after.
QString tables()
{
    // Four fields per row joined by |, and a "--" line closing each table, so a row moving from
    // one table to another also changes the text.
    QString all;
    for (const char *sql : {"SELECT id, zcbh, zcmc, bz FROM zcinfo ORDER BY id",
                            "SELECT id, zcbh, zcmc, bz FROM qlzcinfo ORDER BY id",
                            "SELECT id, zcbh, ql_id, qlzcinfo_id FROM zc_ql ORDER BY id",
                            "SELECT id, zcbh, jc_id FROM zc_jc ORDER BY id"}) {
        SqlQuery query(QString::fromUtf8(sql));
        query.exec();
        while (query.next())
            all += query.text(0) + u'|' + query.text(1) + u'|' + query.text(2) + u'|' + query.text(3) + u'\n';
        all += QStringLiteral("--\n");
    }
    return all;
}

// The same card read column by column, by name.
void compareCards(const AssetRecord &archived, const AssetRecord &live)
{
    // Comparing by column name through value() finds a column written to the wrong place, and the
    // failure message names the column that differs.
    for (const QString &column : AssetRecord::Columns())
        QVERIFY2(archived.value(column) == live.value(column), qPrintable(column));
}

} // namespace

// Each test starts from a reset database; m_database is created once for the whole case and
// dropped after the last test.
class TestAssetDisposal : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

    // The 41 columns of one row as the mariadb client prints them; empty on failure.
    QByteArray clientRow(const QString &table, qint64 id) const
    {
        // The mariadb command-line client reads the row outside the program, in batch mode without
        // column names, so the text compared is what the server itself returns for the 41 columns.
        QProcess client;
        client.start(QStringLiteral("mariadb"), test::TestDatabase::clientArguments()
                                                    << "--batch"
                                                    << "--skip-column-names" << m_database.name() << "-e"
                                                    << QStringLiteral("SELECT %1 FROM %2 WHERE id = %3")
                                                           .arg(AssetRecord::Columns().join(u','), table)
                                                           .arg(id));
        // A client that does not finish within 30 seconds or exits with an error gives an empty
        // row, which singleRoundTrip refuses through its isEmpty check.
        if (!client.waitForFinished(30000) || client.exitCode() != 0)
            return {};
        return client.readAllStandardOutput();
    }

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // listed and ticked are the rows shown and ticked in the batch window; a row passes when text
    // and focus are empty, meaning no refusal.
    void checksInOrder_data()
    {
        QTest::addColumn<int>("listed"); // -1: the single window
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QString>("qlfs");
        QTest::addColumn<QString>("qlr");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");

        // A method of a single space is refused like an empty one, and the method is checked
        // before the disposer, who is empty in this row too.
        QTest::newRow("single: method first") << -1 << 0 << " "
                                              << ""
                                              << "请填写清理方式！"
                                              << "Cmbqlfs";
        QTest::newRow("single: disposer") << -1 << 0 << "报废"
                                          << " "
                                          << "请填写清理人！"
                                          << "Edtqlr";
        // A method outside the usual ones still passes: only an empty method or disposer is
        // refused.
        QTest::newRow("single: passes") << -1 << 0 << "自定方式"
                                        << "李四"
                                        << ""
                                        << "";
        // With an empty list and both method and disposer empty, the list's message comes first:
        // the batch checks run list, method, disposer, ticked rows.
        QTest::newRow("batch: empty list first") << 0 << 0 << ""
                                                 << ""
                                                 << "表格内没有要准备要清理的资产！"
                                                 << "ListView1";
        QTest::newRow("batch: method") << 2 << 0 << ""
                                       << ""
                                       << "请填写清理方式！"
                                       << "Cmbqlfs";
        QTest::newRow("batch: disposer") << 2 << 0 << "报废"
                                         << ""
                                         << "请填写清理人！"
                                         << "Edtqlr";
        // Two rows listed and none ticked: refused only after method and disposer have passed.
        QTest::newRow("batch: nothing ticked") << 2 << 0 << "报废"
                                               << "李四"
                                               << "表格内还没有选取准备要清理的资产，请选取！"
                                               << "ListView1";
        QTest::newRow("batch: passes") << 2 << 1 << "报废"
                                       << "李四"
                                       << ""
                                       << "";
    }
    void checksInOrder()
    {
        QFETCH(int, listed);
        QFETCH(int, ticked);
        QFETCH(QString, qlfs);
        QFETCH(QString, qlr);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        DisposalInput input = disposalInput();
        input.qlfs = qlfs;
        input.qlr = qlr;
        // A negative listed chooses the single window's checks; otherwise the batch checks get the
        // listed and ticked counts.
        const std::optional<EntryRefusal> refusal =
            listed < 0 ? CheckDisposal(input) : CheckBatchDisposal(input, listed, ticked);
        // No refusal compares as an empty text and an empty focus.
        QCOMPARE(refusal ? refusal->message.text : QString(), text);
        QCOMPARE(refusal ? refusal->focus : QString(), focus);
    }

    // The archived card equals the live card in all 41 columns, by name and through the mariadb
    // client; the disposal row names it; the card is gone from the register.
    void singleRoundTrip()
    {
        // The card's name holds a line break, which the archive copy and the client's text must
        // both keep.
        const qint64 id = insertCard(fullCard(QStringLiteral("ZC-1"), QStringLiteral("电脑\n二号")));
        const AssetRecord live = *AssetRepository().read(id);
        // The client's text of the live row is read before the save, since the card leaves zcinfo
        // when it is disposed of.
        const QByteArray liveText = clientRow(QStringLiteral("zcinfo"), id);
        // A disposal row already holding QL202605310001 makes the proposed number taken, so the
        // save must store the next one, QL202605310002.
        Execute("INSERT INTO zc_ql (zcbh, ql_id) VALUES ('X', 'QL202605310001')");
        AssetDisposal::Saved saved;
        QCOMPARE(outcome([&] { saved = AssetDisposal().dispose(id, disposalInput(), "QL202605310001"); }),
                 QString("saved"));
        // The proposal was taken meanwhile: the next number is stored.
        QCOMPARE(saved.qlId, QString("QL202605310002"));
        QCOMPARE(saved.moved.size(), 1);
        const AssetDisposal::Moved moved = saved.moved.first();
        QCOMPARE(moved.assetId, id);
        const std::optional<AssetRecord> archived =
            AssetRepository().read(moved.archiveId, AssetTable::Archive);
        QVERIFY(archived);
        compareCards(*archived, live);
        // The register is now empty and the archive holds exactly the one card.
        QCOMPARE(count("SELECT COUNT(*) FROM zcinfo"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM qlzcinfo"), 1);

        SqlQuery row("SELECT zcbh, qlrq, qlfs, qlr, pzr, bz, ql_id, qlzcinfo_id FROM zc_ql WHERE id = ?",
                     {moved.disposalId});
        row.exec();
        QVERIFY(row.next());
        QCOMPARE(row.text(0), QString("ZC-1"));
        QCOMPARE(row.text(1), QString("2026-05-31"));
        QCOMPARE(row.text(2), QString("报废"));
        QCOMPARE(row.text(3), QString("李四"));
        QCOMPARE(row.text(4), QString("王'五"));
        QCOMPARE(row.text(5), QString("清理备注"));
        QCOMPARE(row.text(6), QString("QL202605310002"));
        QCOMPARE(row.value(7).toLongLong(), moved.archiveId);

        // The client comparison runs last, so a machine without the client skips only it, after
        // every other check has run.
        if (QStandardPaths::findExecutable(QStringLiteral("mariadb")).isEmpty())
            QSKIP("the mariadb client is missing (scripts/packages.sh installs it)");
        QVERIFY(!liveText.isEmpty());
        // The archived row printed by the client equals the live row's text byte for byte.
        QCOMPARE(clientRow(QStringLiteral("qlzcinfo"), moved.archiveId), liveText);
    }

    // A stored amount beyond what the program holds (the card's DECIMAL(19,4) holds more) stops
    // the disposal with the reason; the card is never archived with 0 in its place.
    void amountBeyondTheRangeStops()
    {
        const qint64 id = insertCard(fullCard(QStringLiteral("ZC-1"), QStringLiteral("电脑")));
        // yz is stored beyond the range the program holds, and jz one ten-thousandth below its
        // lower bound; the expected message names the yz value.
        Execute("UPDATE zcinfo SET yz = 999999999999999.9999, jz = -922337203685477.5809 WHERE id = ?",
                {QVariant(id)});
        const QString before = tables();
        const QString refusal = outcome([&] { AssetDisposal().dispose(id, disposalInput(), "QL202605310001"); });
        QCOMPARE(refusal, QString("数据库中的金额“999999999999999.9999”超出了本系统能处理的范围"
                                  "（-922337203685477.5808 至 922337203685477.5807），操作已停止，什么也没有改变。"));
        // Nothing changed in any table, and yz is still the stored value rather than 0 or a
        // cut-off amount.
        QCOMPARE(tables(), before);
        QCOMPARE(QueryValue("SELECT yz FROM zcinfo WHERE id = ?", {QVariant(id)}).toString(),
                 QString("999999999999999.9999"));
    }

    // The card as committed when the save locks it is archived, not what a list showed: another
    // workstation's edit after the window opened is kept.
    void archivesTheLiveCard()
    {
        const qint64 id = insertCard(fullCard(QStringLiteral("ZC-1"), QStringLiteral("电脑")));
        // Another connection renames the card and changes dj before the save; Execute's "1" shows
        // one row was updated.
        const QStringList outcomes = test::RunAsWorkstations(
            m_database.name(), {[&](QSqlDatabase db) {
                return QString::number(
                    Execute("UPDATE zcinfo SET zcmc = '新名称', dj = 9.5 WHERE id = ?", {id}, db));
            }});
        QCOMPARE(outcomes, QStringList{"1"});
        AssetDisposal::Saved saved;
        QCOMPARE(outcome([&] { saved = AssetDisposal().dispose(id, disposalInput(), "QL202605310001"); }),
                 QString("saved"));
        // The archived card carries the other workstation's name and price, read when the save
        // locked the card.
        SqlQuery archived("SELECT zcmc, dj FROM qlzcinfo WHERE id = ?", {saved.moved.value(0).archiveId});
        archived.exec();
        QVERIFY(archived.next());
        QCOMPARE(archived.text(0), QString("新名称"));
        QCOMPARE(archived.money(1), Money::parse(u"9.5").value());
    }

    // Three cards under one number, in the list's order, each archived as it is.
    void batchRoundTrip()
    {
        QList<DisposalItem> items;
        QList<AssetRecord> live;
        // The cards are listed out of number order, ZC-3, ZC-1, ZC-2, so the moved entries
        // matching live by index prove the list's order is kept.
        for (const char *zcbh : {"ZC-3", "ZC-1", "ZC-2"}) {
            const qint64 id = insertCard(fullCard(QString::fromUtf8(zcbh), QStringLiteral("名称'𠀀")));
            live << *AssetRepository().read(id);
            items << DisposalItem{QString::fromUtf8(zcbh), QStringLiteral("名称'𠀀")};
        }
        // ZC-9 is not in the list and must stay, which the count of zcinfo at the end checks.
        insertCard(fullCard(QStringLiteral("ZC-9"), QStringLiteral("留下")));
        AssetDisposal::Saved saved;
        QCOMPARE(
            outcome([&] { saved = AssetDisposal().disposeBatch(items, disposalInput(), "QL202605310001"); }),
            QString("saved"));
        // No row has taken the proposed number, so all three disposals store it unchanged.
        QCOMPARE(saved.qlId, QString("QL202605310001"));
        QCOMPARE(saved.moved.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(saved.moved[i].assetId, live[i].id);
            compareCards(*AssetRepository().read(saved.moved[i].archiveId, AssetTable::Archive), live[i]);
            // Each disposal row links to its own archived card, not to another card of the batch.
            QCOMPARE(QueryValue("SELECT qlzcinfo_id FROM zc_ql WHERE id = ?", {saved.moved[i].disposalId})
                         .toLongLong(),
                     saved.moved[i].archiveId);
        }
        QCOMPARE(count("SELECT COUNT(*) FROM zc_ql WHERE ql_id = 'QL202605310001' AND qlfs = '报废' AND "
                       "qlr = '李四' AND qlrq = '2026-05-31'"),
                 3);
        QCOMPARE(count("SELECT COUNT(*) FROM zcinfo"), 1);
    }

    // A card lent out, gone, or renamed since the window listed it refuses the save; nothing
    // is written.
    void refusalsWriteNothing_data()
    {
        QTest::addColumn<bool>("batch");
        // change is either "lend", a lend saved by another workstation, or a statement that
        // workstation runs.
        QTest::addColumn<QString>("change"); // another workstation's change after the window opened
        QTest::addColumn<QString>("text");

        const QString lent = QStringLiteral("该资产(编号：“ZC-2”，名称：“名称2”)借出过，暂时不能被清理！");
        QTest::newRow("single: lent meanwhile") << false << "lend" << lent;
        QTest::newRow("batch: lent meanwhile") << true << "lend" << lent;
        QTest::newRow("single: card deleted meanwhile")
            << false << "DELETE FROM zcinfo WHERE zcbh = 'ZC-2'"
            << "该资产已不在资产表中（可能已被删除或清理），不能清理！";
        QTest::newRow("batch: card deleted meanwhile")
            << true << "DELETE FROM zcinfo WHERE zcbh = 'ZC-2'"
            << "资产“ZC-"
               "2”，“名称2”已不在资产表中（可能已被删除或清理），不能清理！\n\n请取消选择或移除该资产！";
        // The batch finds its cards by number and name, so a renamed card is treated as one no
        // longer in the register.
        QTest::newRow("batch: card renamed meanwhile")
            << true << "UPDATE zcinfo SET zcmc = '别名' WHERE zcbh = 'ZC-2'"
            << "资产“ZC-"
               "2”，“名称2”已不在资产表中（可能已被删除或清理），不能清理！\n\n请取消选择或移除该资产！";
    }
    void refusalsWriteNothing()
    {
        QFETCH(bool, batch);
        QFETCH(QString, change);
        QFETCH(QString, text);
        QList<DisposalItem> items;
        // second holds ZC-2's id, the card lent or changed and the one the single disposal
        // targets.
        qint64 second = 0;
        for (const char *zcbh : {"ZC-1", "ZC-2", "ZC-3"}) {
            const QString number = QString::fromUtf8(zcbh);
            const qint64 id = insertCard(fullCard(number, QStringLiteral("名称") + number.right(1)));
            items << DisposalItem{number, QStringLiteral("名称") + number.right(1)};
            if (number == "ZC-2")
                second = id;
        }
        const QStringList outcomes =
            test::RunAsWorkstations(m_database.name(), {[&](QSqlDatabase db) {
                                        // A statement reports how many rows it changed; a lend
                                        // reports "1" only when CommitOrRefusal commits it,
                                        // otherwise its refusal text, which would fail the
                                        // comparison below.
                                        if (change != "lend")
                                            return QString::number(Execute(change, {}, db));
                                        return test::CommitOrRefusal(db, [&] {
                                            LendInput lend;
                                            lend.jcrq = kDay;
                                            lend.jybm = QStringLiteral("财务部");
                                            lend.jysl = QStringLiteral("1");
                                            LendSave(db).lend(second, lend, QStringLiteral("JC202605310001"));
                                            return QStringLiteral("1");
                                        });
                                    }});
        QCOMPARE(outcomes, QStringList{"1"});
        // before is taken after the other workstation's change, so the comparison checks only what
        // the disposal wrote.
        const QString before = tables();
        QCOMPARE(outcome([&] {
                     if (batch)
                         AssetDisposal().disposeBatch(items, disposalInput(), "QL202605310001");
                     else
                         AssetDisposal().dispose(second, disposalInput(), "QL202605310001");
                 }),
                 text);
        QCOMPARE(tables(), before);
    }

    // The card's delete is the last statement: when it fails, the archived cards and the
    // disposal rows written before it go as well.
    void failingLastStatementLeavesEveryTable_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::newRow("single") << false;
        QTest::newRow("batch, its last card") << true;
    }
    void failingLastStatementLeavesEveryTable()
    {
        QFETCH(bool, batch);
        const qint64 first = insertCard(fullCard(QStringLiteral("ZC-1"), QStringLiteral("甲")));
        insertCard(fullCard(QStringLiteral("ZC-2"), QStringLiteral("乙")));
        // A disposal row already in zc_ql must also survive the rollback unchanged.
        Execute("INSERT INTO zc_ql (zcbh, ql_id) VALUES ('ZC-0', 'QL202605300001')");
        const QString before = tables();
        // The trigger refuses deletes from zcinfo; in the batch only ZC-2's, so ZC-1's archive,
        // disposal row and delete succeed first and must all be undone with the failure.
        test::FailingTrigger trigger(QStringLiteral("zcinfo"), test::RefusedWrite::Delete,
                                     batch ? QStringLiteral("OLD.zcbh = 'ZC-2'") : QString());
        const QString result = outcome([&] {
            if (batch)
                AssetDisposal().disposeBatch({{"ZC-1", "甲"}, {"ZC-2", "乙"}}, disposalInput(), "");
            else
                AssetDisposal().dispose(first, disposalInput(), "");
        });
        // The failing delete's message, from the trigger, is what outcome returns.
        QVERIFY2(result.contains("refused by test"), qPrintable(result));
        QCOMPARE(tables(), before);
    }

    // Two workstations disposing of the same card at once: one archives it, the other finds it
    // gone; one archived card, one disposal.
    void twoWorkstationsDisposingOfOneCard()
    {
        const qint64 id = insertCard(fullCard(QStringLiteral("ZC-1"), QStringLiteral("甲")));
        // Both workstations run the same dispose of one card; one commits, and the other, finding
        // the card gone, is refused.
        const auto dispose = [&](QSqlDatabase db) {
            return test::CommitOrRefusal(db, [&] {
                AssetDisposal(db).dispose(id, disposalInput(), QStringLiteral("QL202605310001"));
                return QStringLiteral("saved");
            });
        };
        QStringList outcomes = test::RunAsWorkstations(m_database.name(), {dispose, dispose});
        // Sorting makes the order in which the workstations finished irrelevant; "saved" sorts
        // before the refusal text.
        outcomes.sort();
        QCOMPARE(outcomes, QStringList({"saved", "该资产已不在资产表中（可能已被删除或清理），不能清理！"}));
        QCOMPARE(count("SELECT COUNT(*) FROM qlzcinfo"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM zc_ql"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM zcinfo"), 0);
    }

    // A lend and a disposal of one card at once: one of them is saved, the other refused with its
    // own message, and never a lend of a card that left the register. (On the nodes of a cluster
    // each save holds its card's lock on its own node only; their shared claim row is what
    // makes the later one start again.)
    void lendAndDisposalOfOneCardAtOnce()
    {
        const qint64 id = insertCard(fullCard(QStringLiteral("ZC-1"), QStringLiteral("甲")));
        const auto lend = [&](QSqlDatabase db) {
            return test::CommitOrRefusal(db, [&] {
                LendInput input;
                input.jcrq = kDay;
                input.jybm = QStringLiteral("财务部");
                input.jysl = QStringLiteral("1");
                LendSave(db).lend(id, input, QStringLiteral("JC202605310001"));
                // The lend holds its transaction open for 300 ms after saving so the disposal
                // arrives while the card is still locked; the disposal waits in the same way.
                QThread::msleep(300); // the disposal arrives meanwhile
                return QStringLiteral("lent");
            });
        };
        const auto dispose = [&](QSqlDatabase db) {
            return test::CommitOrRefusal(db, [&] {
                AssetDisposal(db).dispose(id, disposalInput(), QStringLiteral("QL202605310001"));
                QThread::msleep(300);
                return QStringLiteral("disposed");
            });
        };
        const QStringList outcomes = test::RunAsWorkstations(m_database.name(), {lend, dispose});
        // The first outcome shows which save won; the loser's refusal is its own message: the
        // disposal refused for the lend, or the lend refused for the card having left the
        // register.
        const bool lent = outcomes.first() == QStringLiteral("lent");
        QCOMPARE(outcomes,
                 lent ? QStringList({"lent", "该资产(编号：“ZC-1”，名称：“甲”)借出过，暂时不能被清理！"})
                      : QStringList({"该资产已不在资产表中（可能已被删除或清理），不能借出！", "disposed"}));
        // The counts follow the winner: a lend keeps the card and writes no disposal, and a
        // disposal removes the card and writes no lend.
        QCOMPARE(count("SELECT COUNT(*) FROM zc_jc"), lent ? 1 : 0);
        QCOMPARE(count("SELECT COUNT(*) FROM zcinfo"), lent ? 1 : 0);
        QCOMPARE(count("SELECT COUNT(*) FROM zc_ql"), lent ? 0 : 1);
    }

    // The voucher is the disposal by id: another disposal of the same number and values (the
    // number reused) and its card stay off it.
    void voucherIsTheDisposalAlone()
    {
        // Two cards with the same number are disposed of in turn with the same proposed number, so
        // the second takes QL202605310002.
        const qint64 first = insertCard(fullCard(QStringLiteral("ZC-1"), QStringLiteral("旧的")));
        AssetDisposal::Saved older;
        QCOMPARE(outcome([&] { older = AssetDisposal().dispose(first, disposalInput(), "QL202605310001"); }),
                 QString("saved"));
        const qint64 again = insertCard(fullCard(QStringLiteral("ZC-1"), QStringLiteral("新的")));
        AssetDisposal::Saved newer;
        QCOMPARE(outcome([&] { newer = AssetDisposal().dispose(again, disposalInput(), "QL202605310001"); }),
                 QString("saved"));
        // The voucher for the newer disposal holds one row, with the newer card's name and number,
        // not the older disposal of the same card number.
        const ReportRows rows = AssetDisposal::VoucherRows(newer.moved.first().disposalId);
        QCOMPARE(rows.count(), 1);
        // text reads a field of the voucher's first row by name, through the report's text form.
        const auto text = [&rows](const char *field) {
            return ReportValueText(rows.value(0, rows.fieldIndex(QString::fromLatin1(field))));
        };
        QCOMPARE(text("zcmc"), QString("新的"));
        QCOMPARE(text("ql_id"), QString("QL202605310002"));
        QCOMPARE(text("pzr"), QString("王'五"));
    }
};

// QTEST_MAIN creates the application and runs every private slot in order, each data function's
// rows included.
QTEST_MAIN(TestAssetDisposal)
#include "tst_assetdisposal.moc"
