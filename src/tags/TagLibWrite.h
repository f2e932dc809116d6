#pragma once
// Tag writes through TagLib, whole or not at all: every write of tags by TagLib goes through here. TagLib
// saves in place, so it edits a copy of the song that then takes the song's place (SafeRewrite.h). It
// does not report a write the system refused: on a disk that fills, save() says true over a copy cut
// short. So the copy replaces the song only once it checks whole: every write made of it went through, it
// is synced and as long as it was made, and opened afresh it is a valid file whose tags read back as they
// were saved. Any thread (one file per caller).

#include <QByteArray>
#include <QString>

#include <functional>

namespace TagLib {
class File;
}

namespace tags {

// Sets the tags of the song's copy, opened by TagLib as the kind the song's extension names; false when
// it cannot (the song is then left as it is).
using TagLibEdit = std::function<bool(TagLib::File& file)>;

// Saves what `edit` sets into the song at path, with `appended` written after the file's end, and
// replaces the song with the checked copy. False when the song was not replaced: a kind TagLib does not
// handle here, a file TagLib cannot read, an edit that refused, a write or a check that failed; the song
// is then as it was.
bool SaveTagLibTags(const QString& path, const TagLibEdit& edit, const QByteArray& appended = QByteArray());

} // namespace tags
