// The consumables saves as the user makes them through their windows, run again after another
// workstation's transaction stopped them: with a deadlock's refusal at each statement and at the
// commit in turn, each stores and tells what one clean run does (the saved number shown, the
// grid and the way of settling after a delete of all lines included); and a delete of all lines
// that fails after its statement ran leaves the grid showing the drafts still stored.
#include "conflictinjection.h"
#include "conflictsweep.h"
#include "datagrid.h"
#include "db.h"
#include "documentsupplierfield.h"
#include "failingtrigger.h"
#include "fixedclock.h"
#include "messages.h"
#include "partialsettlementdialog.h"
#include "session.h"
#include "settlementdialog.h"
#include "stockdocumenttesting.h"
#include "stockfixture.h"
#include "stockrecordswindow.h"
#include "storedrows.h"
#include "testdatabase.h"
#include "tfrmdzyhp_rkdj_addwp.h"
#include "windowtesting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace lumora;
using test::StoredRows;

Q_DECLARE_METATYPE(lumora::SettlementKind)

namespace {

const QDateTime kNow(QDate(2026, 12, 15), QTime(9, 30));

// The rows every case starts from: a supplier with an account, a person, two items.
void StartingRows()
{
    Execute("INSERT INTO gyszl (bh, mc, pyjm) VALUES ('G1', '甲公司', 'JGS')");
    Execute("INSERT INTO bgry (ygxm, pyjm) VALUES ('张三', 'ZS')");
    Execute("INSERT INTO gysyfyt (gysbh, gysmc, yfje, yf, wfje, ytje, yt, wtje) "
            "VALUES ('G1', '甲公司', 100, 40, 60, 30, 10, 20)");
    test::AddItem("W1", "物品W1", 10, "2");
    test::AddItem("W2", "物品W2", 4, "1.5");
}

// A draft line of the window's document, as a pick list copies it.
void AddDraft(const StockDocumentWindow &window, const QString &code, int quantity, const char *price)
{
    const QString key = window.lines()->draftKey();
    if (window.kind() == DocumentKind::StockCount)
        test::AddCountLine(window.number(), key, code, quantity);
    else
        test::AddLine(LineTableOf(window.kind()).table, window.number(), key, code, quantity, price);
}

// A document of two lines (2 of W1 at 5, 3 of W2 at 3: 19; counted, 2 and 3 more than held) with
// its header filled, the supplier named or not.
std::unique_ptr<StockDocumentWindow> DraftedDocument(DocumentKind kind, bool supplier)
{
    std::unique_ptr<StockDocumentWindow> window = test::OpenStockDocumentWindow(kind);
    AddDraft(*window, "W1", 2, "5");
    AddDraft(*window, "W2", 3, "3");
    window->lines()->reload();
    if (auto *field = window->findChild<DocumentSupplierField *>(); field && supplier) {
        MessagesRecorder quiet;
        field->Cmbgys->setEditText(field->CmbgysExit("JGS").text);
    }
    const char *person = kind == DocumentKind::StockIn    ? "Cmbjsr"
                         : kind == DocumentKind::StockOut ? "Cmblyr_or_jsr"
                                                          : "Cmbpdr";
    window->findChild<QComboBox *>(person)->setEditText("张三");
    if (auto *type = window->findChild<QComboBox *>(kind == DocumentKind::StockIn ? "Cmbrklx" : "Cmbcklx"))
        type->setEditText(kind == DocumentKind::StockIn ? "采购" : supplier ? "退货" : "领用");
    if (auto *department = window->findChild<QLineEdit *>("Edtlybm"); department && department->isEnabled())
        department->setText("办公室");
    window->Edtbz->setText("急用");
    return window;
}

// The amount settled at entry confirmed in the partial dialog, as the user does.
void SettlePart(StockDocumentWindow &window, const QString &amount)
{
    MessagesRecorder confirm;
    confirm.setDefaultAnswer(QMessageBox::Yes);
    test::OnModal<PartialSettlementDialog>([amount](PartialSettlementDialog *dialog) {
        dialog->Edtbenci->setText(amount);
        dialog->BtnokClick();
    });
    static_cast<SupplierDocumentWindow &>(window).partialClick();
}

// A saved document as a save leaves it: the header, its lines under the number alone, the money
// row settled at entry (5 of 19) and the supplier's account holding it.
qint64 SavedDocument(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::StockIn:
        Execute("INSERT INTO rkd (rkdh, gysbh, gysmc, rkrq, fkfs, rklx, jsr, yfje, yf, wfje) "
                "VALUES ('RK202612010001', 'G1', '甲公司', '2026-12-01', '挂帐', '采购', '张三', 19, 5, 14)");
        Execute("INSERT INTO gysyfkinfo (fkdh, gysbh, gysmc, fkje, rkdh) "
                "VALUES ('FK202612010001', 'G1', '甲公司', 5, 'RK202612010001')");
        break;
    case DocumentKind::StockOut:
        Execute("INSERT INTO ckd (ckdh, ckrq, gysbh, gysmc, cklx, jsr, tkfs, ytje, yt, wtje) "
                "VALUES ('CK202612010001', '2026-12-01', 'G1', '甲公司', '退货', '张三', '挂帐', 19, 5, 14)");
        Execute("INSERT INTO gysytkinfo (tkdh, gysbh, gysmc, tkje, ckdh) "
                "VALUES ('TK202612010001', 'G1', '甲公司', 5, 'CK202612010001')");
        break;
    case DocumentKind::StockCount:
        Execute("INSERT INTO pdd (pddh, pdrq, pdr) VALUES ('PD202612010001', '2026-12-01', '张三')");
        test::AddCountLine("PD202612010001", "PD202612010001", "W1", 2);
        test::AddCountLine("PD202612010001", "PD202612010001", "W2", -1);
        return QueryValue("SELECT id FROM pdd").toLongLong();
    }
    const QString number = kind == DocumentKind::StockIn ? "RK202612010001" : "CK202612010001";
    test::AddLine(LineTableOf(kind).table, number, number, "W1", 2, "5");
    test::AddLine(LineTableOf(kind).table, number, number, "W2", 3, "3");
    return QueryValue(kind == DocumentKind::StockIn ? "SELECT id FROM rkd" : "SELECT id FROM ckd")
        .toLongLong();
}

} // namespace

class TestSavesRunAgain : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    std::unique_ptr<test::FixedClock> m_clock;

    // Everything a case starts from, put back before each run of a sweep.
    void startAfresh()
    {
        QString error;
        QVERIFY2(m_database.reset(&error), qPrintable(error));
        StartingRows();
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
    }
    void init()
    {
        m_clock = std::make_unique<test::FixedClock>(kNow);
        startAfresh();
    }
    void cleanup()
    {
        Db::ClearInjectedConflict();
        m_clock.reset();
    }
    void cleanupTestCase() { m_database.drop(); }

    // The first run of the delete stopped at its commit, the second refused at its statement: the
    // grid shows the drafts the database still holds, and what was settled at entry stays; a
    // delete that goes through empties both and frees the way.
    void aFailedDeleteOfAllLinesShowsTheStoredDrafts_data() { test::EachStockDocumentKind(); }
    void aFailedDeleteOfAllLinesShowsTheStoredDrafts()
    {
        QFETCH(DocumentKind, kind);
        const std::unique_ptr<StockDocumentWindow> window = DraftedDocument(kind, true);
        auto *supplierWindow = dynamic_cast<SupplierDocumentWindow *>(window.get());
        QComboBox *way = supplierWindow ? supplierWindow->findChild<QComboBox *>(
                                              kind == DocumentKind::StockIn ? "Cmbfkfs" : "Cmbtkfs")
                                        : nullptr;
        if (supplierWindow) {
            SettlePart(*window, "7");
            QCOMPARE(way->currentText(), QString("挂帐"));
        }
        const auto drafts = [&] {
            return QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + LineTableOf(kind).table +
                                  QStringLiteral(" WHERE ") + LineTableOf(kind).keyColumn +
                                  QStringLiteral(" = ?"),
                              {window->lines()->draftKey()})
                .toInt();
        };

        // The rows deleted are counted in the session, which a rollback leaves: the first run's two
        // pass and its commit (the work's second point) is stopped, the second run is refused.
        Execute("SET @lumora_deleted = 0");
        test::FailingTrigger refuse(LineTableOf(kind).table, test::RefusedWrite::Delete,
                                    "(@lumora_deleted := @lumora_deleted + 1) > 2");
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        Db::InjectConflict(2);
        window->SubMenu_DeleteAllClick();
        QVERIFY(Db::InjectedConflictHappened());
        QCOMPARE(messages.texts().size(), 2);
        QVERIFY2(messages.texts().last().contains("refused by test"), qPrintable(messages.texts().last()));
        QCOMPARE(drafts(), 2);
        QCOMPARE(window->lines()->rowCount(), 2);
        if (supplierWindow) {
            QCOMPARE(supplierWindow->partialAmount(), std::optional<Money>(Money::fromInt(7)));
            QVERIFY(!way->isEnabled());
        }

        refuse.remove();
        messages.clear();
        window->SubMenu_DeleteAllClick();
        QCOMPARE(messages.texts().size(), 1);
        QCOMPARE(drafts(), 0);
        QCOMPARE(window->lines()->rowCount(), 0);
        if (supplierWindow) {
            QVERIFY(!supplierWindow->partialAmount());
            QCOMPARE(way->currentText(), QString("现付"));
        }
    }

    // 全部删除 answered Yes on a document of two drafts, part settled at entry where it has a
    // supplier: every run leaves the grid empty and the way "现付" and free again, as one clean run.
    void deleteOfAllLines_data() { test::EachStockDocumentKind(); }
    void deleteOfAllLines()
    {
        QFETCH(DocumentKind, kind);
        std::unique_ptr<StockDocumentWindow> window;
        test::SaveUnderConflicts remove;
        remove.prepare = [&] {
            window.reset();
            startAfresh();
            window = DraftedDocument(kind, true);
            if (dynamic_cast<SupplierDocumentWindow *>(window.get()))
                SettlePart(*window, "7");
        };
        remove.save = [&] {
            MessagesRecorder messages;
            messages.setDefaultAnswer(QMessageBox::Yes);
            window->SubMenu_DeleteAllClick();
            QString told = messages.texts().join('\n') + "\nlines shown: " +
                           QString::number(window->lines()->rowCount());
            if (auto *supplierWindow = dynamic_cast<SupplierDocumentWindow *>(window.get())) {
                const QComboBox *way = supplierWindow->findChild<QComboBox *>(
                    kind == DocumentKind::StockIn ? "Cmbfkfs" : "Cmbtkfs");
                const std::optional<Money> &part = supplierWindow->partialAmount();
                told += "\nway: " + way->currentText() + (way->isEnabled() ? " free" : " fixed") +
                        ", settled at entry: " + (part ? part->toDisplayText() : QString("none"));
            }
            return told;
        };
        remove.stored = [] { return test::StoredDatabase(); };
        LUMORA_SWEEP_CONFLICTS(remove);
        QCOMPARE(window->lines()->rowCount(), 0);
        QCOMPARE(QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + LineTableOf(kind).table).toInt(), 0);
    }

    // 完成 and Yes on a document whose proposed numbers another workstation has saved meanwhile:
    // every run moves past them alike.
    void documentSaves_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<QString>("settled"); // "": as the window starts; "挂帐"; else a part
        QTest::addColumn<QString>("header");
        const DocumentKind in = DocumentKind::StockIn, out = DocumentKind::StockOut;
        QTest::newRow("stock-in paid at entry") << in << true << ""
                                                << "RK202612150002/现付/19.0000/19.0000/0.0000";
        QTest::newRow("stock-in paid in part") << in << true << "7"
                                               << "RK202612150002/挂帐/19.0000/7.0000/12.0000";
        QTest::newRow("stock-in on account") << in << true << "挂帐"
                                             << "RK202612150002/挂帐/19.0000/0.0000/19.0000";
        QTest::newRow("stock-out issued") << out << false << ""
                                          << "CK202612150002//0.0000/0.0000/0.0000";
        QTest::newRow("stock-out returned, refunded at entry")
            << out << true << ""
            << "CK202612150002/现付/19.0000/19.0000/0.0000";
        QTest::newRow("stock count") << DocumentKind::StockCount << false << ""
                                     << "PD202612150002";
    }
    void documentSaves()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(bool, supplier);
        QFETCH(QString, settled);
        QFETCH(QString, header);
        std::unique_ptr<StockDocumentWindow> window;
        test::SaveUnderConflicts save;
        save.prepare = [&] {
            window.reset();
            startAfresh();
            window = DraftedDocument(kind, supplier);
            if (settled == "挂帐")
                window->findChild<QComboBox *>(kind == DocumentKind::StockIn ? "Cmbfkfs" : "Cmbtkfs")
                    ->setCurrentText(settled);
            else if (!settled.isEmpty())
                SettlePart(*window, settled);
            // Saved by another workstation since the window proposed them.
            const QString day = QStringLiteral("2026-12-15");
            if (kind == DocumentKind::StockIn) {
                Execute("INSERT INTO rkd (rkdh, rkrq) VALUES ('RK202612150001', ?)", {day});
                Execute("INSERT INTO gysyfkinfo (fkdh, fkrq) VALUES ('FK202612150001', ?)", {day});
            } else if (kind == DocumentKind::StockOut) {
                Execute("INSERT INTO ckd (ckdh, ckrq) VALUES ('CK202612150001', ?)", {day});
                Execute("INSERT INTO gysytkinfo (tkdh, tkrq) VALUES ('TK202612150001', ?)", {day});
            } else {
                Execute("INSERT INTO pdd (pddh, pdrq) VALUES ('PD202612150001', ?)", {day});
            }
        };
        save.save = [&] {
            MessagesRecorder messages;
            messages.setDefaultAnswer(QMessageBox::Yes);
            QString shown;
            messages.setOnMessage([&](const RecordedMessage &m) {
                if (m.message.text.startsWith("保存成功"))
                    shown = window->numberLabel->text();
            });
            window->BtnSureClick();
            return messages.texts().join('\n') + "\nnumber shown: " + shown +
                   "\nnext: " + window->numberLabel->text() + ", lines " +
                   QString::number(window->lines()->rowCount());
        };
        save.stored = [] { return test::StoredDatabase(); };
        LUMORA_SWEEP_CONFLICTS(save);

        const char *columns = kind == DocumentKind::StockIn    ? "rkd:rkdh,fkfs,yfje,yf,wfje"
                              : kind == DocumentKind::StockOut ? "ckd:ckdh,tkfs,ytje,yt,wtje"
                                                               : "pdd:pddh";
        const QString spec = QString::fromLatin1(columns);
        QCOMPARE(StoredRows(spec.section(':', 0, 0), spec.section(':', 1)).value(1), header);
    }

    // 新物品 beside a stock-in: the item, its code claimed, and its draft line in one work.
    void newItemWithItsLine()
    {
        std::unique_ptr<Tfrmdzyhp_rkdj_addwp> dialog;
        test::SaveUnderConflicts add;
        add.prepare = [&] {
            dialog.reset();
            startAfresh();
            dialog = std::make_unique<Tfrmdzyhp_rkdj_addwp>("RK202612150001", DraftKey("RK202612150001"));
            dialog->Edtwpbh->setText("W7");
            dialog->Edtwpmc->setText("订书机");
            dialog->Edtysdj->setText("12");
            dialog->Edtkcsx->setText("50");
            dialog->Edtkcxx->setText("5");
            dialog->Edtdj->setText("12.5");
            dialog->Edtsl->setText("3");
        };
        add.save = [&] {
            MessagesRecorder messages;
            dialog->BtnSaveClick();
            return messages.texts().join('\n') + "\nresult: " + QString::number(dialog->result());
        };
        add.stored = [] { return test::StoredDatabase(); };
        LUMORA_SWEEP_CONFLICTS(add);
        QCOMPARE(StoredRows("rkinfo", "wpbh,sl,zje"), QStringList{"W7/3/37.5000"});
    }

    // The delete of a saved document from its records: the stock, the money row and the account
    // taken back under the header's lock.
    void deletions_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QStringList>("stock");
        QTest::newRow("stock-in") << DocumentKind::StockIn << QStringList{"8", "1"};
        QTest::newRow("stock-out") << DocumentKind::StockOut << QStringList{"12", "7"};
        QTest::newRow("stock count") << DocumentKind::StockCount << QStringList{"8", "5"};
    }
    void deletions()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QStringList, stock);
        std::unique_ptr<StockRecordsWindow> window;
        test::SaveUnderConflicts remove;
        remove.prepare = [&] {
            window.reset();
            startAfresh();
            const qint64 id = SavedDocument(kind);
            window = std::make_unique<StockRecordsWindow>(kind);
            window->show();
            QVERIFY(window->grid()->goToId(id));
        };
        remove.save = [&] {
            MessagesRecorder messages;
            messages.setDefaultAnswer(QMessageBox::Yes);
            window->runCommand("TBtnDelete");
            return messages.texts().join('\n') + "\nlisted: " + QString::number(window->model()->rowCount());
        };
        remove.stored = [] { return test::StoredDatabase(); };
        LUMORA_SWEEP_CONFLICTS(remove);
        QCOMPARE(StoredRows("dzyhp", "kcsl"), stock);
    }

    // A later payment or refund against a document on account, its proposed number saved by
    // another workstation meanwhile.
    void settlements_data()
    {
        QTest::addColumn<SettlementKind>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("document");
        QTest::newRow("a payment in part") << SettlementKind::Payment << "4"
                                           << "挂帐/4.0000/15.0000";
        QTest::newRow("a refund in full") << SettlementKind::Refund << "19"
                                          << "现付/19.0000/0.0000";
    }
    void settlements()
    {
        QFETCH(SettlementKind, kind);
        QFETCH(QString, amount);
        QFETCH(QString, document);
        const bool payment = kind == SettlementKind::Payment;
        std::unique_ptr<SettlementDialog> dialog;
        test::SaveUnderConflicts settle;
        settle.prepare = [&] {
            dialog.reset();
            startAfresh();
            if (payment)
                Execute("INSERT INTO rkd (rkdh, gysbh, gysmc, rkrq, fkfs, rklx, yfje, yf, wfje) "
                        "VALUES ('RK202612010001', 'G1', '甲公司', '2026-12-01', '挂帐', '采购', 19, 0, 19)");
            else
                Execute("INSERT INTO ckd (ckdh, ckrq, gysbh, gysmc, cklx, tkfs, ytje, yt, wtje) "
                        "VALUES ('CK202612010001', '2026-12-01', 'G1', '甲公司', '退货', '挂帐', 19, 0, 19)");
            const qint64 id = QueryValue(payment ? "SELECT id FROM rkd" : "SELECT id FROM ckd").toLongLong();
            dialog = std::make_unique<SettlementDialog>(kind, id, nullptr);
            Execute(payment ? "INSERT INTO gysyfkinfo (fkdh, fkrq) VALUES ('FK202612150001', '2026-12-15')"
                            : "INSERT INTO gysytkinfo (tkdh, tkrq) VALUES ('TK202612150001', '2026-12-15')");
            dialog->Cmbjsr->setEditText("张三");
            dialog->Edtamount->setText(amount);
        };
        settle.save = [&] {
            MessagesRecorder messages;
            messages.setDefaultAnswer(QMessageBox::Yes);
            dialog->BtnokClick();
            return messages.texts().join('\n') + "\nnumber shown: " + dialog->Lbldh->text();
        };
        settle.stored = [] { return test::StoredDatabase(); };
        LUMORA_SWEEP_CONFLICTS(settle);
        QCOMPARE(StoredRows(payment ? "rkd" : "ckd", payment ? "fkfs,yf,wfje" : "tkfs,yt,wtje"),
                 QStringList{document});
        QCOMPARE(StoredRows(payment ? "gysyfkinfo" : "gysytkinfo", payment ? "fkdh" : "tkdh").value(1),
                 QString(payment ? "FK202612150002" : "TK202612150002"));
    }
};

QTEST_MAIN(TestSavesRunAgain)
#include "tst_savesrunagain.moc"
