// The asset saves as the operator makes them, run again after another workstation's transaction
// stopped them: with a deadlock's refusal at each statement and at the commit in turn, every save
// stores what one clean run stores (the numbers' lock row counted up once included) and tells the
// operator, the register and the card what one clean run tells them.
#include "assetcardfilling.h"
#include "assetrequests.h"
#include "assetscommands.h"
#include "commandtable.h"
#include "db.h"
#include "dialogs.h"
#include "fixedclock.h"
#include "messages.h"
#include "photofiles.h"
#include "registerevents.h"
#include "registerview.h"
#include "savefromrows.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmfszc_add.h"
#include "tfrmzcgl_add.h"
#include "tfrmzcgl_add_picture_add.h"
#include "tfrmzcgl_batch_editzc.h"
#include "tfrmzcgl_chaifen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace lumora;

namespace {

// Yields the id of the zcinfo row with that zcbh, or 0 when no row matches, since a null QVariant
// converts to 0.
qint64 IdOf(const QString &zcbh)
{
    return QueryValue("SELECT id FROM zcinfo WHERE zcbh = ?", {zcbh}).toLongLong();
}

// The assets' numbers in the order of the ids; a rolled-back id shows as nothing.
QString Numbers(const QList<qint64> &ids)
{
    QStringList numbers;
    for (qint64 id : ids)
        numbers << QueryValue("SELECT zcbh FROM zcinfo WHERE id = ?", {QVariant(id)}).toString();
    return numbers.join(u',');
}

// What a save told: its messages, then what it announced and asked of the register, with every
// id given as the asset's number (ids differ between runs: a rolled-back insert uses one up).
class Told : public QObject, public RegisterView {
public:
    // Subscribes to RegisterEvents for the object's lifetime and records each announcement as a
    // line of text, in the order the lines arrive.
    Told()
    {
        RegisterEvents &events = RegisterEvents::instance();
        connect(&events, &RegisterEvents::assetsChanged, this,
                [this](const QList<qint64> &ids) { heard << QStringLiteral("assetsChanged ") + Numbers(ids); });
        // Only the count is recorded, because removed ids no longer have a row to name them by.
        connect(&events, &RegisterEvents::assetsRemoved, this,
                [this](const QList<qint64> &ids) { heard << QStringLiteral("assetsRemoved %1").arg(ids.size()); });
    }
    // All messages come first and the heard lines after them, so the expected texts list messages
    // before events.
    QString text() const { return (messages.texts() + heard).join(u'\n'); }

    // Looks up the asset named by current; while current is empty, IdOf gives 0, no row is found,
    // and nullopt is returned.
    std::optional<RegisterRow> currentRow() const override
    {
        const QList<RegisterRow> found = rows({IdOf(current)});
        return found.isEmpty() ? std::nullopt : std::optional<RegisterRow>(found.first());
    }
    QList<qint64> selectedIds() const override { return {}; }
    void clearSelection() override {}
    // Ignores which fields are asked for and always returns zcbh and zcmc; ids with no row are
    // skipped.
    QList<RegisterRow> rows(const QList<qint64> &ids, const QStringList & = {}) const override
    {
        QList<RegisterRow> found;
        for (qint64 id : ids) {
            SqlQuery row("SELECT zcbh, zcmc FROM zcinfo WHERE id = ?", {QVariant(id)});
            row.exec();
            if (row.next())
                found.append({id, {{"zcbh", row.text(0)}, {"zcmc", row.text(1)}}});
        }
        return found;
    }
    // Records the asset by its number, not its id, so expected texts read "current GDZC0003".
    bool setCurrentId(qint64 id) override
    {
        heard << QStringLiteral("current ") + Numbers({id});
        return true;
    }
    // Only reload is noted; the reload and tree calls that follow do nothing.
    void reload() override { heard << QStringLiteral("reload"); }
    void reloadWith(const SqlCondition &) override {}
    void rebuildTree() override {}
    void reloadAttached() override {}
    QList<qint64> shownIds() const override { return {}; }

    MessagesRecorder messages;
    QStringList heard;
    // Left empty by most cases; the deletion case sets it so the delete command finds GDZC0001 as
    // the current row.
    QString current; // the register's current asset
};

// The card saves, then shows the number it proposes for the next asset.
void SaveCard(Told &told, Tfrmzcgl_add &card)
{
    card.BtnSaveClick();
    // After a save, Edtzcbh shows the number proposed next, or the refused number unchanged.
    told.heard << QStringLiteral("card shows ") + card.Edtzcbh->text();
}

// A plain split moves a count of 2 onto ZC0100; a batch split takes only the starting number in
// Edtnewzcbh_pl, and the expected text for it lists ZC0100 to ZC0103 beside ZC0001.
void Split(Told &told, bool batch)
{
    AssetSplitRequest request;
    request.assetId = IdOf("ZC0001");
    request.prefill = {{"zcbh", "ZC0001"}, {"zcmc", "电脑"}, {"zcsl", "5"}};
    Tfrmzcgl_chaifen split(request);
    split.CheckBox1->setChecked(batch);
    (batch ? split.Edtnewzcbh_pl : split.Edtnewzcbh)->setText("ZC0100");
    if (!batch)
        split.Edtcfsl->setText("2");
    split.Edtnewsybm->setText(QStringLiteral("财务部"));
    split.Edtnewcfdd->setText(QStringLiteral("三楼"));
    split.Edtnewbgry->setText(QStringLiteral("李四"));
    split.BtnSaveClick();
    // Records the dialog's result code after the save.
    told.heard << QStringLiteral("split %1").arg(split.result());
}

// One save to sweep: the SQL rows that set up its data, the steps the operator takes, and the
// exact text a run without conflicts gives.
struct SaveCase {
    const char *name;
    QStringList rows; // put in after the reset
    std::function<void(Told &)> save;
    QString told;     // what a clean run tells
};

// The first asset has yz 14 = 2 × 7 and no ljzj; the second has jz 99 = 100 − 1.
const QString kTwoAssets = "INSERT INTO zcinfo (zcbh, zcmc, zcsl, dj, yz, ljzj, jz, gzrq, djrq) VALUES "
                           "('GDZC0001', '电脑', 2, 7, 14, 0, 14, '2021-01-01', '2021-01-02'), "
                           "('GDZC0002', '打印机', 1, 100, 100, 1, 99, '2021-01-01', '2021-01-02')";
// Sets the baseset zcid_* columns the split cases need for their ZC numbers.
const QString kSplitNumbers = "UPDATE baseset SET zcid_first = 'ZC', zcid_mid = '0000', zcid_last = ''";
// Starts the number_series_lock row for zcinfo.zcbh at 9 claims, so a save that takes a number
// counts this row up.
const QString kClaims = "INSERT INTO number_series_lock (series, claims) VALUES ('zcinfo.zcbh', 9)";

const QList<SaveCase> &Cases()
{
    // Built once and kept static, so the indices handed out by the _data function match the cases
    // the test function fetches.
    static const QList<SaveCase> cases = {
        {"card add",
         {kTwoAssets, kClaims},
         [](Told &told) {
             Tfrmzcgl_add card(AssetCardRequest{1, 0, 0, {}}, &told);
             test::FillRequiredCardFields(card, "GDZC0003");
             // Saving GDZC0003 announces it, makes it current, and leaves GDZC0004 proposed on the
             // card.
             SaveCard(told, card);
         },
         "资产〖台式电脑〗信息录入成功！\nassetsChanged GDZC0003\ncurrent GDZC0003\ncard shows GDZC0004"},
        {"card add of a taken number",
         {kTwoAssets, kClaims},
         [](Told &told) {
             Tfrmzcgl_add card(AssetCardRequest{1, 0, 0, {}}, &told);
             test::FillRequiredCardFields(card, "GDZC0002");
             // A number already stored gets only the refusal; nothing is announced and the card
             // keeps GDZC0002.
             SaveCard(told, card);
         },
         "资产编号重复，请检查！\ncard shows GDZC0002"},
        {"card batch add",
         {kTwoAssets, kClaims},
         [](Told &told) {
             Tfrmzcgl_add card(AssetCardRequest{1, 0, 0, {}}, &told);
             test::FillRequiredCardFields(card, "GDZC0007");
             card.CheckBox1->setChecked(true);
             // Three assets from GDZC0007 take 0007 to 0009; the last becomes current and the card
             // proposes 0010.
             card.Edtplzj->setText("3");
             SaveCard(told, card);
         },
         "确实要批量增加3个资产资料吗？\n批量增加了3个资产资料！\nassetsChanged GDZC0007,GDZC0008,GDZC0009\n"
         "current GDZC0009\ncard shows GDZC0010"},
        // A new number moves to every table that refers to the asset.
        {"card edit",
         {kTwoAssets, kClaims, "INSERT INTO zc_wx (zcbh) VALUES ('GDZC0001')",
          "INSERT INTO zc_fssb (fzcbh, szcbh, szcmc) VALUES ('GDZC0001', 'F1', '键盘')",
          "INSERT INTO zctp (zcbh, tpmc) VALUES ('GDZC0001', '正面')"},
         [](Told &told) {
             Tfrmzcgl_add card(AssetCardRequest{0, 0, IdOf("GDZC0001"), {}}, &told);
             test::FillRequiredCardFields(card, "GDZC0001-A");
             // Unlike an add, an edit makes nothing current, so its expected text has no "current"
             // line.
             SaveCard(told, card);
         },
         "资产〖台式电脑〗信息修改成功！\nassetsChanged GDZC0001-A\ncard shows GDZC0001-A"},
        {"batch edit",
         {kTwoAssets},
         [](Told &told) {
             Tfrmzcgl_batch_editzc edit(AssetBatchEditRequest{{IdOf("GDZC0001"), IdOf("GDZC0002")}}, &told);
             edit.Cmbfield->setCurrentIndex(edit.Cmbfield->findText(QStringLiteral("资产单价")));
             edit.EdtNewValue->setText("12.5");
             // Both assets get price 12.5; the expected text makes GDZC0002, the last id of the
             // request, current.
             edit.BtnSaveClick();
         },
         "确实要将选中的这 2 条资产的“资产单价”的值批量\r\r修改成：12.5 吗？\n资产批量修改成功！\n"
         "assetsChanged GDZC0001,GDZC0002\ncurrent GDZC0002"},
        {"split",
         {kSplitNumbers, "INSERT INTO zcinfo (zcbh, zcmc, zcsl, dj, yz, ljzj, jz) VALUES ('ZC0001', '电脑', 5, 100, 500, 0, 500)",
          kClaims},
         [](Told &told) { Split(told, false); },
         "确实要拆分当前资产吗？\n当前资产拆分成功！\nassetsChanged ZC0001,ZC0100\nsplit 1"},
        {"batch split",
         {kSplitNumbers, "INSERT INTO zcinfo (zcbh, zcmc, zcsl, dj, yz, ljzj, jz) VALUES ('ZC0001', '电脑', 5, 100, 500, 50, 450)"},
         [](Told &told) { Split(told, true); },
         "确实要将该资产批量拆分成4个资产吗？\n拆分的资产有计提折旧，请保存后重新进行计提折旧计算！\n"
         "当前资产批量拆分成功！\nassetsChanged ZC0001,ZC0100,ZC0101,ZC0102,ZC0103\nsplit 1"},
        {"attached asset add",
         {kTwoAssets, "INSERT INTO zc_fssb (fzcbh, szcbh, szcmc) VALUES ('GDZC0001', 'F1', '键盘')"},
         [](Told &told) {
             AccessoryEntryRequest request;
             request.asset = {"GDZC0001", "电脑", "", "2021-01-01", "", ""};
             // Records the szcbh of the row the dialog reports as saved, to show the new row is
             // F2.
             request.saved = [&](qint64 id) {
                 told.heard << QStringLiteral("saved ") +
                                   QueryValue("SELECT szcbh FROM zc_fssb WHERE id = ?", {QVariant(id)}).toString();
             };
             Tfrmfszc_add dialog(request);
             dialog.Edtfszcbh->setText("F2");
             dialog.Edtfszcmc->setText(QStringLiteral("鼠标"));
             dialog.BtnSaveClick();
         },
         "附属资产设备〖鼠标〗资料录入成功！\nsaved F2"},
        {"photo add",
         {kTwoAssets},
         [](Told &told) {
             // The folder lives only as long as the lambda, and the picture written into it is
             // gone afterwards.
             QTemporaryDir folder;
             Tfrmzcgl_add_picture_add dialog(Tfrmzcgl_add_picture_add::Mode::Add, "GDZC0001");
             dialog.onSaved = [&](qint64 id) {
                 told.heard << QStringLiteral("saved ") +
                                   QueryValue("SELECT tpmc FROM zctp WHERE id = ?", {QVariant(id)}).toString();
             };
             DialogsRecorder dialogs;
             // Queues the written picture's path as the answer to the file chooser that
             // BtnSelectPicClick opens.
             dialogs.answerNext(test::WritePicture(folder.path(), QStringLiteral("front.jpg"), "JPG"));
             dialog.show();
             dialog.BtnSelectPicClick();
             dialog.Edttpms->setText(QStringLiteral("正面"));
             dialog.BtnokClick();
         },
         "图片添加成功！\nsaved 正面"},
        // Its attached assets and photos go with it.
        {"deletion",
         {kTwoAssets, "INSERT INTO zc_fssb (fzcbh, szcbh, szcmc) VALUES ('GDZC0001', 'F1', '键盘')",
          "INSERT INTO zctp (zcbh, tpmc) VALUES ('GDZC0001', '正面'), ('GDZC0002', '正面')"},
         [](Told &told) {
             told.current = "GDZC0001";
             // Runs the menu command with Told as the register, so the command reads the current
             // row through Told.
             CommandTable::instance().run("Menu_zcgl_delete", {nullptr, &told});
         },
         "确实要删除资产【电脑】(编号：GDZC0001)吗？其附属资产设备和图片将一并删除。\nassetsRemoved 1"},
    };
    return cases;
}

} // namespace

class TestAssetSaveConflicts : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    // A fixed clock for the whole run, so every run of a save sees the same time.
    std::unique_ptr<test::FixedClock> m_clock;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        RegisterAssetsCommands(CommandTable::instance());
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        m_clock = std::make_unique<test::FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    }
    void cleanupTestCase()
    {
        // Reset before the database is dropped.
        m_clock.reset();
        m_database.drop();
    }

    void aSaveRunAgainEqualsACleanRun_data()
    {
        QTest::addColumn<int>("index");
        // One data row per case, named after the case, carrying only its index into Cases().
        for (int i = 0; i < Cases().size(); ++i)
            QTest::newRow(Cases().at(i).name) << i;
    }
    void aSaveRunAgainEqualsACleanRun()
    {
        QFETCH(int, index);
        const SaveCase &saveCase = Cases().at(index);
        // The lend claims of a deletion are counted by the asset's id.
        const test::SaveUnderConflicts save = test::SaveFromRows(
            m_database, saveCase.rows,
            [&] {
                Told told;
                saveCase.save(told);
                return told.text();
            },
            {"asset_lend_claim.zcinfo_id"});
        // The clean run itself does what the case says.
        save.prepare();
        QCOMPARE(save.save(), saveCase.told);
        LUMORA_SWEEP_CONFLICTS(save);
    }
};

QTEST_MAIN(TestAssetSaveConflicts)
#include "tst_assetsaveconflicts.moc"
