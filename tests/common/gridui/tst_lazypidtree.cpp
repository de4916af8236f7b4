// The pictures of a base-data tree: the root, the rows and the selected node each show their
// own, with the icon theme or without one, and the selected picture follows the current node as
// it moves and as branches are read again.
#include "db.h"
#include "lazypidtree.h"
#include "testdatabase.h"
#include "windowtesting.h"

#include <QDir>
#include <QTest>
#include <QTreeWidgetItem>

#include <functional>

using namespace lumora;

namespace {

QImage ImageOf(const QIcon &icon)
{
    return icon.pixmap(16).toImage();
}

// Every node shows the picture of its kind, the current one the selected picture.
void CheckPictures(LazyPidTree &tree)
{
    const QImage root = ImageOf(LazyPidTree::picture(LazyPidTree::Picture::Root));
    const QImage node = ImageOf(LazyPidTree::picture(LazyPidTree::Picture::Node));
    const QImage selected = ImageOf(LazyPidTree::picture(LazyPidTree::Picture::Selected));
    std::function<void(QTreeWidgetItem *)> check = [&](QTreeWidgetItem *item) {
        const QImage expected = item == tree.currentItem() ? selected : item == tree.root() ? root : node;
        QVERIFY2(ImageOf(item->icon(0)) == expected, qPrintable(item->text(0)));
        for (int i = 0; i < item->childCount(); ++i)
            check(item->child(i));
    };
    check(tree.root());
}

} // namespace

class TestLazyPidTree : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Execute("INSERT INTO bmfl (id, bm_name, pid, haschild, last_bm) VALUES "
                "(1, 'A', 0, 1, '部门列表/A'), (2, 'B', 1, 0, 'A/B'), (3, 'C', 0, 0, '部门列表/C')");
    }
    void cleanupTestCase() { m_database.drop(); }

    // Without any theme first: the theme loader keeps what it found once a theme is set.
    void picturesOfRootRowsAndSelection_data()
    {
        QTest::addColumn<bool>("themed");
        QTest::newRow("no icon theme") << false;
        QTest::newRow("installed icon theme") << true;
    }
    void picturesOfRootRowsAndSelection()
    {
        QFETCH(bool, themed);
        if (themed) {
            if (!QDir(QStringLiteral("/usr/share/icons/Adwaita")).exists())
                QSKIP("the icon theme is not installed (adwaita-icon-theme, scripts/packages.sh)");
            QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
            QIcon::setThemeName(QStringLiteral("Adwaita"));
            for (const char *name : {"drive-harddisk", "folder", "folder-open"})
                QVERIFY2(QIcon::hasThemeIcon(QString::fromLatin1(name)), name);
        } else {
            QIcon::setThemeName(QStringLiteral("no-such-theme"));
            QIcon::setFallbackThemeName(QStringLiteral("no-such-theme"));
        }
        const QImage root = ImageOf(LazyPidTree::picture(LazyPidTree::Picture::Root));
        const QImage node = ImageOf(LazyPidTree::picture(LazyPidTree::Picture::Node));
        const QImage selected = ImageOf(LazyPidTree::picture(LazyPidTree::Picture::Selected));
        QVERIFY(!root.isNull() && !node.isNull() && !selected.isNull());
        QVERIFY(root != node && node != selected && root != selected);

        LazyPidTree tree({QStringLiteral("bmfl"), QStringLiteral("bm_name"), QStringLiteral("部门列表"), 0});
        QVERIFY(tree.reload());
        QCOMPARE(tree.currentItem(), tree.root());
        CheckPictures(tree);

        QTreeWidgetItem *b = test::SelectTreePath(&tree, {1, 2});
        QVERIFY(b);
        CheckPictures(tree);

        // Reading the branch again replaces the selected node: whatever is current shows it.
        QVERIFY(tree.loadChildren(tree.root()->child(0)));
        CheckPictures(tree);
        tree.setCurrentItem(tree.root()->child(1));
        CheckPictures(tree);

        // A node added meanwhile is a row like the others.
        tree.addNode(tree.root(), 4, QStringLiteral("D"));
        CheckPictures(tree);
        QVERIFY(tree.reload());
        CheckPictures(tree);
    }
};

QTEST_MAIN(TestLazyPidTree)
#include "tst_lazypidtree.moc"
