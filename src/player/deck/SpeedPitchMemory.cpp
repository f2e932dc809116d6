/*
 * Stores speed and pitch texts per song in three parallel lists, where one row number means the
 * same song in each. Texts are stored as given, apart from the decimal separator, and turned into
 * numbers only when a song is looked up.
 */
#include "player/deck/SpeedPitchMemory.h"

#include "app/RuntimeText.h"
#include "player/state/PlayerState.h"

#include <QLocale>

#include <limits>

namespace player {

int SpeedPitchRow(const QString& path)
{
    // The count leaves out the scratch row 0, hence <=: with a count of 2 the rows are 0 to 2.
    for (int row = 0; row <= SpeedPitchCount(); ++row) {
        if (SpeedPitchPaths.at(row) == path)
            return row;
    }
    return -1;
}

void MemoriseSpeedPitch(const QString& path, const QString& speedText, const QString& pitchText)
{
    QString speed = speedText;
    // With a decimal comma, "1,5" is stored as "1.5".
    speed.replace(QLocale().decimalPoint(), QStringLiteral("."));
    const int row = SpeedPitchRow(path);
    if (row >= 0) {
        SpeedPitchSpeeds[row] = speed;
        SpeedPitchPitches[row] = pitchText;
    } else {
        // All three lists must grow together, or later rows would pair a path with another song's
        // values.
        SpeedPitchPaths.append(path);
        SpeedPitchSpeeds.append(speed);
        SpeedPitchPitches.append(pitchText);
    }
}

std::optional<RememberedSpeedPitch> RememberSpeedPitch(const QString& path)
{
    // Without the count check, an empty path would match the scratch row of an empty memory.
    const int row = SpeedPitchCount() > 0 ? SpeedPitchRow(path) : -1;
    if (row < 0)
        return std::nullopt;
    RememberedSpeedPitch remembered;
    double speed = 0;
    if (app::ParseSettingsDouble(SpeedPitchSpeeds.value(row), speed))
        remembered.speed = speed;
    qint64 pitch = 0;
    // A pitch outside -32768 to 32767 stays unset instead of being cut to fit.
    if (app::ParseSettingsInt(SpeedPitchPitches.value(row), pitch) && pitch >= std::numeric_limits<qint16>::min() &&
        pitch <= std::numeric_limits<qint16>::max())
        remembered.pitch = static_cast<int>(pitch);
    return remembered;
}

void ForgetSpeedPitch()
{
    SpeedPitchPaths = QStringList{QString()};
    SpeedPitchSpeeds = QStringList{QString()};
    SpeedPitchPitches = QStringList{QString()};
}

QString SpeedText(double speed)
{
    return app::FormatFixed(speed, 1).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace player
