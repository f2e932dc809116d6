#pragma once
// The texts of the now-playing line and of the full-screen lyrics' song line, from a song's columns.
// GUI thread; no widgets.

#include <QString>

namespace player {

// "Now playing >>  " (or "Next Song >>  " for the song after it) and the title, then " / " and the album
// and the artist where each has more than one character, then the chain's skip note in brackets.
QString NowPlayingLine(bool nextSong, const QString& title, const QString& album, const QString& artist,
                       const QString& skippedNote);

// The title, then " - " and the album and the artist where each is not empty.
QString SongInfoLine(const QString& title, const QString& album, const QString& artist);

} // namespace player
