/*
 * Joins a song's columns into one display line, leaving out parts too short to show; the two
 * functions differ in what counts as too short.
 */
#include "player/panels/NowPlayingText.h"

namespace player {

QString NowPlayingLine(bool nextSong, const QString& title, const QString& album, const QString& artist,
                       const QString& skippedNote)
{
    QString line = (nextSong ? QStringLiteral("Next Song >>  ") : QStringLiteral("Now playing >>  ")) + title;
    for (const QString& part : {album, artist}) {
        // A lone blank is dropped too: title "A", album " ", artist "B" end in "A / B".
        if (part.size() > 1)
            line += QStringLiteral(" / ") + part;
    }
    if (!skippedNote.isEmpty())
        line += QStringLiteral("   (") + skippedNote + QLatin1Char(')');
    return line;
}

QString SongInfoLine(const QString& title, const QString& album, const QString& artist)
{
    QString info = title;
    for (const QString& part : {album, artist}) {
        // Only empty parts are dropped here; a single character stays.
        if (!part.isEmpty())
            info += QStringLiteral(" - ") + part;
    }
    return info;
}

} // namespace player
