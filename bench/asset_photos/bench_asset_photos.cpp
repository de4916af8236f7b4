// bench_asset_photos: the photo window opened on an asset with many large pictures: its time,
// the bytes the server sent and the statements it ran, against the mariadb client reading one
// picture and against reading every picture of the asset at once.
//
//   bench_asset_photos --port <p> [--database lumora_bench_photos] [--photos 20] [--megabytes 5]
//                      [--runs 3] [--seed]
// The database must hold the schema and the delivered rows; --seed first replaces the photos.
#include "assetphotos.h"
#include "benchdatabase.h"
#include "db.h"
#include "messages.h"
#include "photopreview.h"
#include "tfrmzcgl_add_picture.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextStream>

#include <vector>

using namespace lumora;

namespace {

// Shared stdout; fail writes its text here before it exits.
QTextStream out(stdout);
// Every seeded picture belongs to this one asset, and every read below filters on it.
const QString kAsset = QStringLiteral("ZCPHOTO");

// Prints the text and ends the process with code 1, wherever it is called from.
[[noreturn]] void fail(const QString &text)
{
    out << text << Qt::endl;
    std::exit(1);
}

// A photograph-sized JPEG (3000 x 2000, noisy so it compresses like a photo) padded after its end
// marker to the size asked: every picture decodes as a camera's would.
QByteArray PhotoBytes(int megabytes)
{
    QImage image(3000, 2000, QImage::Format_RGB32);
    // The fixed seed draws the same noise on every run, so the JPEG size for a given quality is
    // repeatable.
    QRandomGenerator random(20261215);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 12 + int(random.bounded(40))) % 256, (y / 8 + int(random.bounded(40))) % 256,
                           int(random.bounded(256)) / 2 + 64);
    }
    // Computed in qint64, because megabytes * 1024 * 1024 overflows an int from 2048 MB upward.
    const qint64 size = qint64(megabytes) * 1024 * 1024;
    QByteArray bytes;
    // Quality steps down from 90 to 20 and stops at the first encoding that fits. If none fits,
    // the quality-20 bytes are kept as they are and come out larger than asked.
    for (int quality = 90; quality > 10; quality -= 10) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", quality);
        if (bytes.size() <= size)
            break;
    }
    // Zeros fill the gap up to the exact size: a 3 MB JPEG asked to be 5 MB gets 2 MB of zeros
    // after its end marker.
    if (bytes.size() < size)
        bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

void seed(int photos, int megabytes)
{
    // The image is encoded once, and the same bytes go into every row.
    const QByteArray bytes = PhotoBytes(megabytes);
    // The old photos are deleted and the new ones inserted in one transaction, named 图片1..图片N.
    const TransactionResult result = RunInTransaction([&] {
        Execute(QStringLiteral("DELETE FROM zctp"));
        for (int n = 1; n <= photos; ++n)
            Execute(
                QStringLiteral("INSERT INTO zctp (zcbh, tpmc, photo, photo_type) VALUES (?, ?, ?, 'jpg')"),
                {kAsset, QStringLiteral("图片%1").arg(n), bytes});
    });
    if (!result.ok())
        fail(QStringLiteral("seeding failed: ") + result.message.text);
}

// Two session status values of this connection, read before and after a step so the difference is
// what that step cost.
struct Counters {
    qint64 bytesSent = 0;
    qint64 questions = 0;
};

// The query asks for only the two names, so any row that is not BYTES_SENT is QUESTIONS.
Counters ReadCounters()
{
    SqlQuery query(
        QStringLiteral("SELECT VARIABLE_NAME, VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                       "WHERE VARIABLE_NAME IN ('BYTES_SENT', 'QUESTIONS')"));
    query.exec();
    Counters counters;
    while (query.next()) {
        if (query.text(0).compare(QLatin1String("BYTES_SENT"), Qt::CaseInsensitive) == 0)
            counters.bytesSent = query.value(1).toLongLong();
        else
            counters.questions = query.value(1).toLongLong();
    }
    return counters;
}

// What reading the counters costs on its own.
Counters CountersOverhead()
{
    // Two reads in a row: their difference is the bytes and statements that one ReadCounters call
    // adds by itself, and that is subtracted from every measured difference.
    const Counters first = ReadCounters();
    const Counters second = ReadCounters();
    return {second.bytesSent - first.bytesSent, second.questions - first.questions};
}

double ClientMs(const QCommandLineParser &parser, const QString &sql)
{
    QProcess client;
    // The client's output goes to the null device, so neither the terminal nor a file adds to the
    // time.
    client.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    // The time includes starting the process; the SELECT 1 run measures that part alone.
    timer.start();
    client.start(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("--host=127.0.0.1"),
                  QStringLiteral("--port=") + parser.value("port"), QStringLiteral("--user=root"),
                  QStringLiteral("--batch"), QStringLiteral("--skip-column-names"), parser.value("database"),
                  QStringLiteral("-e"), sql});
    // Waits up to two minutes. A timeout or a failing exit code stops the benchmark with the
    // client's stderr.
    if (!client.waitForFinished(120000) || client.exitCode() != 0)
        fail(QStringLiteral("the mariadb client failed: ") +
             QString::fromUtf8(client.readAllStandardError()));
    return bench::MsSince(timer);
}

QString Mb(qint64 bytes)
{
    // 5,242,880 bytes gives "5.00 MB".
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 2) + QStringLiteral(" MB");
}

} // namespace

int main(int argc, char **argv)
{
    // A QApplication rather than a QCoreApplication, because the photo window is shown.
    QApplication app(argc, argv);
    QCommandLineParser parser;
    bench::AddDatabaseOptions(parser);
    parser.addOptions({{"photos", "pictures of the asset", "n", "20"},
                       {"megabytes", "size of each picture", "n", "5"},
                       {"seed", "replace the photos first"}});
    parser.process(app);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    const int photos = parser.value("photos").toInt();
    const int megabytes = parser.value("megabytes").toInt();
    const int runs = std::max(1, parser.value("runs").toInt());
    if (parser.isSet("seed"))
        seed(photos, megabytes);
    MessagesRecorder messages; // a failure is reported below, never waited on

    const QList<AssetPhotoRow> rows = AssetPhotos().list(kAsset);
    // Without seeded photos there is nothing to measure.
    if (rows.isEmpty())
        fail(QStringLiteral("the asset has no photos; run with --seed"));
    // The stored size of the first picture, which is the unit for the bytes-per-blob figure.
    const qint64 blob =
        QueryValue(QStringLiteral("SELECT LENGTH(photo) FROM zctp WHERE id = ?"), {rows.first().id})
            .toLongLong();
    out << rows.size() << " pictures of " << Mb(blob) << " each" << Qt::endl;

    // Measured once and applied to every run.
    const Counters overhead = CountersOverhead();
    std::vector<double> windowMs, clientBlobMs, clientStartMs, everyBlobMs;
    Counters window{};
    qint64 everyBlobBytes = 0;
    int picturesRead = 0;
    for (int run = 0; run < runs; ++run) {
        const Counters before = ReadCounters();
        QElapsedTimer timer;
        timer.start();
        {
            Tfrmzcgl_add_picture photosWindow(kAsset, true);
            photosWindow.show();
            // One pass of the event loop, so the work the window queues on showing is done before
            // the timer is read.
            QCoreApplication::processEvents();
            windowMs.push_back(bench::MsSince(timer));
            picturesRead = photosWindow.picturesRead();
            if (!photosWindow.Image1->hasPicture())
                fail(QStringLiteral("the window shows no picture"));
        }
        const Counters after = ReadCounters();
        window = {after.bytesSent - before.bytesSent - overhead.bytesSent,
                  after.questions - before.questions - overhead.questions};

        clientBlobMs.push_back(
            ClientMs(parser, QStringLiteral("SELECT photo FROM zctp WHERE id = %1").arg(rows.first().id)));
        clientStartMs.push_back(ClientMs(parser, QStringLiteral("SELECT 1")));

        const Counters beforeAll = ReadCounters();
        timer.restart();
        SqlQuery all(QStringLiteral("SELECT * FROM zctp WHERE zcbh = ?"));
        all.bind(kAsset).exec();
        while (all.next())
            (void)all.value(QStringLiteral("photo")).toByteArray().size();
        everyBlobMs.push_back(bench::MsSince(timer));
        everyBlobBytes = ReadCounters().bytesSent - beforeAll.bytesSent - overhead.bytesSent;
    }
    if (!messages.isEmpty())
        fail(QStringLiteral("the window said: ") + messages.texts().join(QStringLiteral(" / ")));

    const double windowMedian = bench::Median(windowMs);
    const double clientMedian = bench::Median(clientBlobMs);
    out << "photo window open:        " << windowMedian << " ms, " << Mb(window.bytesSent)
        << " sent by the server, " << window.questions << " statements, " << picturesRead << " picture read"
        << Qt::endl;
    out << "mariadb client, one blob: " << clientMedian << " ms (start-up alone "
        << bench::Median(clientStartMs) << " ms)" << Qt::endl;
    out << "every blob of the asset:  " << bench::Median(everyBlobMs) << " ms, " << Mb(everyBlobBytes)
        << Qt::endl;
    // Each round pairs the window's time with the client's time for one blob.
    out << "window / client one blob: " << bench::RatioRounds(windowMs, clientBlobMs) << Qt::endl;
    // A value near 1 means the window received about one picture's worth of bytes; for 20 pictures
    // read at once it would be near 20.
    out << "bytes / one blob: " << double(window.bytesSent) / double(blob) << Qt::endl;
    return 0;
}
