#pragma once
// The names of the extract window: the CD database name of a ripped track from the name parts, the
// sample name the parts give, and the genre list entry a genre text selects. Pure; any thread.

#include <QString>
#include <QStringList>

#include <array>

namespace cdwin {

using NameParts = std::array<int, 5>; // number, title, album, artist, trailing number; 1 on

// The name built from B (the file-name box: "07 Intro"), the album and the artist boxes. `entry` is what
// the table entry held before: parts add to it when part 0 is off.
QString CddbFileName(const QString& entry, const QString& B, const QString& album, const QString& artist,
                     const NameParts& parts);

// The track number B starts with (its first two characters), 0 when they are not digits.
int LeadingTrackNumber(const QString& B);

// The sample of the parts that are on: "01 Track-Album-Artist 01" with all five.
QString FileNameSample(const NameParts& parts);

// The first list entry whose name occurs in text, ignoring case; -1 when none does.
int GetListNumber(const QStringList& names, const QString& text);

} // namespace cdwin
