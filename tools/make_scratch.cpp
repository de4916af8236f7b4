// Writes the scratch database file with every table; run by the build.
#include "scratchdb.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: lumora_make_scratch <file>\n";
        return 2;
    }
    QString error;
    if (!lumora::CreateScratchFile(QString::fromLocal8Bit(argv[1]), &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    return 0;
}
