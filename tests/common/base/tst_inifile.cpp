/*
 * Tests IniFile, a settings file held in memory and read and written by section and key, and
 * EncipheredSettings, which stores enciphered values in one section of such a file. Qt Test calls
 * init() before every test function, and each call swaps in a new QTemporaryDir and deletes the
 * previous one, so every test starts from an empty folder that path() resolves names against.
 * Reading tests write raw bytes with write() and then load them, and writing tests save and then
 * compare the bytes with readAll(). The settings tests go through the client and server factories
 * and check both the Base64 text on disk and the deciphered values read back.
 */
#include "encipheredsettings.h"
#include "fulldisk.h"
#include "inifile.h"
#include "stringcipher.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumora;
using namespace Qt::StringLiterals;

class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void reading_data();
    void reading();
    void missingFile();
    void oversizedFileIsNoSettingsFile();
    void loadReplacesContents();

    void writingKeepsOrderAndSpelling();
    void saveLoadRoundTrip();
    void looseKeysStayBeforeHeaders();
    void lineBreaksCannotSplitALine();
    void removeIgnoresCase();
    void saveToUnwritablePlace();
    void saveOnAFullDiskKeepsTheFile();

    void clientSettingsRoundTrip();
    void settingsValuesAreStoredAsTyped_data();
    void settingsValuesAreStoredAsTyped();
    void serverPortKeyIsOneKey();
    void settingsFileMissing();

private:
    // Joins a bare file name to the current test's temporary folder; init() must have run first,
    // or m_dir is null.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QByteArray readAll(const QString &file) const;
    void write(const QString &file, const QByteArray &content) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIniFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QByteArray TestIniFile::readAll(const QString &file) const
{
    QFile f(file);
    // A file that cannot be opened yields an empty array, so a comparison against expected content
    // fails instead of crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestIniFile::write(const QString &file, const QByteArray &content) const
{
    QFile f(file);
    // A failing check here returns from this helper only; Qt Test still records the failure
    // against the running test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(content), content.size());
}

void TestIniFile::reading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");

    // The rows below look up keys and the section in other cases against the spellings stored
    // here.
    const QByteArray server = "[Ser_GdzcSet]\ndk=BmaFVf92U9QHyA==\nStage=BU4=\n";
    QTest::newRow("exact names") << server << u"Ser_GdzcSet"_s << u"dk"_s << true << u"BmaFVf92U9QHyA=="_s;
    QTest::newRow("key case") << server << u"Ser_GdzcSet"_s << u"Dk"_s << true << u"BmaFVf92U9QHyA=="_s;
    QTest::newRow("section case") << server << u"SER_GDZCSET"_s << u"STAGE"_s << true << u"BU4="_s;
    QTest::newRow("other section") << server << u"Cli_GdzcSet"_s << u"dk"_s << false << QString();
    QTest::newRow("absent key") << server << u"Ser_GdzcSet"_s << u"Server"_s << false << QString();
    // Only the first = splits the key from the value, so the rest of the DSN keeps its own =
    // signs.
    QTest::newRow("value holds =") << QByteArray("[S]\nDSN=User_Name=root;Server=127.0.0.1\n") << u"S"_s
                                   << u"DSN"_s << true << u"User_Name=root;Server=127.0.0.1"_s;
    // Blanks around the header name, the key and the value are trimmed, but the blank inside "a
    // b==" stays.
    QTest::newRow("blanks trimmed") << QByteArray("  [ S ]  \n  key  =  a b==  \n") << u"S"_s << u"KEY"_s
                                    << true << u"a b=="_s;
    // A key with nothing after = still counts as present, so reading() expects an empty string and
    // not its fallback.
    QTest::newRow("empty value") << QByteArray("[S]\nk=\n") << u"S"_s << u"k"_s << true << QString();
    QTest::newRow("CRLF") << QByteArray("[S]\r\nk=QQ==\r\nj=x\r\n") << u"S"_s << u"k"_s << true << u"QQ=="_s;
    // The UTF-8 byte order mark before the first header is skipped, so the header still opens
    // section S.
    QTest::newRow("UTF-8 BOM") << QByteArray("\xEF\xBB\xBF[S]\nk=v\n") << u"s"_s << u"K"_s << true << u"v"_s;
    // Lines starting with ; or #, even after blanks, are comments, so only k=yes is taken.
    QTest::newRow("comments and blanks") << QByteArray("; note\n\n# k=no\n[S]\n;k=no\n  # k=no\n\nk=yes\n")
                                         << u"S"_s << u"k"_s << true << u"yes"_s;
    QTest::newRow("commented key absent")
        << QByteArray("[S]\n;k=no\n") << u"S"_s << u"k"_s << false << QString();
    // K=2 names the same key in another case; the first entry wins and the later one is not read.
    QTest::newRow("first of repeated key")
        << QByteArray("[S]\nk=1\nK=2\n") << u"S"_s << u"k"_s << true << u"1"_s;
    // [s] reopens section S, so c is found there even though [T] comes between.
    QTest::newRow("repeated section continues")
        << QByteArray("[S]\na=1\n[T]\nb=2\n[s]\nc=3\n") << u"S"_s << u"c"_s << true << u"3"_s;
    // A line without = is neither a key nor a header and is dropped.
    QTest::newRow("line without =") << QByteArray("[S]\njunk\nk=v\n") << u"S"_s << u"junk"_s << false
                                    << QString();
    // A header that lacks its closing bracket still opens section S.
    QTest::newRow("header without ]") << QByteArray("[S\nk=v\n") << u"S"_s << u"k"_s << true << u"v"_s;
    // Keys before any header belong to the section with an empty name.
    QTest::newRow("key before header")
        << QByteArray("k=loose\n[S]\nk=v\n") << QString() << u"k"_s << true << u"loose"_s;
    QTest::newRow("UTF-8 value") << QByteArray("[S]\nname=财务室\n") << u"S"_s << u"name"_s << true
                                 << u"财务室"_s;
}

void TestIniFile::reading()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, present);
    QFETCH(QString, value);

    write(path(u"a.ini"_s), content);
    IniFile ini;
    QVERIFY(ini.load(path(u"a.ini"_s)));
    QCOMPARE(ini.contains(section, key), present);
    // The fallback "default" comes back only for an absent key; a present empty value returns
    // empty.
    QCOMPARE(ini.value(section, key, u"default"_s), present ? value : u"default"_s);
}

// A settings file holds a few lines: a huge file is not read into memory at every start.
void TestIniFile::oversizedFileIsNoSettingsFile()
{
    QByteArray content = "[S]\nServer=10.0.0.1\n";
    // The content is the 20-byte head plus kLargestFile more bytes, so it exceeds the limit by 20.
    content += QByteArray(IniFile::kLargestFile, ';');
    write(u"big.ini"_s, content);
    IniFile ini;
    // The value set before loading must be gone after the refused load, so a rejected file leaves
    // no earlier settings behind.
    ini.setValue(u"S"_s, u"k"_s, u"v"_s);
    QVERIFY(!ini.load(path(u"big.ini"_s)));
    QVERIFY(ini.sections().isEmpty());
}

void TestIniFile::missingFile()
{
    IniFile ini;
    QVERIFY(!ini.load(path(u"none.ini"_s)));
    QVERIFY(ini.sections().isEmpty());
    // Without a file, every key gives back the caller's fallback.
    QCOMPARE(ini.value(u"S"_s, u"k"_s, u"21888"_s), u"21888"_s);
    QVERIFY(!ini.load(m_dir->path())); // a folder is no file
}

void TestIniFile::loadReplacesContents()
{
    IniFile ini;
    ini.setValue(u"S"_s, u"old"_s, u"1"_s);
    write(path(u"a.ini"_s), "[S]\nnew=2\n");
    QVERIFY(ini.load(path(u"a.ini"_s)));
    // load replaces everything held before instead of merging the file into it.
    QVERIFY(!ini.contains(u"S"_s, u"old"_s));
    // A failed load empties the object as well, so the key just loaded from a.ini is gone.
    QVERIFY(!ini.load(path(u"none.ini"_s)));
    QVERIFY(!ini.contains(u"S"_s, u"new"_s));
}

void TestIniFile::writingKeepsOrderAndSpelling()
{
    write(path(u"a.ini"_s), "[Ser_GdzcSet]\r\ndk=OLD\r\n");
    IniFile ini;
    QVERIFY(ini.load(path(u"a.ini"_s)));
    // A set in another case updates the existing key, and the file keeps the spellings it was read
    // with: section Ser_GdzcSet, key dk.
    ini.setValue(u"ser_gdzcset"_s, u"Dk"_s, u"NEW="_s);
    ini.setValue(u"Ser_GdzcSet"_s, u"Server"_s, u"s"_s);
    ini.setValue(u"Ser_GdzcSet"_s, u"Stage"_s, u"0"_s);
    ini.setValue(u"Other"_s, u"x"_s, u"1"_s);
    // server matches Server, so that value becomes t in place instead of adding a fourth line.
    ini.setValue(u"SER_GDZCSET"_s, u"server"_s, u"t"_s);
    QVERIFY(ini.save(path(u"a.ini"_s)));
    // The CRLF input comes back with LF endings, new keys follow in the order they were first set,
    // a blank line separates sections, and the = in NEW= is written as is.
    QCOMPARE(readAll(path(u"a.ini"_s)),
             QByteArray("[Ser_GdzcSet]\ndk=NEW=\nServer=t\nStage=0\n\n[Other]\nx=1\n"));
    QCOMPARE(ini.keys(u"Ser_GdzcSet"_s), QStringList({u"dk"_s, u"Server"_s, u"Stage"_s}));
}

void TestIniFile::saveLoadRoundTrip()
{
    IniFile ini;
    ini.setValue(u"A"_s, u"pad"_s, u"QQ=="_s);
    ini.setValue(u"A"_s, u"dsn"_s, u"User_Name=root;Server=127.0.0.1"_s);
    ini.setValue(u"B"_s, u"name"_s, u"财务室😀"_s);
    ini.setValue(u"B"_s, u"empty"_s, QString());
    ini.setValue(u"Empty section"_s, u"gone"_s, u"1"_s);
    // Whatever sections() reports once the last key is removed, the reloaded file must report the
    // same.
    ini.remove(u"Empty section"_s, u"gone"_s);
    QVERIFY(ini.save(path(u"a.ini"_s)));

    IniFile back;
    QVERIFY(back.load(path(u"a.ini"_s)));
    QCOMPARE(back.sections(), ini.sections());
    for (const QString &section : ini.sections()) {
        QCOMPARE(back.keys(section), ini.keys(section));
        for (const QString &key : ini.keys(section)) {
            QVERIFY(back.contains(section, key));
            QCOMPARE(back.value(section, key), ini.value(section, key));
        }
    }
    // Saving what was loaded changes nothing.
    QVERIFY(back.save(path(u"b.ini"_s)));
    // Loading and saving again gives the same bytes, so repeated saves do not drift.
    QCOMPARE(readAll(path(u"b.ini"_s)), readAll(path(u"a.ini"_s)));
}

void TestIniFile::looseKeysStayBeforeHeaders()
{
    IniFile ini;
    ini.setValue(u"S"_s, u"k"_s, u"in"_s);
    // The empty-named section is set after S already exists, yet it must be written before the
    // first header; otherwise its k would be read back as part of S.
    ini.setValue(QString(), u"k"_s, u"out"_s);
    QVERIFY(ini.save(path(u"a.ini"_s)));
    IniFile back;
    QVERIFY(back.load(path(u"a.ini"_s)));
    QCOMPARE(back.value(QString(), u"k"_s), u"out"_s);
    QCOMPARE(back.value(u"S"_s, u"k"_s), u"in"_s);
}

void TestIniFile::lineBreaksCannotSplitALine()
{
    IniFile ini;
    // The value holds line breaks and text that looks like a header and a key; saving must keep
    // all of it inside the one value.
    ini.setValue(u"S"_s, u"k"_s, u"a\r\n[T]\nx=1"_s);
    QVERIFY(ini.save(path(u"a.ini"_s)));
    IniFile back;
    QVERIFY(back.load(path(u"a.ini"_s)));
    QCOMPARE(back.sections(), QStringList{u"S"_s});
    QCOMPARE(back.keys(u"S"_s), QStringList{u"k"_s});
    QCOMPARE(back.value(u"S"_s, u"k"_s), ini.value(u"S"_s, u"k"_s));
}

void TestIniFile::removeIgnoresCase()
{
    IniFile ini;
    ini.setValue(u"S"_s, u"dk"_s, u"1"_s);
    ini.setValue(u"S"_s, u"Stage"_s, u"0"_s);
    ini.remove(u"s"_s, u"DK"_s);
    // Removing an absent key, or a key from an absent section, changes nothing.
    ini.remove(u"S"_s, u"absent"_s);
    ini.remove(u"absent"_s, u"Stage"_s);
    QVERIFY(!ini.contains(u"S"_s, u"dk"_s));
    QCOMPARE(ini.keys(u"S"_s), QStringList{u"Stage"_s});
}

void TestIniFile::saveToUnwritablePlace()
{
    IniFile ini;
    ini.setValue(u"S"_s, u"k"_s, u"v"_s);
    // save returns false when the folder for the file does not exist.
    QVERIFY(!ini.save(path(u"no/such/folder/a.ini"_s)));
}

// The settings hold the connection and the installation's identity: a save that cannot be written
// whole leaves the file as it was (a buffered save once renamed an empty file over it).
void TestIniFile::saveOnAFullDiskKeepsTheFile()
{
    const QByteArray before = "[S]\nServer=10.0.0.1\n";
    const test::FullDisk disk(0, {{u"a.ini"_s, before}});
    IniFile ini;
    QVERIFY(ini.load(disk.filePath(u"a.ini"_s)));
    // The 64 added characters make the new content longer than the file already on disk.
    ini.setValue(u"S"_s, u"Workstation"_s, QString(64, u'x'));
    QVERIFY(!ini.save(disk.filePath(u"a.ini"_s)));
    QFile file(disk.filePath(u"a.ini"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // Only a.ini may remain in the folder, so no partly written temporary file is left beside it.
    QCOMPARE(disk.files(), QStringList{u"a.ini"_s});
}

void TestIniFile::clientSettingsRoundTrip()
{
    // The trailing slash matters: filePath() is expected to be the folder followed directly by the
    // file name.
    const QString folder = m_dir->path() + u'/';
    EncipheredSettings settings = EncipheredSettings::client(folder);
    QCOMPARE(settings.filePath(), folder + u"Cli_GdzcIni.ini"_s);
    QVERIFY(!settings.exists());
    QVERIFY(!settings.load());
    // kSettingPort is stored under the key dk, as the reads below show.
    settings.setValue(kSettingServer, u"192.168.1.20"_s);
    settings.setValue(kSettingPort, u"21888"_s);
    settings.setValue(kSettingStage, u"1"_s);
    QVERIFY(settings.save());
    QVERIFY(settings.exists());

    // On disk: the one section, the keys in writing order, nothing but Base64.
    const QStringList lines =
        QString::fromUtf8(readAll(settings.filePath())).split(u'\n', Qt::SkipEmptyParts);
    // One header plus three key lines; SkipEmptyParts drops the empty piece after the final
    // newline.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), u"[Cli_GdzcSet]"_s);
    const QRegularExpression base64(u"^[A-Za-z0-9+/]+={0,2}$"_s);
    const QStringList keys{u"Server"_s, u"dk"_s, u"Stage"_s};
    for (int i = 0; i < keys.size(); ++i) {
        const QString prefix = keys.at(i) + u'=';
        QVERIFY2(lines.at(i + 1).startsWith(prefix), qPrintable(lines.at(i + 1)));
        QVERIFY(base64.match(lines.at(i + 1).mid(prefix.size())).hasMatch());
    }
    // The port 21888 gives the same text as the dk line in the server test below, so a value
    // enciphers to the same text each time.
    QCOMPARE(lines.at(2), u"dk=BmaFVf92U9QHyA=="_s);

    EncipheredSettings back = EncipheredSettings::client(folder);
    QVERIFY(back.load());
    // Keys are read back in any case.
    QCOMPARE(back.value(u"SERVER"_s), u"192.168.1.20"_s);
    QCOMPARE(back.value(u"Dk"_s), u"21888"_s);
    QCOMPARE(back.value(u"stage"_s), u"1"_s);
}

void TestIniFile::settingsValuesAreStoredAsTyped_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("Chinese host") << u"财务室电脑"_s;
    // 𠀀 and 😀 lie outside code page 936, and the lone half is not valid UTF-16; each value must
    // still come back unit for unit.
    QTest::newRow("outside code page 936") << u"𠀀主机😀"_s;
    QTest::newRow("euro and yuan") << u"€￥"_s;
    QTest::newRow("lone surrogate half") << QString(QChar(0xD840)) + u"x"_s;
}

void TestIniFile::settingsValuesAreStoredAsTyped()
{
    QFETCH(QString, value);
    const QString folder = m_dir->path() + u'/';
    EncipheredSettings settings = EncipheredSettings::client(folder);
    settings.setValue(kSettingServer, value);
    QVERIFY(settings.save());
    EncipheredSettings back = EncipheredSettings::client(folder);
    QVERIFY(back.load());
    QCOMPARE(back.value(kSettingServer), value);
}

void TestIniFile::serverPortKeyIsOneKey()
{
    const QString folder = m_dir->path() + u'/';
    write(folder + kServerSettingsFile,
          "[Ser_GdzcSet]\nDSN=" +
              StringCipher::EncryptIniValue(u"User_Name=root;Server=127.0.0.1"_s).toLatin1() +
              "\ndk = BmaFVf92U9QHyA== \n");
    EncipheredSettings settings = EncipheredSettings::server(folder);
    QVERIFY(settings.load());
    QCOMPARE(settings.value(kSettingDsn), u"User_Name=root;Server=127.0.0.1"_s);
    QCOMPARE(settings.value(u"Dk"_s), u"21888"_s);
    // Dk matches the existing dk, so the save rewrites that one key instead of adding a second.
    settings.setValue(u"Dk"_s, u"30000"_s);
    QVERIFY(settings.save());

    IniFile raw;
    QVERIFY(raw.load(settings.filePath()));
    // raw reads the same file without deciphering and must see exactly two keys, each with the
    // spelling it was first written with.
    QCOMPARE(raw.keys(kServerSettingsSection), QStringList({u"DSN"_s, u"dk"_s}));
    EncipheredSettings back = EncipheredSettings::server(folder);
    QVERIFY(back.load());
    QCOMPARE(back.value(kSettingPort), u"30000"_s);
    // An absent key gives the default; a present empty one deciphers to empty.
    QCOMPARE(back.value(kSettingStage, u"none"_s), u"none"_s);
    back.setValue(kSettingStage, QString());
    QVERIFY(back.contains(kSettingStage));
    QCOMPARE(back.value(kSettingStage, u"none"_s), QString());
}

void TestIniFile::settingsFileMissing()
{
    // Built directly from a path and a section, not through client() or server().
    EncipheredSettings settings(path(u"absent.ini"_s), kServerSettingsSection);
    QVERIFY(!settings.load());
    QCOMPARE(settings.value(kSettingPort), QString());
    // A failed load does not create the file.
    QVERIFY(!QFile::exists(settings.filePath()));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
