// Enter in every field of every entry and search dialog, offscreen: it moves on and never
// presses a save, confirm or navigation button ("|<"), asks nothing and closes nothing; a
// dialog whose fields have another Enter rule (a search's default button) presses only that.
// Tab stops (fields, lists and buttons) follow the order they are shown in.
#include "basedatacommands.h"
#include "commandtable.h"
#include "db.h"
#include "dialogkeys.h"
#include "dictionaryentrydialog.h"
#include "dictionaryimportwindow.h"
#include "dictionarymembers.h"
#include "itemlinedialog.h"
#include "itempicklist.h"
#include "messages.h"
#include "money.h"
#include "onefieldsearchdialog.h"
#include "partialsettlementdialog.h"
#include "reportpagesetupdialog.h"
#include "scratchdb.h"
#include "servercontrol.h"
#include "session.h"
#include "settlementdialog.h"
#include "stockrecords.h"
#include "stocktakesearchdialog.h"
#include "testdatabase.h"
#include "tfrmbmygzl.h"
#include "tfrmbmygzl_add.h"
#include "tfrmbmygzl_addbm.h"
#include "tfrmbmygzl_in_excel.h"
#include "tfrmbmygzl_search.h"
#include "tfrmchoicedept.h"
#include "tfrmdatabackup.h"
#include "tfrmdatabackup_set.h"
#include "tfrmdataclearall.h"
#include "tfrmdatarestore.h"
#include "tfrmdzyhp_ckdj.h"
#include "tfrmdzyhp_kcalert.h"
#include "tfrmdzyhp_kcalert_edit.h"
#include "tfrmdzyhp_kcalert_search.h"
#include "tfrmdzyhp_kcpd.h"
#include "tfrmdzyhp_kctj.h"
#include "tfrmdzyhp_kctj_cbj.h"
#include "tfrmdzyhp_rkdj.h"
#include "tfrmdzyhp_rkdj_addwp.h"
#include "tfrmdzyhp_rkdj_select_rkinfo.h"
#include "tfrmdzyhpfl_add.h"
#include "tfrmdzyhpgl.h"
#include "tfrmdzyhpgl_add.h"
#include "tfrmdzyhpgl_in_excel.h"
#include "tfrmdzyhpgl_search.h"
#include "tfrmfszc_add.h"
#include "tfrmgsxx.h"
#include "tfrmgyszl.h"
#include "tfrmfrozencols.h"
#include "tfrmgyszl_add.h"
#include "tfrmgyszl_in_excel.h"
#include "tfrmgyszl_search.h"
#include "tfrmlocatport_set.h"
#include "tfrmlogin_net_set.h"
#include "tfrmrelogin.h"
#include "tfrmrzinfo.h"
#include "tfrmserdata_set.h"
#include "tfrmsetquanxian_add.h"
#include "tfrmsetquanxian_edit.h"
#include "tfrmshengfenidsearch.h"
#include "tfrmsystemset.h"
#include "tfrmybqhinfo_add.h"
#include "tfrmzc_in_excel.h"
#include "tfrmzcfz_print_select.h"
#include "tfrmzcgl_add.h"
#include "tfrmzcgl_add_picture_add.h"
#include "tfrmzcgl_batch_editzc.h"
#include "tfrmzcgl_chaifen.h"
#include "tfrmzcgl_zcdb.h"
#include "tfrmzcgl_zcdb_batch.h"
#include "tfrmzcgl_zcdb_search.h"
#include "tfrmzcgl_zcgh.h"
#include "tfrmzcgl_zcgh_hireoutinfo.h"
#include "tfrmzcgl_zcgh_select.h"
#include "tfrmzcgl_zcgh_search.h"
#include "tfrmzcgl_zcjc.h"
#include "tfrmzcgl_zcjc_batch.h"
#include "tfrmzcgl_zcjc_search.h"
#include "tfrmzcgl_zcql.h"
#include "tfrmzcgl_zcql_batch.h"
#include "tfrmzcgl_zcql_search.h"
#include "tfrmzcgl_zczjgl_search.h"
#include "tfrmzcpd_select_indata.h"
#include "tfrmzclb_add.h"
#include "tfrmzcwx.h"
#include "tfrmzcwx_info_search.h"
#include "tfrmzczhsearch.h"
#include "tfrmzdsz.h"
#include "tfrmzdylb_add.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

using namespace lumora;

namespace {

// A dialog and the list window it works on, if any.
struct Opened {
    // The list window is declared before the dialog, so the dialog is destroyed first and never
    // outlives the window it works on.
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<QWidget> dialog;
};

using Opener = std::function<Opened()>;

// This is a dialog with no list window, built from the given constructor arguments.
template <typename Dialog, typename... Args> Opened Alone(Args &&...args)
{
    return {nullptr, std::make_unique<Dialog>(std::forward<Args>(args)...)};
}

// An edit dialog over the first row of its list window.
template <typename List, typename Dialog> Opened EditingFirstRow()
{
    auto list = std::make_unique<List>();
    list->show();
    // The list is shown first, so its grid is ready. fillFromCurrentRow then loads the grid's
    // current row into the edit dialog, giving the fields the values an edit would show.
    auto dialog = std::make_unique<Dialog>(Dialog::Mode::Edit, list->grid(), list.get());
    dialog->fillFromCurrentRow();
    return {std::move(list), std::move(dialog)};
}

template <typename List, typename Dialog> Opened OverList()
{
    auto list = std::make_unique<List>();
    list->show();
    // The dialog takes the list window both as the object it works on and as its Qt parent.
    auto dialog = std::make_unique<Dialog>(*list, list.get());
    return {std::move(list), std::move(dialog)};
}

// The return dialog's lend picker or its two-list selector, over the dialog.
Opened OverReturn(const std::function<std::unique_ptr<QWidget>(Tfrmzcgl_zcgh &)> &make)
{
    // The return dialog is opened as from the menu and shown before the picker or selector is made
    // from it.
    auto owner = std::make_unique<Tfrmzcgl_zcgh>(Tfrmzcgl_zcgh::Opening::FromMenu);
    owner->show();
    auto dialog = make(*owner);
    return {std::move(owner), std::move(dialog)};
}

// A stock document's line dialog adding the item.
Opened LineDialogOf(DocumentKind kind, const char *item)
{
    auto dialog = std::make_unique<ItemLineDialog>(kind, LineDialogMode::Add);
    // The item is looked up by code and dereferenced at once, so the code must be one of W1 and W2
    // inserted in initTestCase.
    dialog->prepareAdd(*CatalogueItemByCode(QString::fromUtf8(item)), QStringLiteral("K2"));
    return {nullptr, std::move(dialog)};
}

// The one-field search of the stock-out records, with the field of this control chosen.
Opened OneFieldSearchOn(OneFieldSearchField::Control control)
{
    // These are the search fields configured for the stock-out records. The loop selects the first
    // field whose control matches; if none matches, the combo stays at its initial entry.
    const QList<OneFieldSearchField> &fields = StockRecordsOf(DocumentKind::StockOut).searchFields;
    auto dialog = std::make_unique<OneFieldSearchDialog>(
        OneFieldSearchSetup{QStringLiteral("frmdzyhp_ckinfo_search"), QStringLiteral("出库查询"), QStringLiteral("Cmbtkfs"),
                            fields});
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].control == control) {
            dialog->TiaoJianCmb->setCurrentIndex(int(i));
            break;
        }
    }
    return {nullptr, std::move(dialog)};
}

// Every server action is overridden to do nothing, so the restore and clear-all dialogs opened
// here cannot disconnect sessions, stop listening or end the test program.
class NoServerControl : public ServerControl {
public:
    void DisConnectAll() override {}
    void StopListening() override {}
    void EndProgram() override {}
};

// These are the test server's host and port with the root user, and the target is only handed to
// the backup and restore dialogs.
DbParams TestTarget()
{
    DbParams target;
    target.host = test::TestDatabase::host();
    target.port = test::TestDatabase::port();
    target.user = QStringLiteral("root");
    target.database = QStringLiteral("lumora_enter_none");
    return target;
}

QString Folder()
{
    // The static temporary folder is made on first use and shared by every dialog that takes a
    // folder. Qt removes it when the program exits, and a trailing slash is appended to its path.
    static QTemporaryDir folder;
    return folder.path() + u'/';
}

// The function returns the first column of the query's first row as an integer, for the ids the
// movement and settlement dialogs take.
qint64 IdOf(const char *sql)
{
    return QueryValue(QString::fromUtf8(sql)).toLongLong();
}

Opener OpenerNamed(const QString &name)
{
    static const QHash<QString, Opener> openers = {
        {"Tfrmcfdd_set_add",
         [] { return Alone<DictionaryEntryDialog>(*FindDictionaryMember(QStringLiteral("cfdd_set")), DictionaryEntryDialog::Mode::Add); }},
        {"Tfrmzdylb_1_add",
         [] {
             // The custom-list entry dialog comes from a factory with list number 1, so it is
             // wrapped without a list window.
             return Opened{nullptr, CreateCustomListEntryDialog(1, CustomListEntryDialog::Mode::Add, {}, nullptr)};
         }},
        {"Tfrmbmygzl_add", [] { return Alone<Tfrmbmygzl_add>(Tfrmbmygzl_add::Mode::Add, nullptr); }},
        {"Tfrmbmygzl_add edit", [] { return EditingFirstRow<Tfrmbmygzl, Tfrmbmygzl_add>(); }},
        {"Tfrmbmygzl_addbm", [] { return Alone<Tfrmbmygzl_addbm>(Tfrmbmygzl_addbm::Mode::Add, DepartmentNode{}); }},
        {"Tfrmbmygzl_search", [] { return Alone<Tfrmbmygzl_search>(); }},
        {"Tfrmybqhinfo_add", [] { return Alone<Tfrmybqhinfo_add>(Tfrmybqhinfo_add::Mode::Add); }},
        {"Tfrmzclb_add", [] { return Alone<Tfrmzclb_add>(Tfrmzclb_add::Mode::Add, CategoryNode{}); }},
        {"Tfrmzdsz_edit", [] { return Alone<Tfrmzdsz_edit>(CustomFieldCaption{}); }},
        {"Tfrmzcgl_add", [] { return Alone<Tfrmzcgl_add>(AssetCardRequest{}, nullptr); }},
        {"Tfrmfszc_add", [] { return Alone<Tfrmfszc_add>(AccessoryEntryRequest{}); }},
        {"Tfrmzcgl_add_picture_add",
         [] { return Alone<Tfrmzcgl_add_picture_add>(Tfrmzcgl_add_picture_add::Mode::Add, QStringLiteral("Z1")); }},
        {"Tfrmzcgl_batch_editzc", [] { return Alone<Tfrmzcgl_batch_editzc>(AssetBatchEditRequest{}, nullptr); }},
        {"Tfrmzcgl_chaifen", [] { return Alone<Tfrmzcgl_chaifen>(AssetSplitRequest{}); }},
        {"Tfrmzczhsearch", [] { return Alone<Tfrmzczhsearch>(); }},
        {"Tfrmzcgl_zcjc",
         [] { return Alone<Tfrmzcgl_zcjc>(IdOf("SELECT id FROM zcinfo WHERE zcbh = 'Z1'"), AssetFieldTexts{{"zcbh", "Z1"}}); }},
        {"Tfrmzcgl_zcjc_batch", [] { return Alone<Tfrmzcgl_zcjc_batch>(); }},
        {"Tfrmzcgl_zcql",
         [] { return Alone<Tfrmzcgl_zcql>(IdOf("SELECT id FROM zcinfo WHERE zcbh = 'Z1'"), AssetFieldTexts{{"zcbh", "Z1"}}); }},
        {"Tfrmzcgl_zcql_batch", [] { return Alone<Tfrmzcgl_zcql_batch>(); }},
        {"Tfrmzcwx", [] { return Alone<Tfrmzcwx>(AssetFieldTexts{{"zcbh", "Z1"}}); }},
        {"Tfrmzcgl_zcdb",
         [] { return Alone<Tfrmzcgl_zcdb>(IdOf("SELECT id FROM zcinfo WHERE zcbh = 'Z1'"), AssetFieldTexts{{"zcbh", "Z1"}}); }},
        {"Tfrmzcgl_zcdb_batch", [] { return Alone<Tfrmzcgl_zcdb_batch>(); }},
        {"Tfrmzcgl_zcgh", [] { return Alone<Tfrmzcgl_zcgh>(Tfrmzcgl_zcgh::Opening::FromMenu); }},
        {"Tfrmzcgl_zcjc_search", [] { return Alone<Tfrmzcgl_zcjc_search>(nullptr); }},
        {"Tfrmzcgl_zcgh_search", [] { return Alone<Tfrmzcgl_zcgh_search>(nullptr); }},
        {"Tfrmzcgl_zcdb_search", [] { return Alone<Tfrmzcgl_zcdb_search>(nullptr); }},
        {"Tfrmzcgl_zcql_search", [] { return Alone<Tfrmzcgl_zcql_search>(nullptr); }},
        {"Tfrmzcwx_info_search", [] { return Alone<Tfrmzcwx_info_search>(nullptr); }},
        {"Tfrmzcpd_search", [] { return Alone<Tfrmzcpd_search>(); }},
        {"Tfrmzcpd_info_search", [] { return Alone<Tfrmzcpd_info_search>(); }},
        {"Tfrmzcgl_zczjgl_search",
         [] { return Alone<Tfrmzcgl_zczjgl_search>([](const SqlCondition &) { return true; }); }},
        {"Tfrmgyszl_add", [] { return Alone<Tfrmgyszl_add>(Tfrmgyszl_add::Mode::Add, nullptr); }},
        {"Tfrmgyszl_add edit", [] { return EditingFirstRow<Tfrmgyszl, Tfrmgyszl_add>(); }},
        {"Tfrmgyszl_search", [] { return Alone<Tfrmgyszl_search>(); }},
        {"Tfrmdzyhpgl_add", [] { return Alone<Tfrmdzyhpgl_add>(Tfrmdzyhpgl_add::Mode::Add, nullptr); }},
        {"Tfrmdzyhpgl_add edit", [] { return EditingFirstRow<Tfrmdzyhpgl, Tfrmdzyhpgl_add>(); }},
        {"Tfrmdzyhpgl_search", [] { return Alone<Tfrmdzyhpgl_search>(); }},
        {"Tfrmdzyhpfl_add", [] { return Alone<Tfrmdzyhpfl_add>(Tfrmdzyhpfl_add::Mode::Add, 0, QString()); }},
        {"Tfrmdzyhp_rkdj_addwp", [] { return Alone<Tfrmdzyhp_rkdj_addwp>(QString(), QString()); }},
        {"Tfrmdzyhp_kcalert_search", [] { return Alone<Tfrmdzyhp_kcalert_search>(); }},
        {"Tfrmdzyhp_kcalert_edit", [] { return OverList<Tfrmdzyhp_kcalert, Tfrmdzyhp_kcalert_edit>(); }},
        {"Tfrmdzyhp_kctj_cbj", [] { return OverList<Tfrmdzyhp_kctj, Tfrmdzyhp_kctj_cbj>(); }},
        {"Tfrmghsyfk_fk",
         [] {
             // This is a payment on stock-in document RK1, which initTestCase saves with 100 still
             // owed.
             return Alone<SettlementDialog>(SettlementKind::Payment, IdOf("SELECT id FROM rkd WHERE rkdh = 'RK1'"),
                                            nullptr);
         }},
        {"Tfrmghsytk_tk",
         [] {
             // This is a refund on stock-out document CK1, which also has 100 outstanding.
             return Alone<SettlementDialog>(SettlementKind::Refund, IdOf("SELECT id FROM ckd WHERE ckdh = 'CK1'"),
                                            nullptr);
         }},
        {"PartialSettlementDialog",
         [] {
             // Money::parse yields an optional amount, which is dereferenced here on the literal
             // 100.
             return Alone<PartialSettlementDialog>(PartialSettlementDialog::Kind::Payment, QStringLiteral("RK2"),
                                                   *Money::parse(QStringLiteral("100")), std::nullopt);
         }},
        {"Tfrmdzyhp_rkdj", [] { return Alone<Tfrmdzyhp_rkdj>(); }},
        {"Tfrmdzyhp_ckdj", [] { return Alone<Tfrmdzyhp_ckdj>(); }},
        {"Tfrmdzyhp_kcpd", [] { return Alone<Tfrmdzyhp_kcpd>(); }},
        {"Tfrmsetquanxian_add", [] { return Alone<Tfrmsetquanxian_add>(); }},
        {"Tfrmsetquanxian_edit", [] { return Alone<Tfrmsetquanxian_edit>(QStringLiteral("系统管理员")); }},
        {"Tfrmsystemset", [] { return Alone<Tfrmsystemset>(); }},
        {"Tfrmgsxx", [] { return Alone<Tfrmgsxx>(); }},
        {"Tfrmlogin_net_set", [] { return Alone<Tfrmlogin_net_set>(); }},
        {"Tfrmzcfz_print_select", [] { return Alone<Tfrmzcfz_print_select>(); }},
        {"ItemLineDialog stock-in", [] { return LineDialogOf(DocumentKind::StockIn, "W1"); }},
        {"ItemLineDialog stock-out", [] { return LineDialogOf(DocumentKind::StockOut, "W2"); }},
        {"ItemLineDialog count", [] { return LineDialogOf(DocumentKind::StockCount, "W2"); }},
        {"Tfrmdzyhp_rkdj_select_rkinfo", [] { return Alone<Tfrmdzyhp_rkdj_select_rkinfo>(QStringLiteral("W1")); }},
        {"OneFieldSearchDialog text", [] { return OneFieldSearchOn(OneFieldSearchField::Control::Text); }},
        {"OneFieldSearchDialog list", [] { return OneFieldSearchOn(OneFieldSearchField::Control::List); }},
        {"OneFieldSearchDialog dates", [] { return OneFieldSearchOn(OneFieldSearchField::Control::Dates); }},
        {"OneFieldSearchDialog department",
         [] { return OneFieldSearchOn(OneFieldSearchField::Control::Department); }},
        {"Tfrmzc_in_excel", [] { return Alone<Tfrmzc_in_excel>(); }},
        {"Tfrmbmygzl_in_excel", [] { return Alone<Tfrmbmygzl_in_excel>(); }},
        {"Tfrmgyszl_in_excel", [] { return Alone<Tfrmgyszl_in_excel>(); }},
        {"Tfrmdzyhpgl_in_excel", [] { return Alone<Tfrmdzyhpgl_in_excel>(); }},
        {"Tfrmcfdd_set_in_excel", [] { return Alone<Tfrmcfdd_set_in_excel>(); }},
        {"Tfrmzcpd_select_indata", [] { return Alone<Tfrmzcpd_select_indata>(); }},
        {"Tfrmzcgl_zcgh_select",
         [] { return OverReturn([](Tfrmzcgl_zcgh &owner) { return owner.makeSelector(); }); }},
        {"Tfrmzcgl_zcgh_hireoutinfo",
         [] { return OverReturn([](Tfrmzcgl_zcgh &owner) { return owner.makePicker(std::nullopt); }); }},
        {"Tfrmchoicedept", [] { return Alone<Tfrmchoicedept>(); }},
        {"Tfrmrelogin", [] { return Alone<Tfrmrelogin>(); }},
        {"Tfrmshengfenidsearch",
         [] {
             return Alone<Tfrmshengfenidsearch>(nullptr,
                                                test::TestDatabase::sourceDir() + QStringLiteral("/data/regioncode.dat"));
         }},
        {"Tfrmrzinfo", [] { return Alone<Tfrmrzinfo>(); }},
        {"TfrmfrozenCols", [] { return Alone<TfrmfrozenCols>(); }},
        {"ReportPageSetupDialog",
         [] { return Alone<ReportPageSetupDialog>(ReportPageSetup{}, nullptr, ReportPageSetupDialog::LabelColumns::Shown); }},
        {"TfrmSerData_Set", [] { return Alone<TfrmSerData_Set>(Folder()); }},
        {"TfrmLocatPort_Set", [] { return Alone<TfrmLocatPort_Set>(Folder(), [](const QString &) {}); }},
        {"Tfrmdatabackup_set", [] { return Alone<Tfrmdatabackup_set>(Folder()); }},
        {"Tfrmdatabackup", [] { return Alone<Tfrmdatabackup>(TestTarget(), Folder(), [] {}); }},
        {"Tfrmdatarestore",
         [] {
             // The control is static, so it outlives every dialog that keeps a pointer to it.
             static NoServerControl control;
             return Alone<Tfrmdatarestore>(TestTarget(), Folder(), &control);
         }},
        {"Tfrmdataclearall",
         [] {
             static NoServerControl control;
             return Alone<Tfrmdataclearall>(&control);
         }},
        {"ItemPickList",
         [] { return Alone<ItemPickList>(DocumentKind::StockIn, QStringLiteral("RK2"), QStringLiteral("RK2HOST")); }},
    };
    return openers.value(name);
}

// What takes typing or a choice, in the window's tab order (the line edits inside lists and
// date fields are theirs).
QList<QWidget *> Fields(QWidget *window, bool every = false)
{
    QList<QWidget *> fields;
    // The walk follows the focus chain from the window until it comes back round to the window, so
    // the fields are listed in tab order.
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        // Widgets of other windows and hidden or disabled widgets are skipped, as is any widget
        // that Tab cannot reach.
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // The line edit inside a combo box or spin box is skipped, so each such control is listed
        // once, as itself.
        if (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            continue;
        const auto *edit = qobject_cast<QLineEdit *>(w);
        // With every set, each tab stop counts, including buttons and lists. Otherwise only
        // editable line edits, combo boxes, spin boxes, check boxes and radio buttons count.
        if (every || (edit && !edit->isReadOnly()) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
            qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
            fields.append(w);
    }
    return fields;
}

// The name used in failure messages is the object name, then a button's text, then the class name;
// a null widget gives "(none)".
QString NameOf(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(none)");
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    return QString::fromLatin1(w->metaObject()->className());
}

// The buttons pressed while it lives (a tick or a choice of option is no press).
class ButtonPresses : public QObject {
public:
    explicit ButtonPresses(QWidget *window)
    {
        // Checkable buttons are left out, because ticking a box or choosing an option also emits
        // clicked.
        const auto buttons = window->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            if (button->isCheckable())
                continue;
            // The button text is recorded so that failures and the expected default button can be
            // compared as text, for example "保存(&S)".
            connect(button, &QAbstractButton::clicked, this, [this, button] { pressed.append(button->text()); });
        }
    }
    QStringList pressed;
};

} // namespace

class TestDialogEnter : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    QTemporaryDir m_folder;

private slots:
    // One fresh test database serves every row. The scratch file is created and connected, and the
    // session's operator is set before any dialog that reads them is opened.
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        QString error;
        QVERIFY2(CreateScratchFile(m_folder.filePath(kScratchFileName), &error), qPrintable(error));
        QCOMPARE(ConnectTempDb(m_folder.path()), ScratchStatus::Connected);
        Session::reset();
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        RegisterBasedataCommands(CommandTable::instance());
        // These rows feed the openers: asset Z1 with lend J1, two staff members, two suppliers, W1
        // with no stock and W2 with 5, and documents RK1 and CK1 with 100 outstanding each.
        Execute("INSERT INTO zcinfo (zcbh, zcmc, sybm, zcsl) VALUES ('Z1', '电脑', '行政部', 1)");
        Execute("INSERT INTO zc_jc (zcbh, jcrq, jybm, jyr, jysl, jc_id) VALUES ('Z1', '2026-12-01', '行政部', '张三', 1, "
                "'J1')");
        Execute("INSERT INTO bgry (ygbh, ygxm, bmmc) VALUES ('001', '张三', '行政部'), ('002', '李四', '行政部')");
        Execute("INSERT INTO gyszl (bh, mc) VALUES ('0003', '丙公司'), ('0001', '甲公司')");
        Execute("INSERT INTO dzyhp (wpbh, wpmc, kcsl, kcsx, kcxx) VALUES ('W1', '铅笔', 0, 10, 0), "
                "('W2', '橡皮', 5, 10, 0)");
        Execute("INSERT INTO rkd (rkdh, rkrq, gysbh, gysmc, fkfs, yfje, yf, wfje) "
                "VALUES ('RK1', '2026-12-01', '0001', '甲公司', '挂帐', 100, 0, 100)");
        Execute("INSERT INTO ckd (ckdh, ckrq, gysbh, gysmc, tkfs, cklx, ytje, yt, wtje) "
                "VALUES ('CK1', '2026-12-01', '0001', '甲公司', '挂帐', '退货', 100, 0, 100)");
    }
    void cleanupTestCase()
    {
        DisconnectTempDb();
        m_database.drop();
    }

    void enterMovesOnAndPressesNothing_data()
    {
        QTest::addColumn<QString>("dialog");
        // The button named here is the one that Enter in the first field must press, and nothing
        // else.
        QTest::addColumn<QString>("enterPresses"); // a default button the dialog's fields press
        // Fields listed here are skipped, because their Enter runs the dialog's own step.
        QTest::addColumn<QStringList>("ownEnter"); // fields whose Enter runs the dialog's own step
        const char *const walking[] = {
            "Tfrmbmygzl_add", "Tfrmbmygzl_add edit", "Tfrmbmygzl_addbm", "Tfrmbmygzl_search",
            "Tfrmybqhinfo_add", "Tfrmzclb_add", "Tfrmzdsz_edit", "Tfrmzcgl_add", "Tfrmfszc_add",
            "Tfrmzcgl_add_picture_add", "Tfrmzcgl_batch_editzc", "Tfrmzcgl_chaifen", "Tfrmzczhsearch",
            "Tfrmzcgl_zcjc", "Tfrmzcgl_zcjc_batch", "Tfrmzcgl_zcql", "Tfrmzcgl_zcql_batch", "Tfrmzcwx",
            "Tfrmzcgl_zcdb", "Tfrmzcgl_zcdb_batch", "Tfrmzcgl_zcgh", "Tfrmzcgl_zcjc_search", "Tfrmzcgl_zcgh_search",
            "Tfrmzcgl_zcdb_search", "Tfrmzcgl_zcql_search", "Tfrmzcwx_info_search", "Tfrmzcpd_search",
            "Tfrmzcpd_info_search", "Tfrmzcgl_zczjgl_search", "Tfrmgyszl_add", "Tfrmgyszl_add edit",
            "Tfrmdzyhpgl_add", "Tfrmdzyhpgl_add edit", "Tfrmdzyhpgl_search", "Tfrmdzyhpfl_add",
            "Tfrmdzyhp_rkdj_addwp", "Tfrmdzyhp_kcalert_search", "Tfrmdzyhp_kcalert_edit", "Tfrmdzyhp_kctj_cbj",
            "Tfrmghsyfk_fk", "Tfrmghsytk_tk", "PartialSettlementDialog", "Tfrmdzyhp_rkdj", "Tfrmdzyhp_ckdj",
            "Tfrmdzyhp_kcpd", "Tfrmsetquanxian_add", "Tfrmsetquanxian_edit", "Tfrmsystemset", "Tfrmgsxx",
            "Tfrmlogin_net_set", "Tfrmzcfz_print_select", "ItemLineDialog stock-in", "ItemLineDialog stock-out",
            "ItemLineDialog count", "Tfrmdzyhp_rkdj_select_rkinfo", "OneFieldSearchDialog text",
            "OneFieldSearchDialog list", "OneFieldSearchDialog dates", "OneFieldSearchDialog department",
            "Tfrmzcpd_select_indata", "Tfrmzcgl_zcgh_select", "Tfrmchoicedept", "TfrmfrozenCols",
            "ReportPageSetupDialog", "TfrmSerData_Set", "TfrmLocatPort_Set", "Tfrmdatabackup_set", "Tfrmdatabackup",
            "Tfrmdatarestore", "Tfrmdataclearall",
        };
        // These dialogs must let Enter move on in every field without pressing anything.
        for (const char *dialog : walking)
            QTest::newRow(dialog) << dialog << QString() << QStringList();
        QTest::newRow("Tfrmcfdd_set_add") << "Tfrmcfdd_set_add" << "保存(&S)" << QStringList();
        QTest::newRow("Tfrmzdylb_1_add") << "Tfrmzdylb_1_add" << "保存(&S)" << QStringList();
        QTest::newRow("Tfrmgyszl_search") << "Tfrmgyszl_search" << "查询(&S)" << QStringList();
        QTest::newRow("ItemPickList") << "ItemPickList" << "查询(&S)" << QStringList();
        // Enter takes the highlighted lend, queries the typed ID number, reads the chosen
        // operator's log, logs the chosen operator in.
        QTest::newRow("Tfrmzcgl_zcgh_hireoutinfo") << "Tfrmzcgl_zcgh_hireoutinfo" << QString() << QStringList{"Edtsearch"};
        QTest::newRow("Tfrmshengfenidsearch") << "Tfrmshengfenidsearch" << QString() << QStringList{"leIDNum"};
        QTest::newRow("Tfrmrzinfo") << "Tfrmrzinfo" << QString() << QStringList{"Cmbczy"};
        QTest::newRow("Tfrmrelogin") << "Tfrmrelogin" << QString() << QStringList{"PasswordEdt"};
    }
    void enterMovesOnAndPressesNothing()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, enterPresses);
        QFETCH(QStringList, ownEnter);
        // An empty opener means the data row names a dialog the table does not know.
        const Opener open = OpenerNamed(dialog);
        QVERIFY(open);
        MessagesRecorder messages;
        Opened opened = open();
        QWidget *window = opened.dialog.get();
        window->show();
        // The dialog is made active and pending events are run, so its opening focus has settled
        // and any message it raises while opening is recorded before the checks.
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCoreApplication::processEvents();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'|')));
        // The recorder is attached after the dialog has opened, so only presses caused by Enter
        // are counted.
        ButtonPresses presses(window);
        const QList<QWidget *> fields = Fields(window);
        QVERIFY(!fields.isEmpty());
        // It opens in a field that takes typing (or in its list), so what is typed at once lands.
        QWidget *opening = QApplication::focusWidget();
        // A dialog may also open in a list or in a widget that contains one, since typing then
        // goes to the list.
        QVERIFY2(fields.contains(opening) || (opening && opening->findChild<QAbstractItemView *>()) ||
                     qobject_cast<QAbstractItemView *>(opening),
                 qPrintable(dialog + QStringLiteral(" opens in ") + NameOf(opening)));
        for (QWidget *field : fields) {
            if (ownEnter.contains(field->objectName()))
                continue;
            field->setFocus(Qt::TabFocusReason);
            // The focus must really arrive, or the Enter below would go to some other widget.
            QVERIFY2(field->hasFocus(), qPrintable(NameOf(field)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            const QString where = dialog + u' ' + NameOf(field);
            // A dialog with a default button is checked on its first field only: that Enter must
            // press exactly this button, and the test ends there.
            if (!enterPresses.isEmpty()) {
                QCOMPARE(presses.pressed, QStringList{enterPresses});
                return;
            }
            // Every other field must press nothing, raise no message, leave the window open and
            // pass the focus on.
            QVERIFY2(presses.pressed.isEmpty(), qPrintable(where + QStringLiteral(": ") + presses.pressed.join(u',')));
            QVERIFY2(messages.isEmpty(), qPrintable(where + QStringLiteral(": ") + messages.texts().join(u'|')));
            QVERIFY2(window->isVisible(), qPrintable(where));
            QVERIFY2(!field->hasFocus(), qPrintable(where + QStringLiteral(" kept the focus")));
        }
    }

    // Tab goes through the fields as they are read: along a row, then down to the next one.
    void tabFollowsTheLayout_data() { enterMovesOnAndPressesNothing_data(); }
    // This test reuses the rows of the Enter test, so it covers the same dialogs.
    void tabFollowsTheLayout()
    {
        QFETCH(QString, dialog);
        // Walked in their own order: the repair entry keeps its date after the remark; the
        // stock-take searches go down their number fields, then down the dates beside them; the
        // return's selector goes through its left list, then its right one; the data clearing's
        // boxes go down each column.
        static const QStringList ownOrder = {"Tfrmzcwx", "Tfrmzcpd_search", "Tfrmzcpd_info_search",
                                             "Tfrmzcgl_zcgh_select", "Tfrmdataclearall"};
        // These dialogs follow a deliberate order that the reading-order rule below would report
        // as misplaced.
        if (ownOrder.contains(dialog))
            QSKIP("walked in its own order");
        MessagesRecorder messages;
        Opened opened = OpenerNamed(dialog)();
        QWidget *window = opened.dialog.get();
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Every stop of the tab ring, from the one at the top left (the ring is walked round).
        QList<QWidget *> stops;
        // Tab bars and tab widgets are left out, because their place does not follow the fields.
        for (QWidget *w : Fields(window, true)) {
            if (!qobject_cast<QTabBar *>(w) && !qobject_cast<QTabWidget *>(w))
                stops.append(w);
        }
        // Each stop's place is its rectangle in window coordinates, so widgets in different
        // containers can be compared.
        const auto place = [window](const QWidget *w) { return QRect(w->mapTo(window, QPoint()), w->size()); };
        // Along a row, then down to the next one.
        const auto readsAfter = [](const QRect &before, const QRect &after) {
            // Two stops share a row when their vertical extents overlap, and then the later one
            // must start further right. Otherwise it must start no higher than two pixels above
            // the earlier one's bottom. For example, before at top 20 with height 24 has bottom
            // 43; an after at top 42 overlaps it, while one at top 44 does not and passes because
            // 44 >= 41.
            const bool sameRow = after.top() < before.bottom() && before.top() < after.bottom();
            return sameRow ? after.left() > before.left() : after.top() >= before.bottom() - 2;
        };
        qsizetype first = 0;
        // When an earlier-reading stop is found, it becomes the candidate first stop. The single
        // pass yields the top-left stop of the ring, and the ring is rotated to start there.
        for (qsizetype i = 1; i < stops.size(); ++i) {
            if (readsAfter(place(stops[i]), place(stops[first])))
                first = i;
        }
        std::rotate(stops.begin(), stops.begin() + first, stops.end());
        QStringList misplaced;
        // Only neighbours are checked, and the wrap from the last stop back to the first is not.
        // Every out-of-order pair is collected, so one failure reports them all.
        for (qsizetype i = 1; i < stops.size(); ++i) {
            const QRect before = place(stops[i - 1]);
            const QRect after = place(stops[i]);
            if (!readsAfter(before, after))
                misplaced << QStringLiteral("%1 (%2,%3) before %4 (%5,%6)")
                                 .arg(NameOf(stops[i - 1]))
                                 .arg(before.left())
                                 .arg(before.top())
                                 .arg(NameOf(stops[i]))
                                 .arg(after.left())
                                 .arg(after.top());
        }
        QVERIFY2(misplaced.isEmpty(), qPrintable(dialog + QStringLiteral(": ") + misplaced.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestDialogEnter)
#include "tst_dialogenter.moc"
