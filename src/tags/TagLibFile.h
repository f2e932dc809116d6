#pragma once
// The TagLib file for a song, chosen by its extension: the one place that maps the program's file kinds
// to TagLib's readers, and turns TagLib's texts into the program's. Any thread (one file per caller).

#include "tags/TagRecord.h"

#include <QList>
#include <QString>

#include <memory>

namespace TagLib {
class File;
class IOStream;
class String;
namespace ID3v2 {
class Tag;
}
} // namespace TagLib

namespace tags {

// The file of the kind `extension` names (the path's own extension when empty), opened on `path`, which
// may be a working copy with a name of its own. Null for a kind TagLib does not handle here.
std::unique_ptr<TagLib::File> OpenTagLibFile(const QString& path, const QString& extension = QString());
// The same on a stream, which must outlive the file.
std::unique_ptr<TagLib::File> OpenTagLibFile(TagLib::IOStream* stream, const QString& extension);

// The ID3v2 tag of a WAV or AIFF file; null for other kinds.
TagLib::ID3v2::Tag* Id3v2TagOf(TagLib::File& file);

// The pictures of the file's tag, in the order it stores them.
QList<TagPicture> TagLibPictures(TagLib::File& file);

// A TagLib text as the program's text, and the reverse; UTF-8 both ways.
QString Text(const TagLib::String& text);
TagLib::String Text(const QString& text);

} // namespace tags
