// Korvane's entry point: builds the program's services in dependency order and opens the player.
#include "app/AppFolder.h"
#include "app/ProgramWiring.h"
#include "app/SharedState.h"
#include "player/frmPlayerMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    const QStringList arguments = QApplication::arguments();
    app::CommandLine = arguments.size() > 1 ? arguments.at(1) : QString();
    app::SeedBundledAssets();
    app::WireProgram();

    // The player window shows itself once its start-up has loaded the settings.
    player::frmPlayerMain window;
    window.Form_Load();
    return application.exec();
}
