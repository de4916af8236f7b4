// The pictures of the commands: every table entry names a command of the main window, the
// tool bar shows pictures with its texts, and a missing icon theme still leaves a picture.
#include "commandicons.h"
#include "messages.h"
#include "navigationtree.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmmain.h"

#include <QAction>
#include <QDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidgetItem>

using namespace lumora;

namespace {

// A non-null icon can still have nothing to draw, so the icon is also rendered at 24 pixels. what
// labels the failure.
void checkPicture(const QIcon &icon, const QString &what)
{
    QVERIFY2(!icon.isNull(), qPrintable(what));
    QVERIFY2(!icon.pixmap(24).isNull(), qPrintable(what));
}

} // namespace

class TestCommandIcons : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::reset();
    }
    void cleanupTestCase() { m_database.drop(); }

    void tableNamesCommandsOfTheMainWindow()
    {
        TfrmMain main;
        for (const QString &name : CommandIcons::names()) {
            // Names that start with "tree:" belong to the navigation tree, not to main window
            // commands, so they are skipped.
            if (!name.startsWith(QStringLiteral("tree:")))
                QVERIFY2(main.command(name), qPrintable(name));
        }
        // An unknown name gives a null icon.
        QVERIFY(CommandIcons::forName(QStringLiteral("no such command")).isNull());
    }

    // Without any theme first: the theme loader keeps what it found once a theme is set.
    void picturesBesideTheTexts_data()
    {
        QTest::addColumn<bool>("themed");
        QTest::newRow("no icon theme") << false;
        QTest::newRow("installed icon theme") << true;
    }
    void picturesBesideTheTexts()
    {
        QFETCH(bool, themed);
        if (themed) {
            // The installed-theme row is skipped when the theme folder is missing.
            if (!QDir(QStringLiteral("/usr/share/icons/") + CommandIcons::kThemeName).exists())
                QSKIP("the icon theme is not installed (adwaita-icon-theme, scripts/packages.sh)");
            QIcon::setThemeName(QStringLiteral("hicolor"));
            CommandIcons::UseInstalledTheme();
            for (const QString &name : CommandIcons::names()) {
                const QString icon = CommandIcons::themeIconName(name);
                // Every table name must resolve to an icon in the installed theme.
                QVERIFY2(QIcon::hasThemeIcon(icon), qPrintable(name + u' ' + icon));
            }
        } else {
            // Both the theme and its fallback are set to a missing name, so no theme lookup can
            // supply a picture.
            QIcon::setThemeName(QStringLiteral("no-such-theme"));
            QIcon::setFallbackThemeName(QStringLiteral("no-such-theme"));
        }

        MessagesRecorder messages;
        TfrmMain main;
        QCOMPARE(main.ToolBar1->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        int buttons = 0;
        for (QAction *action : main.ToolBar1->actions()) {
            if (action->isSeparator())
                continue;
            ++buttons;
            // With text under the icon, every button must have non-blank text.
            QVERIFY(!action->text().trimmed().isEmpty());
            checkPicture(action->icon(), action->objectName());
        }
        // This guards against a pass on an empty tool bar.
        QVERIFY(buttons > 0);
        for (const char *menuItem : {"Menu_system_exit", "Menu_zcgl_add", "Menu_help_about", "Menu_tools_wnl"})
            checkPicture(main.command(QString::fromLatin1(menuItem))->icon(), QString::fromLatin1(menuItem));

        // The navigation tree is loaded on its own, outside the main window.
        NavigationTree tree;
        tree.LoadTree_Zcfl();
        QVERIFY(tree.topLevelItemCount() > 0);
        QTreeWidgetItem *root = tree.topLevelItem(0);
        checkPicture(root->icon(0), QStringLiteral("tree root"));
        QVERIFY(root->childCount() > 0);
        checkPicture(root->child(0)->icon(0), QStringLiteral("tree branch"));
    }
};

QTEST_MAIN(TestCommandIcons)
#include "tst_commandicons.moc"
