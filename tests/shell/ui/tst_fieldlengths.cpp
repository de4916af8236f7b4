// Every stored text field takes no more than its column keeps: the lengths come from the
// schema, the entry dialogs apply them, and a long entry is cut where it is typed.
#include "columnlengths.h"
#include "db.h"
#include "dialogkeys.h"
#include "dictionaryentrydialog.h"
#include "legacytext.h"
#include "messages.h"
#include "session.h"
#include "stringcipher.h"
#include "testdatabase.h"
#include "tfrmbmygzl_add.h"
#include "settlementdialog.h"
#include "tfrmgyszl_add.h"
#include "tfrmdzyhp_rkdj_addwp.h"
#include "tfrmgsxx.h"
#include "tfrmsetquanxian_add.h"
#include "tfrmsetquanxian_edit.h"
#include "tfrmsystemset.h"
#include "tfrmybqhinfo_add.h"
#include "tfrmfszc_add.h"
#include "tfrmzcgl_add.h"
#include "tfrmzcgl_add_picture_add.h"
#include "tfrmzcgl_batch_editzc.h"
#include "tfrmzcgl_chaifen.h"
#include "tfrmzcgl_zcgh.h"
#include "tfrmzcgl_zcdb.h"
#include "tfrmzcgl_zcdb_batch.h"
#include "tfrmzcgl_zcjc.h"
#include "tfrmzcgl_zcjc_batch.h"
#include "tfrmzcgl_zcql.h"
#include "tfrmzcgl_zcql_batch.h"
#include "tfrmzcwx.h"
#include "tfrmzcpd.h"
#include "tfrmzdsz.h"
#include "tfrmzdylb_add.h"
#include "tfrmzclb_add.h"
#include "tfrmdzyhpfl_add.h"
#include "tfrmdzyhpgl_add.h"
#include "tfrmdzyhp_ckdj.h"
#include "tfrmdzyhp_kcpd.h"
#include "tfrmdzyhp_rkdj.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace lumora;

namespace {

using DialogFactory = std::function<std::unique_ptr<QWidget>()>;

// Returns a factory that builds the dialog a data row names, or an empty factory when no branch
// matches the name; calling that empty std::function throws std::bad_function_call, so an unknown
// name fails the row instead of testing nothing. Each call of the factory builds a fresh dialog
// owned by the returned unique_ptr.
DialogFactory dialogNamed(const QString &name)
{
    if (name == u"Tfrmsetquanxian_add")
        return [] { return std::make_unique<Tfrmsetquanxian_add>(); };
    if (name == u"Tfrmsetquanxian_edit")
        return [] { return std::make_unique<Tfrmsetquanxian_edit>(QStringLiteral("系统管理员")); };
    if (name == u"Tfrmsystemset")
        return [] { return std::make_unique<Tfrmsystemset>(); };
    if (name == u"Tfrmgsxx")
        return [] { return std::make_unique<Tfrmgsxx>(); };
    if (name == u"Tfrmzcgl_add")
        return [] { return std::make_unique<Tfrmzcgl_add>(AssetCardRequest{}, nullptr); };
    if (name == u"Tfrmzcgl_add_picture_add")
        return [] {
            return std::make_unique<Tfrmzcgl_add_picture_add>(Tfrmzcgl_add_picture_add::Mode::Add, QStringLiteral("Z1"));
        };
    // The batch edit's value takes the length of the column its field writes.
    if (name.startsWith(u"Tfrmzcgl_batch_editzc:"))
        return [column = name.section(u':', 1)] {
            auto edit = std::make_unique<Tfrmzcgl_batch_editzc>(AssetBatchEditRequest{}, nullptr);
            // The field whose column matches is chosen in Cmbfield, so the value editors take that
            // column's length; if no field matches, the combo stays on its default and the row
            // then checks whatever column that default writes.
            for (const BatchEditField &field : BatchEditFields())
                if (field.column == column)
                    edit->Cmbfield->setCurrentText(field.name);
            return edit;
        };
    if (name == u"Tfrmzcgl_zcgh")
        return [] { return std::make_unique<Tfrmzcgl_zcgh>(Tfrmzcgl_zcgh::Opening::FromMenu); };
    if (name == u"Tfrmzcgl_chaifen")
        return [] { return std::make_unique<Tfrmzcgl_chaifen>(AssetSplitRequest{}); };
    if (name == u"Tfrmzcgl_zcjc")
        return [] { return std::make_unique<Tfrmzcgl_zcjc>(0, AssetFieldTexts{}); };
    if (name == u"Tfrmzcgl_zcjc_batch")
        return [] { return std::make_unique<Tfrmzcgl_zcjc_batch>(); };
    if (name == u"Tfrmzcgl_zcql")
        return [] { return std::make_unique<Tfrmzcgl_zcql>(0, AssetFieldTexts{}); };
    if (name == u"Tfrmzcgl_zcql_batch")
        return [] { return std::make_unique<Tfrmzcgl_zcql_batch>(); };
    if (name == u"Tfrmzcwx")
        return [] { return std::make_unique<Tfrmzcwx>(AssetFieldTexts{}); };
    if (name == u"Tfrmzcgl_zcdb")
        return [] { return std::make_unique<Tfrmzcgl_zcdb>(0, AssetFieldTexts{}); };
    if (name == u"Tfrmzcgl_zcdb_batch")
        return [] { return std::make_unique<Tfrmzcgl_zcdb_batch>(); };
    if (name == u"Tfrmfszc_add")
        return [] { return std::make_unique<Tfrmfszc_add>(AccessoryEntryRequest{}); };
    // Names not matched above are looked up among the dictionary members by their dialogClass, and
    // each one opens the shared DictionaryEntryDialog in Add mode.
    for (const DictionaryMember &member : DictionaryMembers()) {
        if (name == member.dialogClass)
            return [member] {
                return std::make_unique<DictionaryEntryDialog>(member, DictionaryEntryDialog::Mode::Add);
            };
    }
    // The four custom-list dialogs differ only by their number, so "Tfrmzdylb_1_add" to
    // "Tfrmzdylb_4_add" each pass n on to the one creator function.
    for (int n = 1; n <= 4; ++n)
        if (name == QStringLiteral("Tfrmzdylb_%1_add").arg(n))
            return [n]() -> std::unique_ptr<QWidget> {
                return CreateCustomListEntryDialog(n, CustomListEntryDialog::Mode::Add, {}, nullptr);
            };
    if (name == u"Tfrmzclb_add")
        return [] { return std::make_unique<Tfrmzclb_add>(Tfrmzclb_add::Mode::Add, CategoryNode{}); };
    if (name == u"Tfrmbmygzl_add")
        return [] { return std::make_unique<Tfrmbmygzl_add>(Tfrmbmygzl_add::Mode::Add, nullptr); };
    if (name == u"Tfrmybqhinfo_add")
        return [] { return std::make_unique<Tfrmybqhinfo_add>(Tfrmybqhinfo_add::Mode::Add); };
    if (name == u"Tfrmdzyhpgl_add")
        return [] { return std::make_unique<Tfrmdzyhpgl_add>(Tfrmdzyhpgl_add::Mode::Add, nullptr); };
    if (name == u"Tfrmdzyhp_rkdj_addwp")
        return [] { return std::make_unique<Tfrmdzyhp_rkdj_addwp>(QString(), QString()); };
    if (name == u"Tfrmdzyhpfl_add")
        return [] { return std::make_unique<Tfrmdzyhpfl_add>(Tfrmdzyhpfl_add::Mode::Add, 0, QString()); };
    if (name == u"Tfrmgyszl_add")
        return [] { return std::make_unique<Tfrmgyszl_add>(Tfrmgyszl_add::Mode::Add, nullptr); };
    if (name == u"Tfrmdzyhp_rkdj")
        return [] { return std::make_unique<Tfrmdzyhp_rkdj>(); };
    if (name == u"Tfrmdzyhp_ckdj")
        return [] { return std::make_unique<Tfrmdzyhp_ckdj>(); };
    if (name == u"Tfrmdzyhp_kcpd")
        return [] { return std::make_unique<Tfrmdzyhp_kcpd>(); };
    if (name == u"Tfrmzcpd")
        return [] { return std::make_unique<Tfrmzcpd>(nullptr); };
    // Both settlement names build the same SettlementDialog, with Payment or Refund chosen by the
    // name.
    if (name == u"Tfrmghsyfk_fk")
        return [] { return std::make_unique<SettlementDialog>(SettlementKind::Payment, 0, nullptr); };
    if (name == u"Tfrmghsytk_tk")
        return [] { return std::make_unique<SettlementDialog>(SettlementKind::Refund, 0, nullptr); };
    if (name == u"Tfrmzdsz_edit")
        return [] { return std::make_unique<Tfrmzdsz_edit>(CustomFieldCaption{}); };
    return {};
}

// Typed one character at a time, as a keyboard or an input method delivers it (a character
// outside the BMP arrives whole, as its surrogate pair).
void typeText(QWidget *field, const QString &text)
{
    // i moves by the units each event carried, so the loop ends exactly at text.size(). A high
    // surrogate that is the last unit has no partner and is sent alone.
    for (qsizetype i = 0; i < text.size();) {
        // Example: "字𠀀x" becomes three events, with "字" and "x" each one unit and 𠀀 both units of
        // its pair together.
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // The key code is 0 and the event carries only the text, so the field treats it as typed
        // text and not as a command key.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, units));
        // sendEvent delivers the event synchronously, so the field's text already holds the
        // character when the next one is sent.
        QApplication::sendEvent(field, &press);
        i += units;
    }
}

} // namespace

// The tests share one test database, created once, reset before every test by init(), and dropped
// at the end.
class TestFieldLengths : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    // Set after an entryFieldsTakeTheirColumnsLength row has reset the database, so the rows after
    // it can skip the reset.
    bool m_entryFieldsReset = false;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        // The entry-field rows only open dialogs and type into them: one reset serves them all.
        const bool entryFieldRow = QByteArray(QTest::currentTestFunction()) == "entryFieldsTakeTheirColumnsLength";
        // Trace: the first entry-field row resets and sets the flag, and later entry-field rows
        // skip the reset. Any other test resets, and its assignment below clears the flag so the
        // next entry-field row resets again.
        if (!entryFieldRow || !m_entryFieldsReset)
            LUMORA_RESET_TEST_DATABASE(m_database);
        m_entryFieldsReset = entryFieldRow;
        // Cached lengths are dropped so that no test sees lengths read before a reset or while the
        // connection was closed.
        ColumnLengths::clearCache();
        Session::reset();
        // Every test runs as this operator, on a session that reset() has just emptied.
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
    }
    void cleanupTestCase() { m_database.drop(); }

    // Each row gives the length maxLength must report for a table and column, with 0 meaning no
    // text length is known.
    void schemaLengths_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("length");
        QTest::newRow("varchar") << "operator" << "czy" << 255;
        QTest::newRow("short varchar") << "ybqh" << "province" << 20;
        QTest::newRow("date text") << "rizhi" << "in_time" << 19;
        // A TEXT column holds 65535 bytes, and at up to four bytes per character that is 16383
        // characters.
        QTest::newRow("TEXT counts bytes, four to a character") << "zcinfo" << "bz" << 65535 / 4;
        // The lookup must find the column whatever the case of the table and column names.
        QTest::newRow("name in other case") << "BASESET" << "GS_NAME" << 255;
        // Columns that are not text, as well as missing columns and tables, all report 0.
        QTest::newRow("integer column") << "baseset" << "rz_alert_num" << 0;
        QTest::newRow("no such column") << "baseset" << "nothing" << 0;
        QTest::newRow("no such table") << "nothing" << "czy" << 0;
    }
    void schemaLengths()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, length);
        QCOMPARE(ColumnLengths::maxLength(table, column), length);
        // The second call must give the same answer once the first call has filled the cache.
        QCOMPARE(ColumnLengths::maxLength(table, column), length); // from the cache
    }

    void shortestOfSeveralColumns()
    {
        // The shortest known length wins: 255 and 20 give 20.
        QCOMPARE(ColumnLengths::maxLength({{"operator", "czy"}, {"ybqh", "province"}}), 20);
        // A column with no known length is skipped and not taken as 0, so login_name's 255 is
        // still reported.
        QCOMPARE(ColumnLengths::maxLength({{"operator", "nothing"}, {"rizhi", "login_name"}}), 255);
        // When none of the columns is known, the answer is 0.
        QCOMPARE(ColumnLengths::maxLength({{"operator", "nothing"}}), 0);
    }

    // With the connection closed, lengths must come out as 0 and not as an error or a stale value;
    // the cache was cleared in init(), so nothing read earlier can answer.
    void withoutConnectionNothingIsKnown()
    {
        // The connection's parameters are copied before it is closed, so the same database can be
        // reopened for the tests that follow.
        const QSqlDatabase db = Db::database();
        DbParams params;
        params.host = db.hostName();
        params.port = db.port();
        params.user = db.userName();
        params.password = db.password();
        params.database = db.databaseName();
        Db::close();
        QCOMPARE(ColumnLengths::maxLength(QStringLiteral("operator"), QStringLiteral("czy")), 0);
        QString error;
        // If reopening fails, the error text is the failure message, since every later test needs
        // the connection.
        QVERIFY2(Db::open(params, &error), qPrintable(error));
    }

    // The longest password's stored form fits its column even when every unit takes four
    // legacy bytes; one more would not.
    void passwordLengthFitsTheCipher()
    {
        // The longest allowed password for a 255-wide column, stated as a count of characters.
        const int length = ColumnLengths::passwordMaxLength(255);
        const QString widest(length, QChar(0x0100)); // outside the two-byte range
        // This confirms the premise that every character of widest takes four legacy bytes, the
        // worst case the limit must allow for.
        QCOMPARE(EncodeLegacyText(widest).size(), 4 * length);
        QVERIFY(StringCipher::EncryptPassword(widest).size() <= 255);
        const QString tooLong(length + 1, QChar(0x0100));
        // The limit is tight: one more four-byte character pushes the encrypted form past the
        // column.
        QVERIFY(StringCipher::EncryptPassword(tooLong).size() > 255);
    }

    // The entry dialogs' stored fields against their columns.
    void entryFieldsTakeTheirColumnsLength_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("password");
        // Each row is named "dialog.field", and password defaults to false, so only password rows
        // state it.
        const auto row = [](const char *dialog, const char *field, const char *table, const char *column,
                            bool password = false) {
            QTest::addRow("%s.%s", dialog, field) << dialog << field << table << column << password;
        };
        row("Tfrmsetquanxian_add", "UserEdt", "operator", "czy");
        row("Tfrmsetquanxian_add", "PassEdt", "operator", "pass", true);
        row("Tfrmsetquanxian_edit", "Edtnewpass1", "operator", "pass", true);
        row("Tfrmsetquanxian_edit", "Edtnewpass2", "operator", "pass", true);
        row("Tfrmsystemset", "Edtsoftname", "baseset", "softname");
        row("Tfrmsystemset", "Edtzcid_first", "baseset", "zcid_first");
        row("Tfrmsystemset", "Edtzcid_mid", "baseset", "zcid_mid");
        row("Tfrmsystemset", "Edtzcid_last", "baseset", "zcid_last");
        row("Tfrmgsxx", "GsNameEdt", "baseset", "gs_name");
        row("Tfrmgsxx", "AddressEdt", "baseset", "gs_dz");
        row("Tfrmgsxx", "FrEdt", "baseset", "gs_fr");
        row("Tfrmgsxx", "LxrEdt", "baseset", "gs_lxr");
        row("Tfrmgsxx", "PhoneEdt", "baseset", "gs_lxdh");
        row("Tfrmgsxx", "CzEdt", "baseset", "gs_cz");
        row("Tfrmgsxx", "BzEdt", "baseset", "gs_bz");
        // The field name is the column prefixed with "Edt", for example "Edtzcbh" for zcbh.
        for (const char *column : {"zcbh", "ggxh", "xxpz", "gbbm", "sybm", "sccj", "zdywb1", "zdywb2", "zdywb3", "zdywb4"})
            row("Tfrmzcgl_add", (QByteArray("Edt") + column).constData(), "zcinfo", column);
        for (const char *column : {"zcmc", "cfdd", "syqk", "bgry", "zjfs", "jldw", "zjff", "djr", "zdylb1", "zdylb2",
                                   "zdylb3", "zdylb4"})
            row("Tfrmzcgl_add", (QByteArray("Cmb") + column).constData(), "zcinfo", column);
        // Every batch-edit row names the same value editor; the column after the colon picks which
        // field the dialog edits, and so which length that editor must take.
        for (const char *column : {"ggxh", "xxpz", "gbbm", "sccj"})
            row((QByteArray("Tfrmzcgl_batch_editzc:") + column).constData(), "EdtNewValue", "zcinfo", column);
        for (const char *column : {"zcmc", "cfdd", "bgry", "syqk", "zjfs", "jldw"})
            row((QByteArray("Tfrmzcgl_batch_editzc:") + column).constData(), "CmbValue", "zcinfo", column);
        for (const char *column : {"zcfl", "sybm"})
            row((QByteArray("Tfrmzcgl_batch_editzc:") + column).constData(), "EdttiaojianValue", "zcinfo", column);
        // In these pairs the field and column names differ, and two fields write the same zcbh
        // column.
        for (const auto &[field, column] : {std::pair{"Edtnewzcbh", "zcbh"}, {"Edtnewzcbh_pl", "zcbh"},
                                            {"Edtnewsybm", "sybm"}, {"Edtnewcfdd", "cfdd"}, {"Edtnewbgry", "bgry"},
                                            {"Edtbz", "bz"}})
            row("Tfrmzcgl_chaifen", field, "zcinfo", column);
        for (const auto &[field, column] : {std::pair{"Edtfszcbh", "szcbh"}, {"Edtfszcmc", "szcmc"},
                                            {"Edtfszcggxh", "sggxh"}, {"Cmbfszcjldw", "sjldw"}, {"Edtbz", "sbz"}})
            row("Tfrmfszc_add", field, "zc_fssb", column);
        // The single and batch forms of each dialog are held to the same columns.
        for (const char *dialog : {"Tfrmzcgl_zcjc", "Tfrmzcgl_zcjc_batch"})
            for (const char *column : {"jcr", "jybm", "jyr", "pzr", "bz"})
                row(dialog, (QByteArray("Edt") + column).constData(), "zc_jc", column);
        for (const char *dialog : {"Tfrmzcgl_zcql", "Tfrmzcgl_zcql_batch"})
            for (const auto &[field, column] :
                 {std::pair{"Cmbqlfs", "qlfs"}, {"Edtqlr", "qlr"}, {"Edtpzr", "pzr"}, {"Edtbz", "bz"}})
                row(dialog, field, "zc_ql", column);
        for (const char *column : {"xlyy", "wxqk", "pjsm", "pzr", "bz"})
            row("Tfrmzcwx", (QByteArray("Edt") + column).constData(), "zc_wx", column);
        for (const char *dialog : {"Tfrmzcgl_zcdb", "Tfrmzcgl_zcdb_batch"})
            for (const auto &[field, column] : {std::pair{"Edtdrbm", "drbm"}, {"Cmbxcfdd", "xcfdd"}, {"Cmbxbgry", "xbgry"},
                                                {"Edtdbr", "dbr"}, {"Edtpzr", "pzr"}, {"Edtbz", "bz"}})
                row(dialog, field, "zc_db", column);
        // These dialog names are resolved through the dictionary members in dialogNamed.
        row("Tfrmcfdd_set_add", "Edtcfdd", "cfdd_set", "cfdd");
        row("Tfrmsyqk_set_add", "Edtsyqk", "syqk_set", "syqk");
        row("Tfrmzcmc_set_add", "Edtzcmc", "zcmc_set", "zcmc");
        row("Tfrmzjfs_set_add", "Edtzjfs", "zjfs_set", "zjfs");
        row("Tfrmjldw_set_add", "Edtjldw", "jldw_set", "jldw");
        row("Tfrmqlfs_set_add", "Edtqlfs", "qlfs_set", "qlfs");
        row("Tfrmrklx_set_add", "Edtrklx", "rklx_set", "rklx");
        row("Tfrmcklx_set_add", "Edtcklx", "cklx_set", "cklx");
        row("Tfrmzdylb_1_add", "Edtzdy1", "zdy1", "zdy1");
        row("Tfrmzdylb_2_add", "Edtzdy2", "zdy2", "zdy2");
        row("Tfrmzdylb_3_add", "Edtzdy3", "zdy3", "zdy3");
        row("Tfrmzdylb_4_add", "Edtzdy4", "zdy4", "zdy4");
        row("Tfrmzclb_add", "Edtzc_id", "zcfl", "lb_id");
        row("Tfrmzclb_add", "Edtzc_name", "zcfl", "lb_name");
        row("Tfrmzclb_add", "Edtpyjm", "zcfl", "pyjm");
        for (const auto &[field, column] :
             {std::pair{"Edtygbh", "ygbh"}, {"Edtygxm", "ygxm"}, {"Edtpyjm", "pyjm"}, {"SexCmb", "xb"},
              {"Edtlxdh", "lxdh"}, {"Edtmobile", "sj"}, {"Edtsfzh", "sfzh"}, {"Edtlxdz", "lxdz"}, {"Edtbz", "bz"}})
            row("Tfrmbmygzl_add", field, "bgry", column);
        row("Tfrmybqhinfo_add", "ShengEdt", "ybqh", "province");
        row("Tfrmybqhinfo_add", "CityEdt", "ybqh", "city");
        row("Tfrmybqhinfo_add", "QuhaoEdt", "ybqh", "tel_id");
        row("Tfrmybqhinfo_add", "YoubianEdt", "ybqh", "post_id");
        for (const char *dialog : {"Tfrmdzyhpgl_add", "Tfrmdzyhp_rkdj_addwp"})
            for (const char *column : {"wpbh", "wpmc", "pyjm", "txm", "ggxh", "dw", "cd", "bz"})
                row(dialog, (QByteArray("Edt") + column).constData(), "dzyhp", column);
        row("Tfrmdzyhpfl_add", "Edtflmc", "dzyhpfl", "fl_name");
        row("Tfrmdzyhpfl_add", "Edtpyjm", "dzyhpfl", "pyjm");
        for (auto [field, column] : {std::pair{"Edtgysbh", "bh"}, {"Edtgysmc", "mc"}, {"Edtpyjm", "pyjm"}, {"Edtlxr", "lxr"},
                                     {"Edtlxdh", "lxdh"}, {"Edtmobile", "sj"}, {"Edtcz", "cz"}, {"Edtlxdz", "lxdz"},
                                     {"Edtyhzh", "yhzh"}, {"Edtbz", "bz"}})
            row("Tfrmgyszl_add", field, "gyszl", column);
        row("Tfrmzdsz_edit", "NewNameEdt", "zdsz", "new_name");
        row("Tfrmzcgl_add_picture_add", "Edttpms", "zctp", "tpmc");
        row("Tfrmzcgl_zcgh", "Edtzxr", "zc_gh", "zxr");
        row("Tfrmzcgl_zcgh", "Edtpzr", "zc_gh", "zxpzr");
        row("Tfrmzcgl_zcgh", "Edtbz", "zc_gh", "bz");
        row("Tfrmzcpd", "Cmbpdr", "zc_pd_info", "pdr");
        for (const auto &[field, column] :
             {std::pair{"Cmbgys", "gysmc"}, {"Cmbjsr", "jsr"}, {"Cmbrklx", "rklx"}, {"Edtbz", "bz"}})
            row("Tfrmdzyhp_rkdj", field, "rkd", column);
        for (const auto &[field, column] : {std::pair{"Cmbgys", "gysmc"}, {"Cmbcklx", "cklx"},
                                            {"Cmblyr_or_jsr", "lyr"}, {"Edtlybm", "lybm"}, {"Edtbz", "bz"}})
            row("Tfrmdzyhp_ckdj", field, "ckd", column);
        row("Tfrmdzyhp_kcpd", "Cmbpdr", "pdd", "pdr");
        row("Tfrmdzyhp_kcpd", "Edtbz", "pdd", "bz");
        // The first letter of the field picks its column: Edtbz writes bz, Cmbjsr writes jsr.
        for (const char *field : {"Edtbz", "Cmbjsr"}) {
            row("Tfrmghsyfk_fk", field, "gysyfkinfo", field[0] == 'E' ? "bz" : "jsr");
            row("Tfrmghsytk_tk", field, "gysytkinfo", field[0] == 'E' ? "bz" : "jsr");
        }
    }
    void entryFieldsTakeTheirColumnsLength()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(bool, password);
        // A row whose column has no known text length fails here, because comparing against 0
        // would prove nothing.
        const int columnLength = ColumnLengths::maxLength(table, column);
        QVERIFY(columnLength > 0);
        // Calls the factory straight away; an unknown dialog name throws here.
        const std::unique_ptr<QWidget> window = dialogNamed(dialog)();
        // A multi-line memo is tried first, and if one has this name the line-edit checks below
        // are skipped.
        if (auto *memo = window->findChild<QPlainTextEdit *>(field)) {
            // A memo has no length of its own: what is pasted past the column's is taken out.
            memo->insertPlainText(QString(columnLength + 10, QChar(u'备')));
            // Example: with a column of 100, 110 characters are pasted and exactly 100 must
            // remain.
            QCOMPARE(memo->toPlainText(), QString(columnLength, QChar(u'备')));
            return;
        }
        auto *edit = window->findChild<QLineEdit *>(field);
        // The combo is used only when no QLineEdit has this name. A combo that is not editable
        // gives a null line edit, which fails the QVERIFY below.
        if (auto *list = window->findChild<QComboBox *>(field); !edit && list)
            edit = list->lineEdit(); // an editable list keeps its text in its line edit
        QVERIFY(edit);
        // One character more than the column keeps, its last place taken by a character outside
        // the BMP: that one stays whole, the one after it is refused. A digits-only field refuses
        // 𠀀 itself and fills its last place with the digit after it.
        const int limit = password ? ColumnLengths::passwordMaxLength(columnLength) : columnLength;
        edit->clear();
        // A probe character: if the field refuses "字", it accepts digits only.
        typeText(edit, QStringLiteral("字"));
        const bool digitsOnly = edit->text().isEmpty();
        edit->clear();
        const QChar filler = digitsOnly ? QChar(u'9') : QChar(u'字');
        // Trace with limit 20 and an ordinary field: 19 "字", then 𠀀, then "xx". 𠀀 takes place 20
        // and both x are refused. In a digits-only field 𠀀 is refused, the first "9" after it
        // takes place 20 and the second is refused.
        typeText(edit, QString(limit - 1, filler) + QStringLiteral("𠀀") + QString(2, digitsOnly ? filler : QChar(u'x')));
        // The expected text holds limit characters, with 𠀀 counted as one character though it is
        // two UTF-16 units.
        QCOMPARE(edit->text(), QString(limit - 1, filler) + (digitsOnly ? QString(filler) : QStringLiteral("𠀀")));
        // storedLength must count the text the same way, so it reports exactly the limit.
        QCOMPARE(DialogKeys::storedLength(edit), limit);
    }

    // Drives a real Add through the window: the longest name and password that can be typed must
    // store and read back whole.
    void longOperatorNameStopsAtItsColumn()
    {
        // Records the messages the dialog shows, so the success text can be checked.
        MessagesRecorder messages;
        Tfrmsetquanxian_add window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.UserEdt->setFocus();
        // 300 characters are typed into the name, and only the 255 the czy column keeps remain.
        typeText(window.UserEdt, QString(300, QChar(u'操')));
        QCOMPARE(window.UserEdt->text(), QString(255, QChar(u'操')));
        window.PassEdt->setFocus();
        typeText(window.PassEdt, QString(300, QChar(u'密')));
        // The password is cut at passwordMaxLength(255), which is fewer than 255 because of its
        // encrypted form.
        const int passwordLength = window.PassEdt->text().size();
        QCOMPARE(passwordLength, ColumnLengths::passwordMaxLength(255));
        QTest::mouseClick(window.AddBtn, Qt::LeftButton);
        // Exactly one message is expected, the success text, so an error shown during the add
        // fails the test.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("操作员添加成功！")});
        // The full 255-character name finds the new row, which shows the name was stored without
        // being cut.
        const QString stored =
            QueryValue("select pass from operator where czy = ?", {QString(255, QChar(u'操'))}).toString();
        // Decrypting the stored value gives back every typed password character, so nothing was
        // lost to the column's width.
        QCOMPARE(StringCipher::DecryptPassword(stored), QString(passwordLength, QChar(u'密')));
    }
};

// Builds the application and runs every test slot, with each data row in turn.
QTEST_MAIN(TestFieldLengths)
#include "tst_fieldlengths.moc"
