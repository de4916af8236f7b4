// A picture by theme name: the theme's own when it has one, the style's otherwise, and the
// style is not asked when the theme answers.
#include "themeicon.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;

namespace {

// Counts each standardIcon call so the test can tell whether ThemeIcon went to the style. The
// counter is mutable because standardIcon is a const override.
class CountingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    mutable int asked = 0;
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        ++asked;
        return QProxyStyle::standardIcon(pixmap, option, widget);
    }
};

} // namespace

class TestThemeIcon : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    // The application owns the style once setStyle takes it. This pointer is kept only to reset
    // and read its counter.
    CountingStyle *m_style = nullptr;

private slots:
    void initTestCase()
    {
        // A theme of one picture, "lumora-test-picture", in a folder of its own.
        QVERIFY(m_folder.isValid());
        const QDir root(m_folder.path());
        QVERIFY(root.mkpath("lumoratest/16x16/actions"));
        QFile index(root.filePath("lumoratest/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=lumoratest\nDirectories=16x16/actions\n\n"
                    "[16x16/actions]\nSize=16\nType=Fixed\n");
        index.close();
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(root.filePath("lumoratest/16x16/actions/lumora-test-picture.png")));
        // The theme search is limited to the temporary folder, so only the one-picture theme
        // written above can answer a theme lookup.
        QIcon::setThemeSearchPaths({m_folder.path()});
        QIcon::setThemeName("lumoratest");
        m_style = new CountingStyle;
        QApplication::setStyle(m_style); // the application owns it
    }

    void picture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fromTheme");
        QTest::newRow("the theme has it") << "lumora-test-picture" << true;
        QTest::newRow("the theme lacks it") << "lumora-no-such-picture" << false;
    }
    void picture()
    {
        QFETCH(QString, name);
        QFETCH(bool, fromTheme);
        // The style outlives each data row, so the counter is zeroed per row. A name the theme has
        // expects 0 asks; a name it lacks expects exactly 1 ask, for SP_FileIcon.
        m_style->asked = 0;
        const QIcon icon = ThemeIcon(name, QStyle::SP_FileIcon);
        QVERIFY(!icon.isNull());
        QCOMPARE(m_style->asked, fromTheme ? 0 : 1);
        // Only an icon taken from the theme is expected to carry the requested name. The style's
        // fallback icon is checked only for not being null.
        if (fromTheme)
            QCOMPARE(icon.name(), name);
    }
};

QTEST_MAIN(TestThemeIcon)
#include "tst_themeicon.moc"
