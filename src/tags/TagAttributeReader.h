#pragma once
// The reading calls of a tag attribute object, as the player's tag readers make them (the attribute
// component implements it). GUI thread.

#include <QString>

namespace tags {

// The calls the readers make on the window's tag attribute object (cTags). The window connects that
// object's ReadTags and ReadBinaryTags events to PlayerTags::cTags_ReadTags and cTags_ReadBinaryTags.
class TagAttributeReader {
public:
    virtual ~TagAttributeReader() = default;
    virtual int ReadAttributes(const QString& path, int stream) = 0;
    virtual int ReadBinaryAttributes(const QString& path, int stream, const QString& prefix) = 0;
    // While a ReadBinaryTags event of a picture runs: its picture type (3 = front cover); -1 when unknown.
    virtual int ReportedPictureType() const { return -1; }
};

} // namespace tags
