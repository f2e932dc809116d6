#pragma once
// Attributes of WAV files through TagLib, read only: the RIFF INFO list and an "id3 " chunk, merged,
// under the names the WMA back-end uses ("Title", "Author", "WM/AlbumTitle", "Description",
// "WM/Genre", "WM/Year", "WM/TrackNumber"; only those that are set). Nothing is written to WAV files.

#include "tagattr/TagAttribute.h"

namespace tagattr {

class WavAttributes : public AttributeBackend {
public:
    // True when the file begins with a RIFF header of the WAVE form.
    static bool IsWav(const QString& path);

    QList<TagAttribute> Read(const QString& path) override;
    bool Add(const QString&, const TagAttribute&) override { return false; }
    bool Modify(const QString&, int, const QString&) override { return false; }
    bool Delete(const QString&, int) override { return false; }
};

} // namespace tagattr
