// The supplier's running account on the real database: a first writer opens the row with its
// own amounts, later writers add to it, and two first documents of one supplier both count.
#include "db.h"
#include "supplieraccount.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QTest>

using namespace lumora;

namespace {

Money M(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

QString Account(const QString &code)
{
    return QueryValue("SELECT CONCAT_WS('/', gysmc, yfje, yf, wfje, ytje, yt, wtje) FROM gysyfyt "
                      "WHERE gysbh = ?",
                      {code})
        .toString();
}

SupplierAccountChange Payable(const QString &code, const char *amount)
{
    SupplierAccountChange c;
    c.gysbh = code;
    c.gysmc = "供应商" + code;
    c.whenNew.yfje = c.whenNew.wfje = c.added.yfje = c.added.wfje = M(amount);
    return c;
}

} // namespace

class TestSupplierAccount : public QObject {
    Q_OBJECT
    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void opensThenAdds()
    {
        // A later payment opens a missing row with the document's figures, but adds only itself.
        SupplierAccountChange payment;
        payment.gysbh = "G1";
        payment.gysmc = "甲";
        payment.whenNew = {M("100"), M("30"), M("70"), {}, {}, {}};
        payment.added = {{}, M("30"), M("-30"), {}, {}, {}};
        ChangeSupplierAccount(payment);
        QCOMPARE(Account("G1"), QString("甲/100.0000/30.0000/70.0000/0.0000/0.0000/0.0000"));
        ChangeSupplierAccount(payment);
        QCOMPARE(Account("G1"), QString("甲/100.0000/60.0000/40.0000/0.0000/0.0000/0.0000"));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gysyfyt").toInt(), 1);

        SupplierAccountChange refund;
        refund.gysbh = " G1 ";
        refund.added = {{}, {}, {}, M("10.005"), {}, M("10.005")};
        ChangeSupplierAccount(refund);
        QCOMPARE(Account("G1"), QString("甲/100.0000/60.0000/40.0000/10.0050/0.0000/10.0050"));

        // A document without a supplier has no account.
        ChangeSupplierAccount(Payable("", "5"));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gysyfyt").toInt(), 1);
    }

    void twoFirstDocumentsBothCount()
    {
        const auto save = [](QSqlDatabase db) {
            return test::CommitOrRefusal(db, [db] {
                ChangeSupplierAccount(Payable("G2", "25"), db);
                return QStringLiteral("ok");
            });
        };
        QCOMPARE(test::RunAsWorkstations(m_database.name(), {save, save}), (QStringList{"ok", "ok"}));
        QCOMPARE(Account("G2"), QString("供应商G2/50.0000/0.0000/50.0000/0.0000/0.0000/0.0000"));
    }
};

QTEST_GUILESS_MAIN(TestSupplierAccount)
#include "tst_supplieraccount.moc"
