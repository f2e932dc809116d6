/*
 * Hands out one INI settings object, opened on first use and replaced when the program folder's
 * path changes, which ends references returned earlier.
 */
#include "app/Settings.h"

#include "app/AppFolder.h"

#include <memory>

namespace app {

QSettings& Settings()
{
    static std::unique_ptr<QSettings> settings;
    const QString path = ProgramFile(QStringLiteral("Korvane.ini"));
    if (!settings || settings->fileName() != path) {
        if (settings)
            settings->sync();
        settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
    return *settings;
}

} // namespace app
