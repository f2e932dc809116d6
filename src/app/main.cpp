// Korvane's entry point: builds the program's services in dependency order and opens the player.
#include "app/AppFolder.h"
#include "app/SharedState.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    const QStringList arguments = QApplication::arguments();
    app::CommandLine = arguments.size() > 1 ? arguments.at(1) : QString();
    app::SeedBundledAssets();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Korvane"));
    window.resize(1024, 768);
    window.show();
    return application.exec();
}
