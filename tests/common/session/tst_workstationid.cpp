// The identity of a workstation installation: the key of its draft lines and depreciation rows.
// Offices clone their workstations from one prepared machine: the clones share the machine's
// identity, the folder's path and whatever settings file the image holds, and differ only in
// their computer names, which may share their first 15 characters. Each must be a workstation of
// its own, and stay the same one from start to start.
#include "encipheredsettings.h"
#include "filecontent.h"
#include "fulldisk.h"
#include "session.h"
#include "workstationid.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace lumora;

namespace {

const QByteArray kImageMachine = "3f6e1c0d9a8b47e2b5c4d3e2f1a09b8c";

// The machines of the table, by letter: P the prepared machine an image was taken of, A and B
// two of its clones, R clone A renamed, E and F machines without an identity of their own.
struct Machine {
    QByteArray id;
    QString name;
};
const QHash<QChar, Machine> kMachines{
    {u'P', {kImageMachine, QStringLiteral("asset-office-prepared")}},
    {u'A', {kImageMachine, QStringLiteral("asset-office-pc-0001")}},
    {u'B', {kImageMachine, QStringLiteral("asset-office-pc-0002")}},
    {u'R', {kImageMachine, QStringLiteral("finance-pc-0001")}},
    {u'E', {QByteArray(), QStringLiteral("asset-office-pc-0001")}},
    {u'F', {QByteArray(), QStringLiteral("asset-office-pc-0002")}},
};

// One made at random and stored without a fingerprint, as by the program before fingerprints.
const QString kStoredWithoutFingerprint = QStringLiteral("5f0c2a9e81d34b7790aa13ce");

enum class Image { None, AfterAStart, WithoutFingerprint };

using test::ReadFileBytes;

// The file as a machine's disk holds it; null: none.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile::remove(path);
    if (!bytes.isNull())
        QVERIFY(test::WriteFileBytes(path, bytes));
}

// The connection settings an installer leaves, and what the image holds beside them.
void writeSettings(const QString &folder, Image image)
{
    EncipheredSettings settings = EncipheredSettings::client(folder);
    settings.setValue(kSettingServer, QStringLiteral("10.0.0.1"));
    settings.setValue(kSettingPort, QStringLiteral("21888"));
    settings.setValue(kSettingStage, QStringLiteral("0"));
    if (image == Image::WithoutFingerprint)
        settings.setValue(QStringLiteral("Workstation"), kStoredWithoutFingerprint);
    QVERIFY(settings.save());
}

bool wellFormed(const QString &id)
{
    return QRegularExpression(QStringLiteral("^[0-9a-f]{24}$")).match(id).hasMatch();
}

// The installation folders of a case, at the paths every machine sees them at. Writable folders
// hold each machine's own copy of the settings file (its own disk), put in place for its starts;
// read-only folders hold the image's file, which no start can change.
class Folders {
public:
    Folders(bool writable, Image image) : m_writable(writable), m_image(image) {}
    // Last made, first gone: a disk without room to mount restores the file size limit it found.
    ~Folders()
    {
        while (!m_fullDisks.empty())
            m_fullDisks.pop_back();
    }
    Folders(const Folders &) = delete;
    Folders &operator=(const Folders &) = delete;

    // The prepared machine's identity, when the image was taken after its first start.
    QString prepared() const { return m_prepared; }

    QString start(QChar machine, int folder)
    {
        const QString path = this->path(folder);
        const QString file = path + kClientSettingsFile;
        const Machine &m = kMachines.value(machine);
        const WorkstationPlace place{m.id, m.name, path};
        if (!m_writable) {
            const QByteArray before = ReadFileBytes(file);
            const QString id = WorkstationIdIn(place);
            if (ReadFileBytes(file) != before)
                QTest::qFail("a read-only folder's file changed", __FILE__, __LINE__);
            return id;
        }
        writeFile(file, disk(machine, folder));
        const QString id = WorkstationIdIn(place);
        m_disks[key(machine, folder)] = ReadFileBytes(file);
        return id;
    }

    // The settings file of machine's folder becomes a copy of another's, as when a computer is
    // renamed (its own disk) or a folder is copied.
    void copy(QChar machine, int folder, QChar fromMachine, int fromFolder)
    {
        m_disks[key(machine, folder)] = disk(fromMachine, fromFolder);
    }

    // What the connection settings of every file say: still the installer's.
    QStringList servers()
    {
        QStringList servers;
        for (auto it = m_disks.cbegin(); it != m_disks.cend(); ++it) {
            writeFile(path(it.key().second) + kClientSettingsFile, it.value());
            EncipheredSettings settings = EncipheredSettings::client(path(it.key().second));
            settings.load();
            servers << settings.value(kSettingServer);
        }
        return servers;
    }

private:
    using Key = std::pair<QChar, int>;
    static Key key(QChar machine, int folder) { return {machine, folder}; }

    QString path(int folder)
    {
        while (int(m_paths.size()) <= folder)
            add();
        return m_paths[folder];
    }

    void add()
    {
        const bool first = m_paths.empty();
        // The image in the first folder; a second installation as its installer left it (where
        // a read-only folder's disk could already be full, only the first is prepared).
        auto prepare = [&](const QString &path) {
            if (!first && !m_writable)
                return;
            writeSettings(path + u'/', first ? m_image : Image::None);
            if (first && m_image == Image::AfterAStart) {
                const Machine &p = kMachines.value(u'P');
                m_prepared = WorkstationIdIn(WorkstationPlace{p.id, p.name, path + u'/'});
            }
            m_installed.push_back(ReadFileBytes(path + u'/' + kClientSettingsFile));
        };
        if (m_writable) {
            m_writableDirs.push_back(std::make_unique<QTemporaryDir>());
            m_paths.push_back(m_writableDirs.back()->path() + u'/');
            prepare(m_writableDirs.back()->path());
        } else {
            m_fullDisks.push_back(std::make_unique<test::FullDisk>(0, prepare));
            m_paths.push_back(m_fullDisks.back()->path() + u'/');
        }
    }

    // The file in a machine's folder: as installed until the machine writes.
    QByteArray disk(QChar machine, int folder) const
    {
        const auto it = m_disks.constFind(key(machine, folder));
        return it != m_disks.cend() ? *it : m_installed.at(folder);
    }

    bool m_writable;
    Image m_image;
    QString m_prepared;
    std::vector<QByteArray> m_installed;
    std::vector<QString> m_paths;
    std::vector<std::unique_ptr<QTemporaryDir>> m_writableDirs;
    std::vector<std::unique_ptr<test::FullDisk>> m_fullDisks;
    QMap<Key, QByteArray> m_disks;
};

} // namespace

Q_DECLARE_METATYPE(Image)

class TestWorkstationId : public QObject {
    Q_OBJECT

private slots:
    // starts: one start after another, each a machine's letter with its folder's number (0 when
    // left out), or "X1<Y0" for "machine X's folder 1 becomes a copy of machine Y's folder 0".
    // same: one letter for each start; starts with one letter must find the same identity,
    // starts with different letters different ones. "p" is the prepared machine's identity and
    // "k" the one stored without a fingerprint; a start whose letter is neither differs from them.
    void identities_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<Image>("image");
        QTest::addColumn<QStringList>("starts");
        QTest::addColumn<QString>("same");

        for (const bool writable : {true, false}) {
            const char *disk = writable ? "writable" : "read-only";
            auto row = [&](const char *name, Image image, const QString &starts, const QString &same) {
                QTest::addRow("%s, %s", name, disk) << writable << image << starts.split(u' ') << same;
            };
            row("same machine, two starts", Image::None, "A A", "xx");
            row("clones of an image made before the first start", Image::None, "A B A B", "xyxy");
            row("clones of an image made after a start", Image::AfterAStart, "A B A B P", "xyxyp");
            row("a file without a fingerprint is kept", Image::WithoutFingerprint, "A A", "kk");
            row("two installations on one machine", Image::None, "A A1 A A1", "xyxy");
            row("machines without an identity, by name", Image::None, "E F E F", "xyxy");
            row("a renamed computer is a new workstation", Image::AfterAStart, "A R0<A0 R A", "xyx");
        }
        // Fingerprinted at the first start that can write: a copy taken after it is not kept.
        QTest::addRow("a file without a fingerprint, copied after a start")
            << true << Image::WithoutFingerprint << QStringList{"A", "B0<A0", "B", "A"} << QString("kxk");
        QTest::addRow("a folder copied to a second installation after a start")
            << true << Image::None << QStringList{"A", "A1<A0", "A1", "A1", "A"} << QString("xyyx");
    }

    void identities()
    {
        QFETCH(bool, writable);
        QFETCH(Image, image);
        QFETCH(QStringList, starts);
        QFETCH(QString, same);

        static const QRegularExpression step(QStringLiteral("^([A-Z])(\\d?)(?:<([A-Z])(\\d))?$"));
        QCOMPARE(starts.filter(QStringLiteral("<")).size() + same.size(), starts.size());
        std::vector<std::pair<QChar, QString>> found;
        {
            Folders folders(writable, image);
            for (const QString &start : starts) {
                const QRegularExpressionMatch m = step.match(start);
                QVERIFY2(m.hasMatch(), qPrintable(start));
                const QChar machine = m.captured(1).at(0);
                const int folder = m.captured(2).toInt();
                if (m.hasCaptured(3))
                    folders.copy(machine, folder, m.captured(3).at(0), m.captured(4).toInt());
                else
                    found.emplace_back(same.at(int(found.size())), folders.start(machine, folder));
                if (QTest::currentTestFailed())
                    return;
            }
            if (image == Image::AfterAStart)
                found.emplace_back(u'p', folders.prepared());
            if (image == Image::WithoutFingerprint)
                found.emplace_back(u'k', kStoredWithoutFingerprint);
            if (writable) {
                for (const QString &server : folders.servers())
                    QCOMPARE(server, QStringLiteral("10.0.0.1"));
            }
        }
        for (const auto &[label, id] : found)
            QVERIFY2(wellFormed(id), qPrintable(id));
        for (const auto &[label, id] : found) {
            for (const auto &[otherLabel, other] : found) {
                QVERIFY2((label == otherLabel) == (id == other),
                         qPrintable(QStringLiteral("%1: %2, %3: %4").arg(label).arg(id).arg(otherLabel).arg(other)));
            }
        }
    }

    void aDamagedIdentityIsMadeAfresh()
    {
        QTemporaryDir folder;
        const QString path = folder.path() + u'/';
        EncipheredSettings settings = EncipheredSettings::client(path);
        settings.setValue("Server", "10.0.0.1");
        settings.setValue("Workstation", "finance-laptop-");
        QVERIFY(settings.save());
        const WorkstationPlace place{kImageMachine, QStringLiteral("finance-laptop-0001"), path};
        const QString id = WorkstationIdIn(place);
        QVERIFY(wellFormed(id));
        QCOMPARE(WorkstationIdIn(place), id);
        QVERIFY(settings.load());
        QCOMPARE(settings.value("Workstation"), id);
        QCOMPARE(settings.value("Server"), QString("10.0.0.1"));
    }

    // A draft key is a document number and the identity; the draft line columns hold 40.
    void draftKeysFitTheirColumns()
    {
        QCOMPARE(DraftKey("RK202612310001"), "RK202612310001" + WorkstationId());
        QVERIFY(DraftKey("RK202612310001").size() <= 40);
    }
};

QTEST_GUILESS_MAIN(TestWorkstationId)
#include "tst_workstationid.moc"
