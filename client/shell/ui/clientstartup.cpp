#include "clientstartup.h"

#include "commandicons.h"
#include "endprogram.h"
#include "plaintextlabels.h"
#include "producttexts.h"
#include "quitonsignals.h"
#include "session.h"
#include "singleinstance.h"
#include "tdm.h"
#include "tfrmlogin.h"
#include "tfrmlogin_net_set.h"
#include "tfrmmain.h"
#include "translation.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>

namespace lumora {

namespace {
void bringToFront(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}
} // namespace

int RunClient(QApplication &app)
{
    installChineseTranslation(app);
    ShowLabelsAsPlainText(app);
    CommandIcons::UseInstalledTheme();
    // The program file's name, before the title is set, names the running copy.
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    SingleInstance instance(name);
    if (!instance.acquire()) {
        EndProgram(0);
        return 0;
    }
    SetEndProgramInstance(&instance);
    // The instance dies with this function; an ending replaced by a test comes back here.
    const auto forgetInstance = qScopeGuard([] { SetEndProgramInstance(nullptr); });
    // The main window once it exists (the signals below may come during the connect phase).
    QPointer<TfrmMain> mainWindow;
    QObject::connect(&instance, &SingleInstance::activationRequested, [&mainWindow] {
        QWidget *modal = QApplication::activeModalWidget();
        bringToFront(modal ? modal : mainWindow.data());
    });
    app.setApplicationName(ApplicationTitle());

    // A logout of the desktop or a kill still logs out and tells the server.
    QuitOnSignals quitSignals;
    QObject::connect(&quitSignals, &QuitOnSignals::quitRequested, [&mainWindow] {
        if (mainWindow)
            mainWindow->EndWithoutQuestion();
        else
            EndProgram(0);
    });

    TDM dm;
    // The data module shows the connection settings dialog; it does not know the dialog, which
    // itself works through the data module.
    dm.setSettingsDialogRunner([] {
        Tfrmlogin_net_set dialog;
        dialog.exec();
    });
    if (!dm.DataModuleCreate())
        EndProgram(1);

    TfrmMain main;
    mainWindow = &main;
    {
        Tfrmlogin login;
        login.exec();
    }
    if (!Session::instance().LoggedIn)
        EndProgram(0);
    main.showMaximized();
    const int exitCode = app.exec();
    EndProgram(exitCode);
    return exitCode;
}

} // namespace lumora
