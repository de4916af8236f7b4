// lumoradesk: the asset office's desktop client.
#include "translation.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    lumora::installChineseTranslation(app);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("lumoradesk"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
