#pragma once
// What the run reads from a queue entry: its extension, whether it is decoded first, its names, and the
// title of a ripped track. Shared by the run's steps and the planning of conversions ahead. GUI thread.

#include "converter/FormatChooser.h"

#include <QString>

#include <optional>

class QListWidget;

namespace converter {

// The text after the last "." in upper case; empty without one.
QString ExtensionOf(const QString& path);
// The types the server cannot read, decoded to a WAV first: the extension is looked up as a substring.
bool InDecodeList(const QString& extension);
// AAC, M4A and MP4 outputs: the recorder reads the entry itself.
bool ReadsItself(OutputFormat format);
// The display name without its extension; a name without one stays whole.
QString WithoutExtension(const QString& name);
// The text of a list row; empty outside the list.
QString RowText(const QListWidget* list, int row);
// The end position (percent) an entry is converted to: ripped CD tracks are converted whole.
int EntryEndPos();
// The title of the ripped track in queue row `row`: its CD title, or "Track 03" for one without; none for
// rows past the extract window's table.
std::optional<QString> RippedTrackTitle(int row, int ownTrack);

} // namespace converter
