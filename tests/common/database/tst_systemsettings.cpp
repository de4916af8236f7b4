// The shared settings row: each save's checks and the columns it writes, round-tripped through
// `baseset`, and the main window's caption that the name saves produce.
#include "db.h"
#include "systemsettings.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

class TestSystemSettings : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    // Each test starts from the reset row, so earlier saves never leak into the before values the
    // refusal tests read.
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void usageRoundTripsAndGivesTheCaption()
    {
        // The company name is set directly so the caption is known: trimmed software name, four
        // spaces, company name in brackets.
        Execute("update baseset set gs_name='某某公司'");
        const SettingsSaveResult result = SystemSettings::saveUsage("  资产管理 ", true, "500");
        QVERIFY(result.saved());
        QCOMPARE(result.caption, QString("资产管理    [某某公司]"));
        const SystemParameters p = SystemSettings::loadParameters();
        QCOMPARE(p.softname, QString("资产管理"));
        QVERIFY(p.rzAlert);
        QCOMPARE(p.rzAlertNum, 500);
    }

    void usageWithTheAlertOffStoresZeroSilently()
    {
        // With the alert off, "0" is stored without a refusal, whereas with the alert on "00" is
        // refused as zero.
        QVERIFY(SystemSettings::saveUsage("x", false, "0").saved());
        const SystemParameters p = SystemSettings::loadParameters();
        QVERIFY(!p.rzAlert);
        QCOMPARE(p.rzAlertNum, 0);
    }

    void usageRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        const int nameField = int(SettingsField::SoftName);
        const int limitField = int(SettingsField::RzAlertNum);
        // The limit here is empty too, yet the name's message comes back, so the name is checked
        // before the limit.
        QTest::newRow("blank name") << "  " << true << ""
                                    << "软件名称不能为空！" << nameField;
        QTest::newRow("empty limit") << "x" << true << " "
                                     << "系统日志提醒数量不能为空！" << limitField;
        QTest::newRow("zero limit") << "x" << true << "00"
                                    << "系统日志提醒数量不能为零！" << limitField;
        // 2147483648 is one past the int maximum and is refused with the alert off, so the limit
        // text is parsed whatever the alert.
        QTest::newRow("limit out of range") << "x" << false << "2147483648"
                                            << "“2147483648”不是有效的整数值。" << limitField;
        QTest::newRow("pasted text") << "x" << true << "1;drop"
                                     << "“1;drop”不是有效的整数值。" << limitField;
    }
    void usageRefusals()
    {
        QFETCH(QString, name);
        QFETCH(bool, alert);
        QFETCH(QString, limit);
        QFETCH(QString, message);
        QFETCH(int, focus);
        // Read before the save so the refusal is seen to leave name and limit untouched.
        const SystemParameters before = SystemSettings::loadParameters();
        const SettingsSaveResult result = SystemSettings::saveUsage(name, alert, limit);
        QVERIFY(!result.saved());
        QCOMPARE(result.refusal->message.text, message);
        QCOMPARE(int(result.refusal->focus), focus);
        QCOMPARE(SystemSettings::loadParameters().softname, before.softname);
        QCOMPARE(SystemSettings::loadParameters().rzAlertNum, before.rzAlertNum);
    }

    void assetNumberingRoundTrips()
    {
        // Prefix and suffix come back trimmed; the middle of sixteen zeros is the longest
        // accepted.
        QVERIFY(SystemSettings::saveAssetNumbering(" GDZC ", "0000000000000000", " ABC").saved());
        const SystemParameters p = SystemSettings::loadParameters();
        QCOMPARE(p.zcidFirst, QString("GDZC"));
        QCOMPARE(p.zcidMid, QString("0000000000000000"));
        QCOMPARE(p.zcidLast, QString("ABC"));
        // An empty prefix is accepted and comes back empty.
        QVERIFY(SystemSettings::saveAssetNumbering("", "00", "").saved());
        QCOMPARE(SystemSettings::loadParameters().zcidFirst, QString());
    }

    void assetNumberingRefusals_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("empty middle")
            << "A"
            << "  "
            << "B"
            << "中间变化号码段不能为空，请填写变化号码段！" << int(SettingsField::ZcidMid);
        // Seventeen digits, one over the limit.
        QTest::newRow("17 digits") << "A"
                                   << "00000000000000000"
                                   << "B"
                                   << "中间变化号码段最多只能有16位！" << int(SettingsField::ZcidMid);
        // Prefix and suffix are checked for quotes separately, each with its own field to focus.
        QTest::newRow("quote in prefix") << "GD'ZC"
                                         << "0000"
                                         << "B"
                                         << "编号前缀中不能出现引号！" << int(SettingsField::ZcidFirst);
        QTest::newRow("quote in suffix") << "A"
                                         << "0000"
                                         << "'"
                                         << "编号后缀中不能出现引号！" << int(SettingsField::ZcidLast);
    }
    void assetNumberingRefusals()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, middle);
        QFETCH(QString, suffix);
        QFETCH(QString, message);
        QFETCH(int, focus);
        const SystemParameters before = SystemSettings::loadParameters();
        const SettingsSaveResult result = SystemSettings::saveAssetNumbering(prefix, middle, suffix);
        QVERIFY(!result.saved());
        QCOMPARE(result.refusal->message.text, message);
        QCOMPARE(int(result.refusal->focus), focus);
        const SystemParameters after = SystemSettings::loadParameters();
        QCOMPARE(after.zcidFirst, before.zcidFirst);
        QCOMPARE(after.zcidMid, before.zcidMid);
        QCOMPARE(after.zcidLast, before.zcidLast);
    }

    void codeWidthsRoundTripIntoTheirOwnColumns()
    {
        // " 10" with its leading space is accepted as 10; each width lands in its own column.
        QVERIFY(SystemSettings::saveCodeWidths("1", " 10", "7").saved());
        const SystemParameters p = SystemSettings::loadParameters();
        QCOMPARE(p.wpidLength, 1);
        QCOMPARE(p.ygidLength, 10);
        QCOMPARE(p.gysidLength, 7);
    }

    void codeWidthRefusals_data()
    {
        QTest::addColumn<QString>("wp");
        QTest::addColumn<QString>("yg");
        QTest::addColumn<QString>("gys");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        // All three widths are wrong here, and the item width's message comes back, so it is
        // checked first.
        QTest::newRow("item width first") << "0"
                                          << "11"
                                          << "0"
                                          << "低值易耗品编号位数不能为零！" << int(SettingsField::WpidLength);
        QTest::newRow("item 11") << "11"
                                 << "1"
                                 << "1"
                                 << "低值易耗品编号位数最多只能为10位！" << int(SettingsField::WpidLength);
        QTest::newRow("custodian 0") << "1"
                                     << "0"
                                     << "1"
                                     << "保管人员编号位数不能为零！" << int(SettingsField::YgidLength);
        QTest::newRow("custodian 11") << "1"
                                      << "11"
                                      << "1"
                                      << "保管人员编号位数最多只能为10位！" << int(SettingsField::YgidLength);
        QTest::newRow("supplier 0") << "1"
                                    << "1"
                                    << "0"
                                    << "供应商编号位数不能为零！" << int(SettingsField::GysidLength);
        QTest::newRow("supplier 11") << "1"
                                     << "1"
                                     << "11"
                                     << "供应商编号位数最多只能为10位！" << int(SettingsField::GysidLength);
        // Text after the digits is refused as not an integer, focusing the custodian field.
        QTest::newRow("not a number")
            << "1"
            << "1,wpid_length=5"
            << "1"
            << "“1,wpid_length=5”不是有效的整数值。" << int(SettingsField::YgidLength);
        // A negative width is refused as not an integer rather than as zero.
        QTest::newRow("negative") << "-1"
                                  << "1"
                                  << "1"
                                  << "“-1”不是有效的整数值。" << int(SettingsField::WpidLength);
    }
    void codeWidthRefusals()
    {
        QFETCH(QString, wp);
        QFETCH(QString, yg);
        QFETCH(QString, gys);
        QFETCH(QString, message);
        QFETCH(int, focus);
        // Known widths are saved first so the refused save is seen not to overwrite any of them.
        QVERIFY(SystemSettings::saveCodeWidths("3", "4", "5").saved());
        const SettingsSaveResult result = SystemSettings::saveCodeWidths(wp, yg, gys);
        QVERIFY(!result.saved());
        QCOMPARE(result.refusal->message.text, message);
        QCOMPARE(int(result.refusal->focus), focus);
        const SystemParameters p = SystemSettings::loadParameters();
        QCOMPARE(QList<int>({p.wpidLength, p.ygidLength, p.gysidLength}), QList<int>({3, 4, 5}));
    }

    void companyRoundTripsTrimmedAndGivesTheCaption()
    {
        Execute("update baseset set softname='固定资产'");
        // Fields run name, address, legal representative, contact, phone, fax, remark; the name is
        // trimmed, and the quote in the remark is stored as typed.
        const CompanyInfo info{" 某公司 ", "地址", "法人", "联系人", "010-1", "010-2", "It's noted"};
        const SettingsSaveResult result = SystemSettings::saveCompany(info);
        QVERIFY(result.saved());
        QCOMPARE(result.caption, QString("固定资产    [某公司]"));
        const CompanyInfo stored = SystemSettings::loadCompany();
        QCOMPARE(stored.name, QString("某公司"));
        QCOMPARE(stored.address, QString("地址"));
        QCOMPARE(stored.legalRepresentative, QString("法人"));
        QCOMPARE(stored.contact, QString("联系人"));
        QCOMPARE(stored.phone, QString("010-1"));
        QCOMPARE(stored.fax, QString("010-2"));
        QCOMPARE(stored.remark, QString("It's noted"));
    }

    void companyNameOfBlanksIsRefused()
    {
        const CompanyInfo before = SystemSettings::loadCompany();
        // A blank name refuses the whole save, so the new address is not written either.
        const SettingsSaveResult result = SystemSettings::saveCompany({"   ", "新地址", "", "", "", "", ""});
        QVERIFY(!result.saved());
        QCOMPARE(result.refusal->message.text, QString("请输入单位名称！"));
        QCOMPARE(SystemSettings::loadCompany().name, before.name);
        QCOMPARE(SystemSettings::loadCompany().address, before.address);
    }

    void savesWriteOnlyTheirOwnColumns()
    {
        // Each save runs after the others; every value surviving the later saves shows each save
        // writes only its own columns.
        QVERIFY(SystemSettings::saveAssetNumbering("P", "000", "S").saved());
        QVERIFY(SystemSettings::saveCodeWidths("2", "3", "4").saved());
        QVERIFY(SystemSettings::saveUsage("名", true, "9").saved());
        QVERIFY(SystemSettings::saveCompany({"司", "", "", "", "", "", ""}).saved());
        const SystemParameters p = SystemSettings::loadParameters();
        QCOMPARE(p.zcidFirst + p.zcidMid + p.zcidLast, QString("P000S"));
        QCOMPARE(QList<int>({p.wpidLength, p.ygidLength, p.gysidLength}), QList<int>({2, 3, 4}));
        QCOMPARE(p.softname, QString("名"));
        QCOMPARE(p.rzAlertNum, 9);
    }

    void aMissingRowIsAFailure()
    {
        // With no settings row, both a save and a load throw DbError instead of returning a
        // refusal.
        Execute("delete from baseset");
        QVERIFY_THROWS_EXCEPTION(DbError, SystemSettings::saveCodeWidths("1", "1", "1"));
        QVERIFY_THROWS_EXCEPTION(DbError, SystemSettings::loadParameters());
    }
};

QTEST_GUILESS_MAIN(TestSystemSettings)
#include "tst_systemsettings.moc"
