// Korvane's entry point: builds the program's services in dependency order and opens the player.
#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "app/WebEngineStart.h"
#include "player/window/frmPlayerMain.h"
#include "wiring/ProgramWiring.h"
#include "wiring/StartRecovery.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

int main(int argc, char* argv[])
{
    app::PrepareWebEngine();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    const QStringList arguments = QApplication::arguments();
    app::CommandLine = arguments.size() > 1 ? arguments.at(1) : QString();
    app::SeedBundledAssets();
    // Before anything reads a song: a tag write that a crash cut off is undone first.
    const QString recovered = app::RecoverAbandonedRuns();
    app::WireProgram();
    // Qt's own file dialog keeps its history in a user settings file: it goes to the program folder like
    // every other file Korvane writes, not to ~/.config.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, app::AppFolder());

    // The player window shows itself once its start-up has loaded the settings.
    player::frmPlayerMain window;
    window.Form_Load();
    if (!recovered.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, recovered] {
            QMessageBox::information(&window, QGuiApplication::applicationDisplayName(), recovered);
        });
    }
    return application.exec();
}
