// Every movement save run again after another workstation's transaction stopped it, through its
// window as the operator makes it: with a deadlock's refusal at each of its statements in turn and
// at its commit, it stores what one clean run stores, tells what one clean run tells, and its window
// announces and shows what a clean run's does.
#include "basketfill.h"
#include "conflictinjection.h"
#include "conflictsweep.h"
#include "countingregister.h"
#include "datagrid.h"
#include "db.h"
#include "disposalfields.h"
#include "disposalfixture.h"
#include "fixedclock.h"
#include "lendfields.h"
#include "messages.h"
#include "movementfixture.h"
#include "queryrowsmodel.h"
#include "registerevents.h"
#include "registerview.h"
#include "scratchdb.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmzcgl_zcdb.h"
#include "tfrmzcgl_zcdb_batch.h"
#include "tfrmzcgl_zcgh.h"
#include "tfrmzcgl_zcjc.h"
#include "tfrmzcgl_zcjc_batch.h"
#include "tfrmzcgl_zcjc_info.h"
#include "tfrmzcgl_zcql.h"
#include "tfrmzcgl_zcql_batch.h"
#include "tfrmzcgl_zcql_info.h"
#include "tfrmzcwx.h"
#include "transferfields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace lumora;
using namespace lumora::test;

namespace {

// What the saves write, emptied before every run (the delivered rows stay as the fixture loaded them).
const QStringList kWrittenTables = {
    "zcinfo",           "qlzcinfo",           "zc_jc", "zc_gh", "zc_db", "zc_ql", "zc_wx",
    "asset_lend_claim", "number_series_lock", "zctp"};
// The basket tables are emptied through TempDb, the scratch database's connection, while
// kWrittenTables goes through the default connection.
const QStringList kBaskets = {"tempzcjc", "tempzcdb", "tempzcql", "tempzcgh"};

// The assets' numbers by id: a disposal's announcement names ids that are gone afterwards.
QHash<qint64, QString> AssetNumbers()
{
    // Taken in each run's prepare step, before the window opens, so Announcements can still name
    // an asset whose zcinfo row the save deletes.
    QHash<qint64, QString> numbers;
    SqlQuery query(QStringLiteral("SELECT id, zcbh FROM zcinfo"));
    query.exec();
    while (query.next())
        numbers.insert(query.value(0).toLongLong(), query.text(1));
    return numbers;
}

// A row a window hands on by its id, told by its values: ids differ from run to run, and a row a
// rolled-back attempt wrote is not there.
QString RowText(const QString &table, qint64 id)
{
    // The id is bound as a parameter; when the row is missing, for example the savedId of an
    // attempt that was rolled back, the text says so instead of failing.
    SqlQuery query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE id = ?"),
                   {QVariant(id)});
    query.exec();
    if (!query.next())
        return table + QStringLiteral(": no row");
    const QSqlRecord record = query.raw().record();
    QStringList values;
    for (int i = 0; i < record.count(); ++i) {
        // The id and qlzcinfo_id columns are left out because they differ from run to run; every
        // other column is kept in SELECT * order and joined with '/'.
        if (record.fieldName(i) != u"id" && record.fieldName(i) != u"qlzcinfo_id")
            values << query.text(i);
    }
    return table + QStringLiteral(": ") + values.join(u'/');
}

// The announcements of RegisterEvents while it lives, each asset by its number.
class Announcements : public QObject {
public:
    // Both connections use this object as their context, so they end when the object is destroyed.
    // Only announcements made while it lives are recorded.
    explicit Announcements(QHash<qint64, QString> before) : m_before(std::move(before))
    {
        connect(&RegisterEvents::instance(), &RegisterEvents::assetsChanged, this,
                [this](const QList<qint64> &ids) { m_lines << QStringLiteral("changed ") + numbers(ids); });
        connect(&RegisterEvents::instance(), &RegisterEvents::assetsRemoved, this,
                [this](const QList<qint64> &ids) { m_lines << QStringLiteral("removed ") + numbers(ids); });
    }
    QString text() const { return m_lines.join(u'\n'); }

private:
    // Each id is looked up in zcinfo at the moment of the announcement. An id whose row is gone
    // falls back to the number taken before the save, and otherwise to "unknown id".
    QString numbers(const QList<qint64> &ids) const
    {
        QStringList named;
        for (const qint64 id : ids) {
            const QVariant now =
                QueryValue(QStringLiteral("SELECT zcbh FROM zcinfo WHERE id = ?"), {QVariant(id)});
            named << (now.isValid() ? now.toString() : m_before.value(id, QStringLiteral("unknown id")));
        }
        return named.join(u',');
    }

    QHash<qint64, QString> m_before;
    QStringList m_lines;
};

// The register's rows of the assets, as the register hands them to a basket.
QList<RegisterRow> RegisterRows(const QStringList &numbers)
{
    // One query runs per number, in the order given, so the basket receives rows in that order. A
    // number with no zcinfo row is skipped. Column 0 goes to row.id and the remaining columns go
    // into values by name.
    QList<RegisterRow> rows;
    for (const QString &zcbh : numbers) {
        SqlQuery query(QStringLiteral("SELECT id, zcbh, zcmc, ggxh, syqk, sybm, cfdd, bgry, zcsl FROM zcinfo "
                                      "WHERE zcbh = ?"),
                       {zcbh});
        query.exec();
        if (!query.next())
            continue;
        RegisterRow row;
        row.id = query.value(0).toLongLong();
        const QSqlRecord record = query.raw().record();
        for (int i = 1; i < record.count(); ++i)
            row.values.insert(record.fieldName(i), query.value(i));
        rows << row;
    }
    return rows;
}

// If the asset is missing, value(0) yields a default RegisterRow and the prefill is empty. Every
// value is converted to text.
AssetFieldTexts PrefillOf(const QString &zcbh)
{
    const RegisterRow row = RegisterRows({zcbh}).value(0);
    AssetFieldTexts texts;
    for (auto it = row.values.cbegin(); it != row.values.cend(); ++it)
        texts.insert(it.key(), it.value().toString());
    return texts;
}

qint64 AssetId(const QString &zcbh)
{
    return QueryValue(QStringLiteral("SELECT id FROM zcinfo WHERE zcbh = ?"), {zcbh}).toLongLong();
}

// Writes cfdd and bgry besides what InsertAsset stores, so a transfer or disposal starts from a
// filled location and keeper.
qint64 InsertPlacedAsset(const QString &zcbh, const QString &zcmc)
{
    const qint64 id = InsertAsset(zcbh, zcmc);
    Execute(QStringLiteral("UPDATE zcinfo SET cfdd = '一楼', bgry = '张三' WHERE id = ?"), {QVariant(id)});
    return id;
}

// Three assets, put into the kind's basket in the order given, as the register hands a selection over.
std::function<void()> InBasket(MovementKind kind, const QStringList &order)
{
    // The assets are always inserted in the order ZC001, ZC002, ZC003, so their ids follow that
    // order. The order argument only decides the basket's order; BatchTransfer, for instance,
    // hands over ZC003 first.
    return [kind, order] {
        for (const char *zcbh : {"ZC001", "ZC002", "ZC003"})
            InsertPlacedAsset(zcbh, "电脑");
        BasketFill::Fill(kind, RegisterRows(order));
    };
}

void FillLend(LendFields &fields)
{
    fields.Edtjybm->setText(QStringLiteral("财务部"));
    fields.Edtjysl->setText(QStringLiteral("2"));
    fields.Edtjyr->setText(QStringLiteral("李四"));
}

void FillTransfer(TransferFields &fields)
{
    fields.Edtdrbm->setText(QStringLiteral("财务部"));
    fields.Cmbxcfdd->setCurrentText(QStringLiteral("二楼"));
    fields.Cmbxbgry->setCurrentText(QStringLiteral("李四"));
    fields.Edtdbr->setText(QStringLiteral("王五"));
}

void FillDisposal(DisposalFields &fields)
{
    fields.Cmbqlfs->setEditText(QStringLiteral("报废"));
    fields.Edtqlr->setText(QStringLiteral("赵六"));
}

QString Enabled(const QWidget *widget)
{
    return widget->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("locked");
}

// A save through its window, made afresh before every run over the rows the case sets up. The
// window's save returns what the window shows after it; what the user was told and what the
// windows announced come before that.
template <typename Window>
SaveUnderConflicts ThroughWindow(std::function<void()> rows, std::function<std::unique_ptr<Window>()> make,
                                 std::function<QString(Window &)> save)
{
    // The three lambdas capture run by value through the shared_ptr, so every copy of the
    // SaveUnderConflicts shares one window and one snapshot of numbers.
    struct Run {
        std::unique_ptr<Window> window;
        QHash<qint64, QString> numbers;
    };
    const auto run = std::make_shared<Run>();
    return {[=] {
                // The previous run's window is destroyed before the tables it was opened over are
                // emptied and before a new window is made.
                run->window.reset();
                // FOREIGN_KEY_CHECKS is the MySQL switch. Turning it off lets the tables be
                // emptied in list order whatever they reference; it is turned back on before the
                // case's rows are inserted.
                Execute(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"));
                for (const QString &table : kWrittenTables)
                    Execute(QStringLiteral("DELETE FROM ") + table);
                Execute(QStringLiteral("SET FOREIGN_KEY_CHECKS = 1"));
                for (const QString &basket : kBaskets)
                    Execute(QStringLiteral("DELETE FROM ") + basket, {}, TempDb());
                // The order matters: rows first, then the numbers snapshot, then the window, so
                // the window opens over exactly the rows the case set up.
                rows();
                run->numbers = AssetNumbers();
                run->window = make();
            },
            [=] {
                // Every question the save asks is answered Yes. The result is the messages, then
                // "-- announced" with the announcements, then "-- shown" with what the save lambda
                // returns.
                MessagesRecorder messages;
                messages.setDefaultAnswer(QMessageBox::Yes);
                Announcements announced(run->numbers);
                const QString shown = save(*run->window);
                return messages.texts().join(u'\n') + QStringLiteral("\n-- announced\n") + announced.text() +
                       QStringLiteral("\n-- shown\n") + shown;
            },
            [] {
                // Reports the stored database with the two named columns passed to StoredDatabase.
                // This is the state each run again is compared by.
                return StoredDatabase({"asset_lend_claim.zcinfo_id", "zc_ql.qlzcinfo_id"});
            }};
}

template <typename Window> std::unique_ptr<Window> Shown(std::unique_ptr<Window> window)
{
    window->show();
    return window;
}

// Saves through the window's save button; the rows its saved(id) signal named meanwhile.
template <typename Window> QString SaveNaming(Window &window, const QString &table)
{
    // Each id that saved names is turned into its row text at the time of the signal. The
    // connection is removed before returning because the lambda holds references to saved and
    // table, which are locals.
    QStringList saved;
    const QMetaObject::Connection named = QObject::connect(
        &window, &Window::saved, &window, [&saved, &table](qint64 id) { saved << RowText(table, id); });
    window.BtnSaveClick();
    QObject::disconnect(named);
    return saved.join(u',');
}

// Opens the single-asset lend entry directly on ZC001 with its register prefill. The result is the
// lend number, the saved row, the rows named by saved, and whether save and print are enabled.
SaveUnderConflicts Lend()
{
    return ThroughWindow<Tfrmzcgl_zcjc>(
        [] { InsertAsset("ZC001", "电脑"); },
        [] { return std::make_unique<Tfrmzcgl_zcjc>(AssetId("ZC001"), PrefillOf("ZC001")); },
        [](Tfrmzcgl_zcjc &lend) {
            FillLend(lend.fields);
            const QString saved = SaveNaming(lend, "zc_jc");
            return QStringList{lend.lendNumber(), RowText("zc_jc", lend.savedId()), saved,
                               Enabled(lend.BtnSave), Enabled(lend.BtnPrint)}
                .join(u'\n');
        });
}

// The lend records list's modify, the quantity changed: the asset is claimed again.
SaveUnderConflicts LendQuantityChange()
{
    // The records list is kept in a holder the make lambda shares, so it stays alive while the
    // lend window built on its grid is used. Each prepare resets the old lend window before make
    // replaces the list.
    const auto list = std::make_shared<std::unique_ptr<Tfrmzcgl_zcjc_info>>();
    return ThroughWindow<Tfrmzcgl_zcjc>(
        [] {
            InsertAsset("ZC001", "电脑");
            InsertLend("ZC001", 1, "JC202605300001");
        },
        [list] {
            *list = Shown(std::make_unique<Tfrmzcgl_zcjc_info>());
            (*list)->grid()->goToId(QueryValue("SELECT id FROM zc_jc").toLongLong());
            return std::make_unique<Tfrmzcgl_zcjc>((*list)->grid());
        },
        [](Tfrmzcgl_zcjc &lend) {
            lend.fields.Edtjysl->setText(QStringLiteral("4"));
            const QString saved = SaveNaming(lend, "zc_jc");
            return QStringList{lend.lendNumber(), saved, Enabled(lend.BtnSave)}.join(u'\n');
        });
}

// The lend basket holds ZC001, ZC002, ZC003 in that order; the save runs after the row at index 1
// is unticked.
SaveUnderConflicts BatchLend()
{
    return ThroughWindow<Tfrmzcgl_zcjc_batch>(
        InBasket(MovementKind::Lend, {"ZC001", "ZC002", "ZC003"}),
        [] { return Shown(std::make_unique<Tfrmzcgl_zcjc_batch>()); },
        [](Tfrmzcgl_zcjc_batch &batch) {
            batch.setTicked(1, false);
            FillLend(batch.fields);
            batch.BtnSaveClick();
            return QStringList{batch.lendNumber(), Enabled(batch.BtnSave), Enabled(batch.ListView1)}.join(
                u'\n');
        });
}

// Two lent assets are entered into the return dialog in make, ZC002 first and then ZC001, each
// confirmed by EdtzcbhEnter. The basket is therefore filled before the save, and the result
// reports savedOnce and the basket's final row count.
SaveUnderConflicts Return()
{
    return ThroughWindow<Tfrmzcgl_zcgh>(
        [] {
            InsertAsset("ZC001", "电脑");
            InsertAsset("ZC002", "打印机");
            InsertLend("ZC001", 1, "JC202605300001");
            InsertLend("ZC002", 2, "JC202605300002");
        },
        [] {
            auto dialog = Shown(std::make_unique<Tfrmzcgl_zcgh>(Tfrmzcgl_zcgh::Opening::FromMenu));
            for (const char *zcbh : {"ZC002", "ZC001"}) {
                dialog->Edtzcbh->setText(QString::fromLatin1(zcbh));
                dialog->EdtzcbhEnter();
            }
            return dialog;
        },
        [](Tfrmzcgl_zcgh &dialog) {
            dialog.Edtzxr->setText(QStringLiteral("赵六"));
            dialog.BtnSaveClick();
            return QStringList{dialog.returnNumber(), QString::number(dialog.savedOnce()),
                               QString::number(dialog.basketModel()->rowCount())}
                .join(u'\n');
        });
}

SaveUnderConflicts Transfer()
{
    return ThroughWindow<Tfrmzcgl_zcdb>(
        [] { InsertPlacedAsset("ZC001", "电脑"); },
        [] { return std::make_unique<Tfrmzcgl_zcdb>(AssetId("ZC001"), PrefillOf("ZC001")); },
        [](Tfrmzcgl_zcdb &transfer) {
            FillTransfer(transfer.fields);
            const QString saved = SaveNaming(transfer, "zc_db");
            return QStringList{transfer.transferNumber(), RowText("zc_db", transfer.savedId()), saved,
                               Enabled(transfer.BtnSave)}
                .join(u'\n');
        });
}

// The CountingRegister is shared by make and save. Its reloads count is set back to 0 in each
// make, so the reported count belongs to that run alone and must match the clean run's count.
SaveUnderConflicts BatchTransfer()
{
    const auto shell = std::make_shared<CountingRegister>();
    return ThroughWindow<Tfrmzcgl_zcdb_batch>(
        InBasket(MovementKind::Transfer, {"ZC003", "ZC001", "ZC002"}),
        [shell] {
            shell->reloads = 0;
            return Shown(std::make_unique<Tfrmzcgl_zcdb_batch>(shell.get()));
        },
        [shell](Tfrmzcgl_zcdb_batch &batch) {
            FillTransfer(batch.fields);
            batch.BtnSaveClick();
            return QStringList{batch.transferNumber(),
                               QStringLiteral("register read again %1 times").arg(shell->reloads),
                               Enabled(batch.BtnSave)}
                .join(u'\n');
        });
}

// lent: the asset is lent out, so the save refuses inside its transaction.
SaveUnderConflicts Disposal(bool lent)
{
    // With lent set, a lend record for ZC001 exists, and the expected outcome is the refusal
    // message rather than a stored disposal.
    return ThroughWindow<Tfrmzcgl_zcql>(
        [lent] {
            InsertPlacedAsset("ZC001", "电脑");
            if (lent)
                InsertLend("ZC001", 1, "JC202605300001");
        },
        [] { return std::make_unique<Tfrmzcgl_zcql>(AssetId("ZC001"), PrefillOf("ZC001")); },
        [](Tfrmzcgl_zcql &disposal) {
            FillDisposal(disposal.fields);
            disposal.BtnSaveClick();
            return QStringList{disposal.fields.number(), RowText("zc_ql", disposal.savedId()),
                               Enabled(disposal.BtnSave), Enabled(disposal.BtnPrint)}
                .join(u'\n');
        });
}

// Counts emissions of disposed during the save. The disconnect with a null slot drops every
// connection from disposed to batch, so the lambda's reference to the local counter is not kept
// past the return.
SaveUnderConflicts BatchDisposal()
{
    return ThroughWindow<Tfrmzcgl_zcql_batch>(
        InBasket(MovementKind::Disposal, {"ZC002", "ZC001", "ZC003"}),
        [] { return Shown(std::make_unique<Tfrmzcgl_zcql_batch>()); },
        [](Tfrmzcgl_zcql_batch &batch) {
            int disposed = 0;
            QObject::connect(&batch, &Tfrmzcgl_zcql_batch::disposed, &batch, [&disposed] { ++disposed; });
            FillDisposal(batch.fields);
            batch.BtnSaveClick();
            QObject::disconnect(&batch, &Tfrmzcgl_zcql_batch::disposed, &batch, nullptr);
            return QStringList{batch.fields.number(),
                               QStringLiteral("disposed announced %1 times").arg(disposed),
                               Enabled(batch.BtnSave)}
                .join(u'\n');
        });
}

// A command of the disposal records list on a disposal: the reinstatement (taken: another asset
// holds the old number, so the asset comes back under a new one) or the delete (the archived card
// goes, and its photos with it, no asset holding the number).
SaveUnderConflicts OnDisposalRecord(void (Tfrmzcgl_zcql_info::*command)(), bool taken)
{
    // Each run sets the baseset numbering fields, then disposes a full card for ZC0001 with a
    // photo, and when taken, inserts another asset under ZC0001. The command is invoked through
    // its member pointer on the list, and the result is the list's row count.
    return ThroughWindow<Tfrmzcgl_zcql_info>(
        [taken] {
            Execute("UPDATE baseset SET zcid_first = 'ZC', zcid_mid = '0000', zcid_last = ''");
            Dispose(FullCard("ZC0001", "电脑"), "QL202605300001");
            InsertPhoto("ZC0001");
            if (taken)
                InsertAsset("ZC0001", "桌子");
        },
        [] {
            auto list = Shown(std::make_unique<Tfrmzcgl_zcql_info>());
            list->grid()->goToId(QueryValue("SELECT id FROM zc_ql").toLongLong());
            return list;
        },
        [command](Tfrmzcgl_zcql_info &list) {
            (list.*command)();
            return QStringLiteral("listed %1").arg(list.model()->rowCount());
        });
}

// The repair entry is made from the prefill alone, with no asset id. It needs a reason and a cost.
SaveUnderConflicts Repair()
{
    return ThroughWindow<Tfrmzcwx>(
        [] { InsertAsset("ZC001", "电脑"); }, [] { return std::make_unique<Tfrmzcwx>(PrefillOf("ZC001")); },
        [](Tfrmzcwx &repair) {
            repair.Edtxlyy->setText(QStringLiteral("风扇坏"));
            repair.Edtwxfy->setText(QStringLiteral("120.5"));
            const QString saved = SaveNaming(repair, "zc_wx");
            return QStringList{RowText("zc_wx", repair.savedId()), saved, Enabled(repair.BtnSave)}.join(
                u'\n');
        });
}

} // namespace

// Required so SaveUnderConflicts can be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(SaveUnderConflicts)

class TestMovementsRunAgain : public QObject {
    Q_OBJECT

    TestDatabase m_database;
    // Holds the scratch file that ConnectTempDb opens; the folder lives as long as the test
    // object.
    QTemporaryDir m_folder;
    // Fixes the clock at 2026-05-31 09:00 from initTestCase until cleanupTestCase resets it.
    std::unique_ptr<FixedClock> m_clock;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        QString error;
        // The scratch file must exist before ConnectTempDb; the basket tables are read and emptied
        // through that connection.
        QVERIFY2(CreateScratchFile(m_folder.filePath(kScratchFileName), &error), qPrintable(error));
        QCOMPARE(ConnectTempDb(m_folder.path()), ScratchStatus::Connected);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 5, 31), QTime(9, 0)));
    }
    void cleanupTestCase()
    {
        // Teardown runs in the reverse order of setup: clock, scratch connection, then the test
        // database.
        m_clock.reset();
        DisconnectTempDb();
        m_database.drop();
    }

    // Each save runs once clean, then once with the conflict at each of its statements and at its
    // commit; the clean run itself ends as the case says.
    void aSaveRunAgainEndsAsOneCleanRun_data()
    {
        // told is checked with contains against the whole clean result, so it can come from the
        // messages, as with the refusal, or from the shown part, as with "listed 0".
        QTest::addColumn<SaveUnderConflicts>("save");
        QTest::addColumn<QString>("told");
        QTest::newRow("lend") << Lend() << "资产借出记录登记成功！";
        QTest::newRow("lend quantity change") << LendQuantityChange() << "该资产借出记录修改成功！";
        QTest::newRow("batch lend") << BatchLend() << "资产批量借出登记成功！";
        QTest::newRow("return") << Return() << "资产归还登记成功！";
        QTest::newRow("transfer") << Transfer() << "资产调拨登记成功！";
        QTest::newRow("batch transfer") << BatchTransfer() << "资产批量调拨登记成功！";
        QTest::newRow("disposal") << Disposal(false) << "资产清理登记成功！";
        QTest::newRow("disposal of a lent asset") << Disposal(true) << "借出过，暂时不能被清理！";
        QTest::newRow("batch disposal") << BatchDisposal() << "资产批量清理登记成功！";
        QTest::newRow("reinstatement")
            << OnDisposalRecord(&Tfrmzcgl_zcql_info::TBtnRecoveClick, false) << "该清理资产恢复成功！";
        QTest::newRow("reinstatement under a new number")
            << OnDisposalRecord(&Tfrmzcgl_zcql_info::TBtnRecoveClick, true)
            << "现恢复后的新资产编号为：ZC0002！";
        QTest::newRow("disposal record deleted")
            << OnDisposalRecord(&Tfrmzcgl_zcql_info::TBtnDeleteClick, false) << "listed 0";
        QTest::newRow("repair") << Repair() << "资产维修记录登记成功！";
    }
    void aSaveRunAgainEndsAsOneCleanRun()
    {
        QFETCH(SaveUnderConflicts, save);
        QFETCH(QString, told);
        // The database is reset for each row before prepare. The clean run is checked first, and
        // then the sweep runs the same save under conflicts.
        LUMORA_RESET_TEST_DATABASE(m_database);
        save.prepare();
        const QString clean = save.save();
        QVERIFY2(clean.contains(told), qPrintable(clean));
        LUMORA_SWEEP_CONFLICTS(save);
    }

    // A run that refused after another workstation's transaction stopped it is run again; when
    // that run fails otherwise, the earlier refusal's field is not focused.
    void theRefusalOfARunStartedAgainIsForgotten()
    {
        // quantity carries the objectName Edtjysl, the field named in the refusal's hint, while
        // the focus starts on remark.
        QWidget window;
        auto *quantity = new QLineEdit(&window);
        quantity->setObjectName(QStringLiteral("Edtjysl"));
        auto *remark = new QLineEdit(&window);
        remark->setFocus();
        MessagesRecorder messages;
        int runs = 0;
        // The first run's query fails with a DbError and is turned into an EntryRefused with a
        // hint on Edtjysl. The second run fails with "Disk full", so the earlier refusal must
        // leave neither a message nor a change of focus.
        Db::InjectConflict(1);
        const bool committed = RunEntrySave(
            &window,
            [&runs] {
                if (++runs == 1) {
                    try {
                        QueryValue(QStringLiteral("SELECT 1"));
                    } catch (const DbError &) {
                        throw EntryRefused(
                            EntryHint(QStringLiteral("请填写借用数量！"), QStringLiteral("Edtjysl")));
                    }
                }
                throw DbError(QStringLiteral("Disk full"));
            },
            QStringLiteral("资产借出记录登记成功！"));
        // Cleared before the checks, because a failing QVERIFY returns early and would otherwise
        // leave the injection set.
        Db::ClearInjectedConflict();
        QVERIFY(!committed);
        QCOMPARE(runs, 2);
        QCOMPARE(messages.count(), 1);
        QVERIFY(messages.texts().first().contains(QStringLiteral("Disk full")));
        QCOMPARE(window.focusWidget(), remark);
    }
};

// Creates the application object the windows need and runs every private slot as a test.
QTEST_MAIN(TestMovementsRunAgain)
#include "tst_movementsrunagain.moc"
