/*
 * Looks up and stores start offsets by song title in the shared CueOffsets list. Offsets are kept
 * as text and parsed at each read, so unreadable text does no harm until it is asked for, and then
 * counts as 0.
 */
#include "player/deck/CueOffsetTable.h"

#include "player/state/PlayerState.h"

namespace player {

namespace {

// The offset text as a whole number; text that is no number counts as no offset.
int OffsetSeconds(const QString& text)
{
    bool ok = false;
    // " 12 " gives 12; "1.5" and an empty text give 0.
    const int seconds = text.trimmed().toInt(&ok);
    return ok ? seconds : 0;
}

// The pointer goes into CueOffsets itself, so use it before anything is added to the list.
CueOffset* FirstEntry(const QString& title)
{
    for (CueOffset& entry : CueOffsets) {
        if (entry.Title == title)
            return &entry;
    }
    return nullptr;
}

} // namespace

int CueOffsetOf(const QString& title)
{
    const CueOffset* entry = FirstEntry(title);
    if (!entry)
        return 0;
    const int seconds = OffsetSeconds(entry->Offset);
    return seconds > 0 ? seconds : 0;
}

void MemoriseCueOffset(const QString& title, int seconds)
{
    if (CueOffset* entry = FirstEntry(title)) {
        entry->Offset = QString::number(seconds);
        return;
    }
    CueOffsets.push_back({title, QString::number(seconds)});
}

bool ShowsCueOffset(const QString& title)
{
    // Looks past the first match, unlike CueOffsetOf: with entries of 0 and 30 for one title this
    // is true, while CueOffsetOf gives 0.
    for (const CueOffset& entry : CueOffsets) {
        if (entry.Title == title && OffsetSeconds(entry.Offset) > 0)
            return true;
    }
    return false;
}

} // namespace player
