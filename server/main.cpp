// lumorahub: the database machine's server program.
#include "databasewatch.h"
#include "db.h"
#include "messages.h"
#include "plaintextlabels.h"
#include "programfolder.h"
#include "quitonsignals.h"
#include "serverdatamodule.h"
#include "sessionlimits.h"
#include "singleinstance.h"
#include "tfrmserdata_set.h"
#include "tfrmservermain.h"
#include "translation.h"
#include "tsplashform.h"

#include <QApplication>

#include <cstdio>

using namespace lumora;

namespace {

// Every way out of main() stops our database server, and waits until it has gone.
class DataModuleGuard {
public:
    explicit DataModuleGuard(ServerDataModule &module) : m_module(module) {}
    ~DataModuleGuard() { m_module.DataModuleDestroy(); }

private:
    ServerDataModule &m_module;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installChineseTranslation(app);
    ShowLabelsAsPlainText(app);
    // The window may hide in the notification area; the program ends only through its close.
    app.setQuitOnLastWindowClosed(false);

    // One server per program folder: its database and session list are the folder's.
    const std::unique_ptr<SingleInstance> instance =
        SingleInstance::forFolder(QStringLiteral("lumorahub"), ProgramFolder());
    if (!instance->acquire()) {
        // Silent on screen; whoever started it from a terminal or a script learns why.
        const QString why = QStringLiteral("lumorahub: 此程序文件夹已有服务器程序在运行，本副本退出（") +
                            instance->refusal() + QStringLiteral("）");
        std::fprintf(stderr, "%s\n", why.toUtf8().constData());
        return 0;
    }
    // Every workstation's connection holds an open file.
    RaiseOpenFileLimit();

    TSplashForm splash;
    splash.show();
    splash.SetStatusText(QStringLiteral("准备启动..."));

    QuitOnSignals quitSignals;
    bool quitEarly = false;
    QObject::connect(&quitSignals, &QuitOnSignals::quitRequested, [&] {
        quitEarly = true;
        // Leaves the settings dialog's loop too (quit() acts only inside the main loop).
        QCoreApplication::exit(0);
    });

    ServerDataModule module(ProgramFolder());
    DataModuleGuard guard(module);
    QString error;
    const ServerDataModule::Outcome outcome =
        module.DataModuleCreate([&](const QString &text) { splash.SetStatusText(text); }, &error);
    if (quitEarly)
        return 0;
    if (outcome == ServerDataModule::Outcome::Failed) {
        splash.hide();
        Messages::databaseError(error);
        return 1;
    }
    if (outcome == ServerDataModule::Outcome::NoSettings) {
        splash.hide();
        TfrmSerData_Set settings(ProgramFolder());
        settings.exec();
        if (quitEarly || settings.endProgram() || !Db::isOpen())
            return 0;
    }

    TfrmServerMain window(ProgramFolder());
    QObject::connect(instance.get(), &SingleInstance::activationRequested, &window,
                     &TfrmServerMain::restoreFromTray);
    QObject::disconnect(&quitSignals, nullptr, nullptr, nullptr);
    // Our database server is started again when it dies while the program runs.
    DatabaseWatch watch(module.databaseServer());
    QObject::connect(&watch, &DatabaseWatch::restarted, &window,
                     [&window](qint64 ms) { window.NoteDatabaseState(DatabaseWatch::RestartedText(ms)); });
    QObject::connect(&watch, &DatabaseWatch::restartFailed, &window, [&window](const QString &error) {
        window.NoteDatabaseState(DatabaseWatch::RestartFailedText(error));
    });
    QObject::connect(&quitSignals, &QuitOnSignals::quitRequested, &window, [&window, &watch] {
        watch.stop();
        window.EndOnSignal();
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &watch, &DatabaseWatch::stop);
    watch.start();
    splash.close();
    window.show();
    window.FormShow();
    // A restore whose program ended between its swap and its message took effect unannounced.
    if (!window.isEnding() && module.restoreLeftovers().tookEffect)
        window.Announce(module.restoreLeftovers().message());
    // An end asked for while a box was open left that box's loop, not this one.
    if (window.isEnding())
        return 0;
    return app.exec();
}
