// The base data saves as the operator makes them, run again after another workstation's
// transaction stopped them: with a deadlock's refusal at each statement and at the commit in turn,
// every save stores what one clean run stores (lock rows counted up once included) and tells the
// operator, the register and the list windows what one clean run tells them.
#include "customfieldcaptions.h"
#include "datagrid.h"
#include "db.h"
#include "departments.h"
#include "dictionaryentrydialog.h"
#include "dictionarymembers.h"
#include "messages.h"
#include "registerevents.h"
#include "savefromrows.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmbmygzl.h"
#include "tfrmbmygzl_add.h"
#include "tfrmbmygzl_addbm.h"
#include "tfrmybqhinfo_add.h"
#include "tfrmzclb_add.h"
#include "tfrmzdsz.h"
#include "tfrmzdylb_add.h"

#include <QLineEdit>
#include <QTest>

#include <functional>

using namespace lumora;

namespace {

// Looks up one text per id, using a query whose only parameter is the id, and joins the texts with
// commas in id order; an empty list gives an empty string, which is why the custodian add case
// expects "assets " with nothing after it.
QString Texts(const QString &sql, const QList<qint64> &ids)
{
    QStringList texts;
    for (qint64 id : ids)
        texts << QueryValue(sql, {QVariant(id)}).toString();
    return texts.join(u',');
}

// What a save told: its messages, then what it announced and handed to its window, with every id
// given as the row's text (a rolled-back insert uses up its number, so ids differ between runs,
// and an id of a row that was rolled back shows as nothing).
class Told : public QObject {
public:
    // Connects to the register-wide events when constructed, so a Told hears only what is emitted
    // while it exists; each run of a save builds its own.
    Told()
    {
        RegisterEvents &events = RegisterEvents::instance();
        connect(&events, &RegisterEvents::baseDataChanged, this,
                [this](const QString &table) { heard << QStringLiteral("baseDataChanged ") + table; });
        connect(&events, &RegisterEvents::registerTextsRenamed, this,
                [this](const QString &table) { heard << QStringLiteral("registerTextsRenamed ") + table; });
        connect(&events, &RegisterEvents::assetsChanged, this, [this](const QList<qint64> &ids) {
            heard << QStringLiteral("assetsChanged ") + Texts(QStringLiteral("SELECT zcbh FROM zcinfo WHERE id = ?"), ids);
        });
    }
    // Messages come first, then the heard lines in the order they arrived, one per line, which is
    // the form of each case's told text.
    QString text() const { return (messages.texts() + heard).join(u'\n'); }

    MessagesRecorder messages;
    QStringList heard;
};

struct SaveCase {
    const char *name;
    QStringList rows; // put in after the reset
    std::function<void(Told &)> save;
    QString told;     // what a clean run tells
};

// The dictionary members: the entry dialog as the list window opens it.
void SaveDictionary(Told &told, const QString &table, DictionaryEntryDialog::Mode mode, const QString &shown,
                    const QString &typed)
{
    // The table must be a dictionary member, because the result of FindDictionaryMember is
    // dereferenced without a check.
    const DictionaryMember &member = *FindDictionaryMember(table);
    const QString column = member.list.column;
    // An empty shown text means an add with id 0; otherwise the row is found by its displayed
    // value in the member's list column.
    const qint64 id =
        shown.isEmpty() ? 0 : QueryValue(QStringLiteral("SELECT id FROM %1 WHERE %2 = ?").arg(table, column), {shown}).toLongLong();
    DictionaryEntryDialog dialog(member, mode, id, shown);
    QObject::connect(&dialog, &DictionaryEntryDialog::saved, &told, [&](qint64 saved) {
        told.heard << QStringLiteral("saved ") + Texts(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table), {saved});
    });
    // Typing into the field and pressing save as an operator would lets the dialog's own trimming
    // apply, which is why typing " 二号库 " is expected to save "二号库".
    dialog.Edit->setText(typed);
    dialog.BtnSaveClick();
}

// A custom list lives in the table named zdy followed by the list's number, and its value column
// has the same name as the table, so list 1 uses column zdy1 of table zdy1.
void SaveCustomList(Told &told, int list, CustomListEntryDialog::Mode mode, const QString &shown, const QString &typed)
{
    const QString table = QStringLiteral("zdy%1").arg(list);
    const qint64 id =
        shown.isEmpty() ? 0 : QueryValue(QStringLiteral("SELECT id FROM %1 WHERE %1 = ?").arg(table), {shown}).toLongLong();
    CustomListEntryDialog dialog(list, mode, {id, shown});
    // The renamed flag prints as 0 or 1, as in "saved 蓝 renamed 0".
    QObject::connect(&dialog, &CustomListEntryDialog::saved, &told, [&](qint64 saved, bool renamed) {
        told.heard << QStringLiteral("saved %1 renamed %2")
                          .arg(Texts(QStringLiteral("SELECT %1 FROM %1 WHERE id = ?").arg(table), {saved}))
                          .arg(renamed);
    });
    dialog.Edtzdy->setText(typed);
    dialog.BtnSaveClick();
}

// A/B/C under the root, custodians in B and C, an asset in C.
const QStringList kDepartments = {
    "INSERT INTO bmfl (id, bm_name, pid, haschild, last_bm) VALUES (1, 'A', 0, 1, '部门列表/A'), "
    "(2, 'B', 1, 1, 'A/B'), (3, 'C', 2, 0, 'B/C')",
    "INSERT INTO bgry (ygbh, ygxm, bmmc) VALUES ('1', '甲', 'A/B'), ('2', '乙', 'A/B/C'), ('3', '丙', 'A')",
    "INSERT INTO zcinfo (zcbh, sybm) VALUES ('Z1', 'A/B/C'), ('Z2', 'A')",
    "INSERT INTO number_series_lock (series, claims) VALUES ('bmfl', 7)",
};

// Two categories, 01 and its child 0101, with one asset filed under each and a claims count
// already present on the zcfl lock row.
const QStringList kCategories = {
    "INSERT INTO zcfl (id, lb_id, lb_name, pid, haschild, last_lb) VALUES "
    "(1, '01', '办公设备', 0, 1, '01.办公设备'), (2, '0101', '桌子', 1, 0, '01.办公设备/0101.桌子')",
    "INSERT INTO zcinfo (zcbh, zcfl) VALUES ('Z1', '0101.桌子'), ('Z2', '01.办公设备')",
    "INSERT INTO number_series_lock (series, claims) VALUES ('zcfl', 4)",
};

// Reports an added department by the path stored for its id after the save, and a rename by its
// staff count and the numbers of the assets it changed.
void SaveDepartment(Told &told, Tfrmbmygzl_addbm::Mode mode, const DepartmentNode &node, const QString &typed)
{
    Tfrmbmygzl_addbm dialog(mode, node);
    QObject::connect(&dialog, &Tfrmbmygzl_addbm::departmentAdded, &told, [&](int id, const QString &name) {
        told.heard << QStringLiteral("departmentAdded %1 %2")
                          .arg(QueryValue("SELECT last_bm FROM bmfl WHERE id = ?", {id}).toString(), name);
    });
    QObject::connect(&dialog, &Tfrmbmygzl_addbm::departmentRenamed, &told,
                     [&](const QString &name, const DepartmentRename &renamed) {
                         told.heard << QStringLiteral("departmentRenamed %1 staff %2 assets %3")
                                           .arg(name)
                                           .arg(renamed.staffChanged)
                                           .arg(Texts(QStringLiteral("SELECT zcbh FROM zcinfo WHERE id = ?"),
                                                      renamed.assetIds));
                     });
    dialog.Edtbmmc->setText(typed);
    dialog.BtnSaveClick();
}

// Reports an add by the stored path of the new id, and an edit by its text and whether register
// rows were rewritten.
void SaveCategory(Told &told, Tfrmzclb_add::Mode mode, const CategoryNode &node, const QString &code,
                  const QString &name)
{
    Tfrmzclb_add dialog(mode, node);
    QObject::connect(&dialog, &Tfrmzclb_add::categoryAdded, &told, [&](int id, const QString &text) {
        told.heard << QStringLiteral("categoryAdded %1 %2")
                          .arg(QueryValue("SELECT last_lb FROM zcfl WHERE id = ?", {id}).toString(), text);
    });
    QObject::connect(&dialog, &Tfrmzclb_add::categoryEdited, &told, [&](const CategoryEdit &edit) {
        told.heard << QStringLiteral("categoryEdited %1 %2").arg(edit.text).arg(edit.registerRewritten);
    });
    dialog.Edtzc_id->setText(code);
    dialog.Edtzc_name->setText(name);
    dialog.BtnSaveClick();
}

// Hooks the custodian dialog's saved signal and reports the person by number and the affected
// assets by asset number.
void NoteStaffSaved(Told &told, Tfrmbmygzl_add &dialog)
{
    QObject::connect(&dialog, &Tfrmbmygzl_add::saved, &told,
                     [&](qint64 id, const QList<qint64> &assets) {
                         told.heard << QStringLiteral("saved %1 assets %2")
                                           .arg(Texts(QStringLiteral("SELECT ygbh FROM bgry WHERE id = ?"), {id}),
                                                Texts(QStringLiteral("SELECT zcbh FROM zcinfo WHERE id = ?"), assets));
                     });
}

// Built once as a static, so the data function and the test index the same list.
const QList<SaveCase> &Cases()
{
    using DictionaryMode = DictionaryEntryDialog::Mode;
    using ListMode = CustomListEntryDialog::Mode;
    static const QList<SaveCase> cases = {
        {"dictionary add",
         {"INSERT INTO cfdd_set (cfdd) VALUES ('一号库')",
          "INSERT INTO number_series_lock (series, claims) VALUES ('cfdd_set.cfdd', 5)"},
         [](Told &told) { SaveDictionary(told, "cfdd_set", DictionaryMode::Add, {}, " 二号库 "); },
         "保存成功！\nsaved 二号库\nbaseDataChanged cfdd_set"},
        // The lock row is made by the first add of the list.
        {"dictionary add, the list's first",
         {},
         [](Told &told) { SaveDictionary(told, "zjfs_set", DictionaryMode::Add, {}, "购入"); },
         "保存成功！\nsaved 购入\nbaseDataChanged zjfs_set"},
        {"dictionary add of a taken value",
         {"INSERT INTO cfdd_set (cfdd) VALUES ('一号库')"},
         [](Told &told) { SaveDictionary(told, "cfdd_set", DictionaryMode::Add, {}, "一号库"); },
         "该存放地点名称重复！请检查。"},
        {"dictionary rename",
         {"INSERT INTO cfdd_set (cfdd) VALUES ('一号库'), ('二号库')",
          "INSERT INTO zcinfo (zcbh, cfdd) VALUES ('Z1', '一号库'), ('Z2', '二号库')",
          "INSERT INTO zc_db (zcbh, ycfdd, xcfdd) VALUES ('Z1', '二号库', '一号库')",
          "INSERT INTO number_series_lock (series, claims) VALUES ('cfdd_set.cfdd', 5)"},
         [](Told &told) { SaveDictionary(told, "cfdd_set", DictionaryMode::Edit, "一号库", "三号库"); },
         "修改成功！\nsaved 三号库\nregisterTextsRenamed cfdd_set"},
        {"custom list add",
         {"INSERT INTO zdy1 (zdy1) VALUES ('红')",
          "INSERT INTO number_series_lock (series, claims) VALUES ('zdy1.zdy1', 2)"},
         [](Told &told) { SaveCustomList(told, 1, ListMode::Add, {}, "蓝"); },
         "保存成功！\nsaved 蓝 renamed 0\nbaseDataChanged zdy1"},
        {"custom list rename",
         {"INSERT INTO zdy2 (zdy2) VALUES ('大'), ('小')",
          "INSERT INTO zcinfo (zcbh, zdylb2) VALUES ('Z1', '大'), ('Z2', '小')"},
         [](Told &told) { SaveCustomList(told, 2, ListMode::Edit, "大", "中"); },
         "修改成功！\nsaved 中 renamed 1\nregisterTextsRenamed zdy2"},
        {"department add",
         kDepartments,
         [](Told &told) { SaveDepartment(told, Tfrmbmygzl_addbm::Mode::Add, {2, 2, "B", "A", "A/B"}, "D"); },
         "departmentAdded B/D D"},
        {"department rename",
         kDepartments,
         [](Told &told) { SaveDepartment(told, Tfrmbmygzl_addbm::Mode::Rename, {2, 2, "B", "A", "A/B"}, "E"); },
         "departmentRenamed E staff 1 assets Z1"},
        {"category add",
         kCategories,
         [](Told &told) {
             // Adds 0102 under category 01, so the stored path becomes 01.办公设备/0102.椅子.
             SaveCategory(told, Tfrmzclb_add::Mode::Add, {1, 1, "01.办公设备", {}}, "0102", "椅子");
         },
         "categoryAdded 01.办公设备/0102.椅子 0102.椅子"},
        {"category edit",
         kCategories,
         [](Told &told) {
             SaveCategory(told, Tfrmzclb_add::Mode::Edit, {2, 2, "0101.桌子", "01.办公设备"}, "0101", "书桌");
         },
         "categoryEdited 0101.书桌 1"},
        {"custodian add",
         {"INSERT INTO bgry (ygbh, ygxm) VALUES ('1', '甲')"},
         [](Told &told) {
             // In add mode the dialog is given no grid.
             Tfrmbmygzl_add dialog(Tfrmbmygzl_add::Mode::Add, nullptr);
             NoteStaffSaved(told, dialog);
             dialog.Edtygbh->setText("2");
             dialog.Edtygxm->setText("乙");
             dialog.BtnSaveClick();
         },
         "保管人员资料添加成功！\nsaved 2 assets "},
        // The new name goes into every column that holds custodians' names.
        {"custodian edit",
         {"INSERT INTO bgry (ygbh, ygxm) VALUES ('1', '甲'), ('2', '乙')",
          "INSERT INTO zcinfo (zcbh, bgry) VALUES ('Z1', '甲'), ('Z2', '乙')",
          "INSERT INTO rkd (rkdh, jsr) VALUES ('R1', '甲')"},
         [](Told &told) {
             Tfrmbmygzl window;
             window.show();
             // The edit dialog is opened the way the list window opens it, on the grid's current
             // row, so that row is first moved to the person numbered 1.
             window.grid()->goToId(QueryValue("SELECT id FROM bgry WHERE ygbh = '1'").toLongLong());
             Tfrmbmygzl_add dialog(Tfrmbmygzl_add::Mode::Edit, window.grid(), &window);
             // If the row cannot be filled in, nothing is saved and the told text stays empty, so
             // the comparison fails.
             if (!dialog.fillFromCurrentRow())
                 return;
             NoteStaffSaved(told, dialog);
             dialog.Edtygxm->setText("丁");
             // Renaming 甲 to 丁 changes asset Z1, which 甲 holds, and the saved signal reports it.
             dialog.BtnSaveClick();
         },
         "保管人员资料修改成功！\nsaved 1 assets Z1"},
        {"custom field caption",
         {},
         [](Told &) {
             // The parameter is unused, yet the Told passed in still records the message and the
             // baseDataChanged event through its own connections.
             Tfrmzdsz_edit dialog(CustomFieldCaptions::load().first());
             dialog.NewNameEdt->setText("用途");
             dialog.SureBtnClick();
         },
         "新字段名称修改成功！\nbaseDataChanged zdsz"},
        {"postal code add",
         {"INSERT INTO number_series_lock (series, claims) VALUES ('ybqh', 3)"},
         [](Told &told) {
             Tfrmybqhinfo_add dialog(Tfrmybqhinfo_add::Mode::Add);
             QObject::connect(&dialog, &Tfrmybqhinfo_add::saved, &told, [&](qint64 id) {
                 // The saved postal code is reported as its province followed by its city.
                 told.heard << QStringLiteral("saved ") +
                                   Texts(QStringLiteral("SELECT CONCAT(province, city) FROM ybqh WHERE id = ?"), {id});
             });
             dialog.ShengEdt->setText("某省");
             dialog.CityEdt->setText("某市");
             dialog.SaveBtnClick();
         },
         "保存成功！\nsaved 某省某市"},
    };
    return cases;
}

} // namespace

class TestBasedataSaveConflicts : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // Set once for the whole test, so every save runs as this operator.
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
    }
    void cleanupTestCase() { m_database.drop(); }

    void aSaveRunAgainEqualsACleanRun_data()
    {
        // One data row per case, passing only the case's index into Cases.
        QTest::addColumn<int>("index");
        for (int i = 0; i < Cases().size(); ++i)
            QTest::newRow(Cases().at(i).name) << i;
    }
    void aSaveRunAgainEqualsACleanRun()
    {
        QFETCH(int, index);
        const SaveCase &saveCase = Cases().at(index);
        // Each run builds a new Told, so nothing told in one run carries over into another.
        const test::SaveUnderConflicts save = test::SaveFromRows(m_database, saveCase.rows, [&] {
            Told told;
            saveCase.save(told);
            return told.text();
        });
        // The clean run itself does what the case says.
        save.prepare();
        QCOMPARE(save.save(), saveCase.told);
        LUMORA_SWEEP_CONFLICTS(save);
    }
};

// QTEST_MAIN provides a QApplication, which the dialogs and the list window need.
QTEST_MAIN(TestBasedataSaveConflicts)
#include "tst_basedatasaveconflicts.moc"
