// The report template fuzz target's inputs replayed on every build: the delivered templates and
// the crafted files of its corpus (a header taller than its page, a page smaller than its fixed
// bands, thousands of bands, deep nesting, huge numbers) are read and laid out or refused, never
// a crash or a hang.
#include "reporttemplatefuzz.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

using namespace lumora;

class TestReportTemplateCorpus : public QObject {
    Q_OBJECT

private slots:
    void everyInputIsReadOrRefused_data()
    {
        QTest::addColumn<QString>("path");
        const QString source = qEnvironmentVariable("LUMORA_SOURCE_DIR");
        for (const QString &folder : {source + QStringLiteral("/fuzz/report_template/corpus"),
                                      source + QStringLiteral("/report")}) {
            const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
            for (const QFileInfo &file : files)
                QTest::newRow(qPrintable(file.fileName())) << file.filePath();
        }
    }
    void everyInputIsReadOrRefused()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QElapsedTimer timer;
        timer.start();
        fuzz::ReadAndLayOutReportTemplate(file.readAll());
        QVERIFY2(timer.elapsed() < 20000, "took longer than twenty seconds");
    }

};

QTEST_MAIN(TestReportTemplateCorpus)
#include "tst_reporttemplatecorpus.moc"
