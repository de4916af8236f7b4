// lumorahub: the database machine's server program.
#include "translation.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    lumora::installChineseTranslation(app);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("lumorahub"));
    window.resize(800, 500);
    window.show();
    return app.exec();
}
