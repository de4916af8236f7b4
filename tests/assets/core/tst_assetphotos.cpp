// The photos of an asset against the database: pictures stored as their files' bytes with the
// type their names give, the description changed alone, and the files refused before any write.
#include "assetphotos.h"
#include "db.h"
#include "filecontent.h"
#include "photofiles.h"
#include "testdatabase.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;

namespace {

// Counts every row in zctp, so the checks for 0 and 1 hold only because init empties the table
// before each slot.
int photoRows()
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM zctp")).toInt();
}

// A helper that returns a value cannot use QVERIFY, so a file that fails to read aborts the run
// with the refusal's text, or with the path when there is no refusal.
PhotoFile readOrFail(const QString &path)
{
    const PhotoFileRead read = AssetPhotos::ReadFile(path);
    if (!read.file)
        qFatal("not read: %s", qPrintable(read.refusal ? read.refusal->text : path));
    return *read.file;
}

} // namespace

// Picture files for all slots are written into one temporary folder that lives as long as the
// object; a file written again under the same name replaces the earlier one.
class TestAssetPhotos : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    QTemporaryDir m_folder;

    // The MD5 of the stored picture as the mariadb client computes it; empty on failure.
    QByteArray clientMd5(qint64 id) const
    {
        // The mariadb client computes the hash on the server side; --batch with
        // --skip-column-names prints only the bare hex value, and trimmed drops its newline.
        QProcess client;
        client.start(QStringLiteral("mariadb"),
                     test::TestDatabase::clientArguments()
                         << "--batch"
                         << "--skip-column-names" << m_database.name() << "-e"
                         << QStringLiteral("SELECT MD5(photo) FROM zctp WHERE id = %1").arg(id));
        // After 30 s, or on a failing exit, the result is empty, so the comparison fails rather
        // than the test hanging.
        if (!client.waitForFinished(30000) || client.exitCode() != 0)
            return {};
        return client.readAllStandardOutput().trimmed();
    }

    static QByteArray md5sum(const QString &path)
    {
        QProcess tool;
        // md5sum prints the hash, then spaces, then the path; the first space-separated token is
        // the hash.
        tool.start(QStringLiteral("md5sum"), {path});
        if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
            return {};
        return tool.readAllStandardOutput().split(' ').value(0);
    }

private slots:
    void initTestCase()
    {
        // The folder is checked before the database is made, because the data functions write into
        // it.
        QVERIFY(m_folder.isValid());
        LUMORA_CREATE_TEST_DATABASE(m_database);
    }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void storedAsTheFile_data()
    {
        QTest::addColumn<QString>("name");
        // The format is the encoder WritePicture uses; the type is what the name should give: the
        // extension in lower case, with .jpeg also giving jpg.
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("type");
        QTest::newRow("jpeg") << "front.jpg" << QByteArray("JPG") << "jpg";
        QTest::newRow("bitmap") << "side.bmp" << QByteArray("BMP") << "bmp";
        QTest::newRow("upper-case PHOTO.JPG") << "PHOTO.JPG" << QByteArray("JPG") << "jpg";
        QTest::newRow(".jpeg") << "back.JPEG" << QByteArray("JPG") << "jpg";
        QTest::newRow("upper-case .BMP") << "TOP.BMP" << QByteArray("BMP") << "bmp";
    }
    // The stored picture is the file's bytes, unchanged, with the type its name gives; the MD5
    // the mariadb client computes over the stored column equals md5sum's over the file.
    void storedAsTheFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(QString, type);
        const QString path = test::WritePicture(m_folder.path(), name, format.constData());
        QVERIFY(!path.isEmpty());
        const QByteArray bytes = test::ReadFileBytes(path);

        const PhotoFile file = readOrFail(path);
        QCOMPARE(file.type, type);
        AssetPhotos photos;
        const qint64 id = photos.insert(QStringLiteral("ZC0001"), QStringLiteral("正面"), file);
        const std::optional<StoredPhoto> stored = photos.photo(id);
        QVERIFY(stored);
        QCOMPARE(stored->photo_type, type);
        // The bytes read back must equal the file byte for byte, so nothing may be re-encoded on
        // the way in.
        QVERIFY(stored->photo == bytes);
        QCOMPARE(photos.list(QStringLiteral("ZC0001")).value(0).tpmc, QStringLiteral("正面"));

        // The skip comes after the checks against the database, so those still run on a machine
        // without these tools.
        if (QStandardPaths::findExecutable(QStringLiteral("mariadb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("md5sum")).isEmpty())
            QSKIP("the mariadb client or md5sum is missing (scripts/packages.sh installs them)");
        const QByteArray fromFile = md5sum(path);
        // md5sum is first checked against Qt's own MD5 of the bytes, so a wrong tool cannot make
        // the client comparison pass.
        QCOMPARE(fromFile, QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
        QCOMPARE(clientMd5(id), fromFile);
    }

    // Changing the description alone keeps the stored picture and its type; a new file replaces both.
    void replace()
    {
        AssetPhotos photos;
        const QString jpeg = test::WritePicture(m_folder.path(), QStringLiteral("keep.jpg"), "JPG");
        const QByteArray jpegBytes = test::ReadFileBytes(jpeg);
        const qint64 id = photos.insert(QStringLiteral("ZC0001"), QStringLiteral("正面"), readOrFail(jpeg));

        // Passing nullopt as the file changes only the description.
        photos.replace(id, QStringLiteral("正面（新）"), std::nullopt);
        QCOMPARE(photos.list(QStringLiteral("ZC0001")).value(0).tpmc, QStringLiteral("正面（新）"));
        QVERIFY(photos.photo(id)->photo == jpegBytes);
        QCOMPARE(photos.photo(id)->photo_type, QStringLiteral("jpg"));

        const QString bitmap = test::WritePicture(m_folder.path(), QStringLiteral("new.bmp"), "BMP");
        photos.replace(id, QStringLiteral("侧面"), readOrFail(bitmap));
        QVERIFY(photos.photo(id)->photo == test::ReadFileBytes(bitmap));
        QCOMPARE(photos.photo(id)->photo_type, QStringLiteral("bmp"));
        // Both replacements update the same row; no second row is added.
        QCOMPARE(photoRows(), 1);
    }

    void refusedFilesWriteNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        const QDir folder(m_folder.path());
        // The content is PNG while the name says jpg; the content must match the type the name
        // gives.
        const QString png = test::WritePicture(folder, QStringLiteral("png.jpg"), "PNG");
        QTest::newRow("PNG named .jpg") << png << AssetPhotos::NotOfTypeMessage("png.jpg", "jpg").text;
        const QString bitmap = test::WritePicture(folder, QStringLiteral("bitmap.jpg"), "BMP");
        QTest::newRow("bitmap named .jpg")
            << bitmap << AssetPhotos::NotOfTypeMessage("bitmap.jpg", "jpg").text;
        const QString jpeg = test::WritePicture(folder, QStringLiteral("jpeg.bmp"), "JPG");
        QTest::newRow("JPEG named .bmp") << jpeg << AssetPhotos::NotOfTypeMessage("jpeg.bmp", "bmp").text;
        const QString empty = folder.filePath(QStringLiteral("empty.jpg"));
        // A file of zero bytes is refused with the same message as the wrong kind of picture.
        QVERIFY(test::WriteFileBytes(empty, {}));
        QTest::newRow("empty .jpg") << empty << AssetPhotos::NotOfTypeMessage("empty.jpg", "jpg").text;
        // One byte more than kMaxPhotoBytes; largestPictureIsStored shows that exactly the limit
        // is accepted.
        const QString large =
            test::WriteJpegLikeFile(folder, QStringLiteral("large.jpg"), AssetPhotos::kMaxPhotoBytes + 1);
        QTest::newRow("one byte over the limit")
            << large << AssetPhotos::TooLargeMessage("large.jpg", AssetPhotos::kMaxPhotoBytes + 1).text;
        // Cut in half: it would decode with its lower half grey.
        const QByteArray whole = test::JpegBytes(test::TestPicture(640, 480));
        const QString half = folder.filePath(QStringLiteral("half.jpg"));
        QVERIFY(test::WriteFileBytes(half, whole.left(whole.size() / 2)));
        QTest::newRow("JPEG cut in half") << half << AssetPhotos::IncompleteMessage("half.jpg").text;
        const QString headerOnly = folder.filePath(QStringLiteral("header.jpg"));
        // FF DA starts the scan; its two marker bytes and two length bytes are kept, so the
        // headers are complete but no picture data follows, and this is expected to be refused as
        // not a jpg rather than as incomplete.
        QVERIFY(test::WriteFileBytes(headerOnly, whole.left(whole.indexOf("\xFF\xDA") + 4)));
        QTest::newRow("JPEG cut in its headers")
            << headerOnly << AssetPhotos::NotOfTypeMessage("header.jpg", "jpg").text;
        // Headers claiming 60000 × 60000 pixels over a small picture's data.
        QByteArray claimed = whole;
        // FF C0 is the baseline frame header: after the marker come a two-byte length and a
        // precision byte, so height sits at offsets 5 and 6 and width at 7 and 8, both big-endian.
        const qsizetype frame = claimed.indexOf("\xFF\xC0");
        // indexOf returns -1 when the marker is missing, which would make the writes below go out
        // of bounds.
        QVERIFY(frame > 0);
        for (int at : {5, 7}) {
            // 60000 splits into a high byte of 234 and a low byte of 96, since 234 × 256 + 96 =
            // 60000.
            claimed[frame + at] = char(60000 >> 8);
            claimed[frame + at + 1] = char(60000 & 0xFF);
        }
        const QString huge = folder.filePath(QStringLiteral("huge.jpg"));
        QVERIFY(test::WriteFileBytes(huge, claimed));
        QTest::newRow("more pixels than the limit")
            << huge << AssetPhotos::TooManyPixelsMessage("huge.jpg", QSize(60000, 60000)).text;
        const QByteArray bitmapBytes =
            test::ReadFileBytes(test::WritePicture(folder, QStringLiteral("cut.bmp"), "BMP"));
        // The same name as the bitmap just written, so the shortened bytes replace the whole file.
        const QString cutBitmap = folder.filePath(QStringLiteral("cut.bmp"));
        // Dropping the last 100 bytes leaves the header intact but the pixel data short.
        QVERIFY(test::WriteFileBytes(cutBitmap, bitmapBytes.left(bitmapBytes.size() - 100)));
        QTest::newRow("bitmap cut short") << cutBitmap << AssetPhotos::IncompleteMessage("cut.bmp").text;
    }
    // Refused when read, and refused again by the writes themselves whoever hands them the bytes.
    void refusedFilesWriteNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        const PhotoFileRead read = AssetPhotos::ReadFile(path);
        QVERIFY(!read.file);
        QVERIFY(read.refusal);
        QCOMPARE(read.refusal->text, message);

        AssetPhotos photos;
        const QString name = QFileInfo(path).fileName();
        // The PhotoFile is built by hand, without going through ReadFile, so insert and replace
        // must make the same checks on their own.
        const PhotoFile file{name, test::ReadFileBytes(path), AssetPhotos::TypeOfFile(name)};
        try {
            photos.insert(QStringLiteral("ZC0001"), QStringLiteral("正面"), file);
            // Reached only if insert accepted the file without throwing.
            QFAIL("inserted");
        } catch (const CheckFailed &refused) {
            QCOMPARE(refused.message().text, message);
        }
        // The refused insert left no row behind.
        QCOMPARE(photoRows(), 0);

        const QString jpeg = test::WritePicture(m_folder.path(), QStringLiteral("stored.jpg"), "JPG");
        const qint64 id = photos.insert(QStringLiteral("ZC0001"), QStringLiteral("正面"), readOrFail(jpeg));
        // A refused replace must keep both the row's description and its picture as they were.
        QVERIFY_THROWS_EXCEPTION(CheckFailed, photos.replace(id, QStringLiteral("换了"), file));
        QCOMPARE(photos.list(QStringLiteral("ZC0001")).value(0).tpmc, QStringLiteral("正面"));
        QVERIFY(photos.photo(id)->photo == test::ReadFileBytes(jpeg));
    }

    // A picture too large for one decode at its own size (here Qt's allocation limit is lowered
    // to 20 MB; a 108-megapixel photo meets the usual 256 MB) is decoded scaled down and stored
    // as it is.
    void largePictureIsDecodedScaledAndStored()
    {
        // The limit is global to QImageReader, so it is restored right after ReadFile, before any
        // check can return from the slot and leave it lowered for later tests.
        const int limit = QImageReader::allocationLimit();
        // The limit is in megabytes. At 4 bytes a pixel, 4800 × 3600 needs about 66 MB, while 2048
        // × 1536 (the same 4:3 shape) needs about 12.6 MB, under the 20 MB allowed.
        QImageReader::setAllocationLimit(20);
        const QString path =
            test::WritePicture(m_folder.path(), QStringLiteral("large.jpg"), "JPG", test::TestPicture(4800, 3600));
        const PhotoFileRead read = AssetPhotos::ReadFile(path);
        QImageReader::setAllocationLimit(limit);
        QVERIFY2(!read.refusal, read.refusal ? qPrintable(read.refusal->text) : "");
        QVERIFY(read.file);
        QCOMPARE(read.shown.size(), QSize(2048, 1536));
        const qint64 id = AssetPhotos().insert(QStringLiteral("ZC0001"), QStringLiteral("大图"), *read.file);
        // What is stored is the file's original bytes, not the scaled-down picture that was shown.
        QVERIFY(AssetPhotos().photo(id)->photo == test::ReadFileBytes(path));
    }

    // The file is opened by the path chosen, blanks and all.
    void pathIsUsedAsChosen()
    {
        // The leading and trailing blanks must survive both in the path that is opened and in the
        // stored fileName.
        for (const QString &name : {QStringLiteral("trailing.jpg "), QStringLiteral(" leading.jpg")}) {
            const QString path = test::WritePicture(m_folder.path(), name, "JPG");
            QVERIFY(!path.isEmpty());
            const PhotoFileRead read = AssetPhotos::ReadFile(path);
            QVERIFY2(read.file && !read.refusal, qPrintable(name));
            QCOMPARE(read.file->fileName, name);
            QVERIFY(read.file->bytes == test::ReadFileBytes(path));
        }
    }

    // A picture of exactly the limit goes through the server's packet and back unchanged.
    void largestPictureIsStored()
    {
        // A JPEG padded to exactly kMaxPhotoBytes, one byte under the size refused in
        // refusedFilesWriteNothing.
        const QString path = test::WritePaddedJpeg(m_folder.path(), QStringLiteral("limit.jpg"),
                                                   AssetPhotos::kMaxPhotoBytes);
        AssetPhotos photos;
        const qint64 id = photos.insert(QStringLiteral("ZC0001"), QStringLiteral("最大"), readOrFail(path));
        QVERIFY(photos.photo(id)->photo == test::ReadFileBytes(path));
    }

    // Files of other kinds load nothing and say nothing.
    void otherFilesLoadNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("png") << "picture.png";
        // The name has no dot, so jpg does not count as an extension here.
        QTest::newRow("no extension") << "picturejpg";
    }
    void otherFilesLoadNothing()
    {
        QFETCH(QString, name);
        const QString path = test::WritePicture(m_folder.path(), name, "PNG");
        const PhotoFileRead read = AssetPhotos::ReadFile(path);
        // Other kinds of files give neither a file nor a refusal; they are passed over without a
        // message.
        QVERIFY(!read.file);
        QVERIFY(!read.refusal);
    }

    // The list of one asset in the order added; a row another workstation removed is a failure,
    // never a silent success.
    void listAndRemove()
    {
        AssetPhotos photos;
        const PhotoFile file =
            readOrFail(test::WritePicture(m_folder.path(), QStringLiteral("a.jpg"), "JPG"));
        const qint64 first = photos.insert(QStringLiteral("ZC0001"), QStringLiteral("一"), file);
        const qint64 second = photos.insert(QStringLiteral("ZC0001"), QStringLiteral("二"), file);
        // An asset with a different number, so the list and count for ZC0001 can be shown to leave
        // its photo out.
        photos.insert(QStringLiteral("ZC0002"), QStringLiteral("别的"), file);
        const QList<AssetPhotoRow> rows = photos.list(QStringLiteral("ZC0001"));
        QCOMPARE(rows.size(), 2);
        // Rows come back in the order they were inserted.
        QCOMPARE(rows.at(0).id, first);
        QCOMPARE(rows.at(1).tpmc, QStringLiteral("二"));
        QCOMPARE(photos.count(QStringLiteral("ZC0001")), 2);

        photos.remove(first);
        QCOMPARE(photos.count(QStringLiteral("ZC0001")), 1);
        QVERIFY(!photos.photo(first));
        // Removing a row that is already gone throws DbError instead of doing nothing.
        QVERIFY_THROWS_EXCEPTION(DbError, photos.remove(first));
        QVERIFY_THROWS_EXCEPTION(DbError, photos.replace(first, QStringLiteral("没了"), std::nullopt));

        // Only ZC0001's remaining photo goes; ZC0002's photo still counts 1.
        photos.removeAllOf(QStringLiteral("ZC0001"));
        QVERIFY(!photos.photo(second));
        QCOMPARE(photos.count(QStringLiteral("ZC0002")), 1);
    }
};

QTEST_MAIN(TestAssetPhotos)
#include "tst_assetphotos.moc"
