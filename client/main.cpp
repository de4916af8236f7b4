// lumoradesk: the asset office's desktop client.
#include "clientstartup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return lumora::RunClient(app);
}
