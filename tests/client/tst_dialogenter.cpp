// Enter in every field of every entry and search dialog, offscreen: it moves on and never
// presses a save, confirm or navigation button ("|<"), asks nothing and closes nothing; a
// dialog whose fields have another Enter rule (a search's default button) presses only that.
// Tab walks the fields in the order they are shown.
#include "basedatacommands.h"
#include "commandtable.h"
#include "db.h"
#include "dialogkeys.h"
#include "dictionaryentrydialog.h"
#include "dictionarymembers.h"
#include "itempicklist.h"
#include "messages.h"
#include "money.h"
#include "partialsettlementdialog.h"
#include "scratchdb.h"
#include "session.h"
#include "settlementdialog.h"
#include "stocktakesearchdialog.h"
#include "testdatabase.h"
#include "tfrmbmygzl.h"
#include "tfrmbmygzl_add.h"
#include "tfrmbmygzl_addbm.h"
#include "tfrmbmygzl_search.h"
#include "tfrmdzyhp_ckdj.h"
#include "tfrmdzyhp_kcalert.h"
#include "tfrmdzyhp_kcalert_edit.h"
#include "tfrmdzyhp_kcalert_search.h"
#include "tfrmdzyhp_kcpd.h"
#include "tfrmdzyhp_kctj.h"
#include "tfrmdzyhp_kctj_cbj.h"
#include "tfrmdzyhp_rkdj.h"
#include "tfrmdzyhp_rkdj_addwp.h"
#include "tfrmdzyhpfl_add.h"
#include "tfrmdzyhpgl.h"
#include "tfrmdzyhpgl_add.h"
#include "tfrmdzyhpgl_search.h"
#include "tfrmfszc_add.h"
#include "tfrmgsxx.h"
#include "tfrmgyszl.h"
#include "tfrmgyszl_add.h"
#include "tfrmgyszl_search.h"
#include "tfrmlogin_net_set.h"
#include "tfrmsetquanxian_add.h"
#include "tfrmsetquanxian_edit.h"
#include "tfrmsystemset.h"
#include "tfrmybqhinfo_add.h"
#include "tfrmzcfz_print_select.h"
#include "tfrmzcgl_add.h"
#include "tfrmzcgl_add_picture_add.h"
#include "tfrmzcgl_batch_editzc.h"
#include "tfrmzcgl_chaifen.h"
#include "tfrmzcgl_zcdb.h"
#include "tfrmzcgl_zcdb_batch.h"
#include "tfrmzcgl_zcdb_search.h"
#include "tfrmzcgl_zcgh.h"
#include "tfrmzcgl_zcgh_search.h"
#include "tfrmzcgl_zcjc.h"
#include "tfrmzcgl_zcjc_batch.h"
#include "tfrmzcgl_zcjc_search.h"
#include "tfrmzcgl_zcql.h"
#include "tfrmzcgl_zcql_batch.h"
#include "tfrmzcgl_zcql_search.h"
#include "tfrmzcgl_zczjgl_search.h"
#include "tfrmzclb_add.h"
#include "tfrmzcwx.h"
#include "tfrmzcwx_info_search.h"
#include "tfrmzczhsearch.h"
#include "tfrmzdsz.h"
#include "tfrmzdylb_add.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace lumora;

namespace {

// A dialog and the list window it works on, if any.
struct Opened {
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<QWidget> dialog;
};

using Opener = std::function<Opened()>;

template <typename Dialog, typename... Args> Opened Alone(Args &&...args)
{
    return {nullptr, std::make_unique<Dialog>(std::forward<Args>(args)...)};
}

// An edit dialog over the first row of its list window.
template <typename List, typename Dialog> Opened EditingFirstRow()
{
    auto list = std::make_unique<List>();
    list->show();
    auto dialog = std::make_unique<Dialog>(Dialog::Mode::Edit, list->grid(), list.get());
    dialog->fillFromCurrentRow();
    return {std::move(list), std::move(dialog)};
}

template <typename List, typename Dialog> Opened OverList()
{
    auto list = std::make_unique<List>();
    list->show();
    auto dialog = std::make_unique<Dialog>(*list, list.get());
    return {std::move(list), std::move(dialog)};
}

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
             return Alone<SettlementDialog>(SettlementKind::Payment, IdOf("SELECT id FROM rkd WHERE rkdh = 'RK1'"),
                                            nullptr);
         }},
        {"Tfrmghsytk_tk",
         [] {
             return Alone<SettlementDialog>(SettlementKind::Refund, IdOf("SELECT id FROM ckd WHERE ckdh = 'CK1'"),
                                            nullptr);
         }},
        {"PartialSettlementDialog",
         [] {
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
        {"ItemPickList",
         [] { return Alone<ItemPickList>(DocumentKind::StockIn, QStringLiteral("RK2"), QStringLiteral("RK2HOST")); }},
    };
    return openers.value(name);
}

// What takes typing or a choice, in the window's tab order (the line edits inside lists and
// date fields are theirs).
QList<QWidget *> Fields(QWidget *window)
{
    QList<QWidget *> fields;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            continue;
        const auto *edit = qobject_cast<QLineEdit *>(w);
        if ((edit && !edit->isReadOnly()) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
            qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
            fields.append(w);
    }
    return fields;
}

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
        const auto buttons = window->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            if (button->isCheckable())
                continue;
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
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        QString error;
        QVERIFY2(CreateScratchFile(m_folder.filePath(kScratchFileName), &error), qPrintable(error));
        QCOMPARE(ConnectTempDb(m_folder.path()), ScratchStatus::Connected);
        Session::reset();
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        RegisterBasedataCommands(CommandTable::instance());
        Execute("INSERT INTO zcinfo (zcbh, zcmc, sybm, zcsl) VALUES ('Z1', '电脑', '行政部', 1)");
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
        QTest::addColumn<QString>("enterPresses"); // a default button the dialog's fields press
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
            "Tfrmlogin_net_set", "Tfrmzcfz_print_select",
        };
        for (const char *dialog : walking)
            QTest::newRow(dialog) << dialog << QString();
        QTest::newRow("Tfrmcfdd_set_add") << "Tfrmcfdd_set_add" << "保存(&S)";
        QTest::newRow("Tfrmzdylb_1_add") << "Tfrmzdylb_1_add" << "保存(&S)";
        QTest::newRow("Tfrmgyszl_search") << "Tfrmgyszl_search" << "查询(&S)";
        QTest::newRow("ItemPickList") << "ItemPickList" << "查询(&S)";
    }
    void enterMovesOnAndPressesNothing()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, enterPresses);
        const Opener open = OpenerNamed(dialog);
        QVERIFY(open);
        MessagesRecorder messages;
        Opened opened = open();
        QWidget *window = opened.dialog.get();
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCoreApplication::processEvents();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'|')));
        ButtonPresses presses(window);
        const QList<QWidget *> fields = Fields(window);
        QVERIFY(!fields.isEmpty());
        for (QWidget *field : fields) {
            field->setFocus(Qt::TabFocusReason);
            QVERIFY2(field->hasFocus(), qPrintable(NameOf(field)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            const QString where = dialog + u' ' + NameOf(field);
            if (!enterPresses.isEmpty()) {
                QCOMPARE(presses.pressed, QStringList{enterPresses});
                return;
            }
            QVERIFY2(presses.pressed.isEmpty(), qPrintable(where + QStringLiteral(": ") + presses.pressed.join(u',')));
            QVERIFY2(messages.isEmpty(), qPrintable(where + QStringLiteral(": ") + messages.texts().join(u'|')));
            QVERIFY2(window->isVisible(), qPrintable(where));
            QVERIFY2(!field->hasFocus(), qPrintable(where + QStringLiteral(" kept the focus")));
        }
    }

    // Tab goes through the fields as they are read: along a row, then down to the next one.
    void tabFollowsTheLayout_data() { enterMovesOnAndPressesNothing_data(); }
    void tabFollowsTheLayout()
    {
        QFETCH(QString, dialog);
        // The repair entry keeps its date after the remark; the stock-take searches go down their
        // number fields, then down the dates beside them.
        if (dialog == u"Tfrmzcwx" || dialog == u"Tfrmzcpd_search" || dialog == u"Tfrmzcpd_info_search")
            QSKIP("walked in its own order");
        MessagesRecorder messages;
        Opened opened = OpenerNamed(dialog)();
        QWidget *window = opened.dialog.get();
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        const QList<QWidget *> fields = Fields(window);
        for (qsizetype i = 1; i < fields.size(); ++i) {
            const QRect before(fields[i - 1]->mapTo(window, QPoint()), fields[i - 1]->size());
            const QRect after(fields[i]->mapTo(window, QPoint()), fields[i]->size());
            const bool sameRow = after.top() < before.bottom() && before.top() < after.bottom();
            const bool reading = sameRow ? after.left() > before.left() : after.top() >= before.bottom() - 2;
            QVERIFY2(reading, qPrintable(QStringLiteral("%1: %2 (%3,%4) before %5 (%6,%7)")
                                             .arg(dialog, NameOf(fields[i - 1]))
                                             .arg(before.left())
                                             .arg(before.top())
                                             .arg(NameOf(fields[i]))
                                             .arg(after.left())
                                             .arg(after.top())));
        }
    }
};

QTEST_MAIN(TestDialogEnter)
#include "tst_dialogenter.moc"
