#pragma once
// The converter's tag readers and the carry-over of tags, lyrics and pictures into each converted file:
// the readers that fill the shared tag component before an entry is converted (MP3 through the ID3 tag
// object and the attribute reader, M4A/MP4 and WMA through the tag model's readers), the ID3v2 writer
// with the extra fields, the lyrics item appended to M4A/MP4/AAC outputs, the six picture slots and the
// step that writes everything into the output once the server is done. GUI thread only.

#include "id3component/ID3TagComponent.h"
#include "tags/TagRecord.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <array>

class QWidget;

namespace pictureviewer {
class PictureViewer;
}
namespace tagattr {
class ID3VX;
}

namespace converter {

class TagCarryOver : public QObject {
    Q_OBJECT
public:
    static constexpr int SlotCount = 6;

    // `window` owns the hidden picture control PicCover that re-saves pictures as JPEG.
    explicit TagCarryOver(QWidget* window);

    // Takes the window's attribute reader (new at every load) and handles its events.
    void Attach(tagattr::ID3VX* reader);

    // ---- Readers of one queue entry ----
    // Reads the entry by its extension (MP4/M4A, MP3, WMA; any other is not read) after emptying the
    // tag component, so that an entry without tags cannot inherit the previous entry's.
    void ReadEntry(const QString& path);
    // The tag component ReadEntry gives for `path`, its cover left as the scratch cover AAC.jpg, while
    // everything else the readers keep (the component, the lyrics, the slots, the entry read last) stays
    // as it was.
    id3component::ID3TagComponent PeekEntry(const QString& path);
    void GetIDV2(const QString& FileName);
    void GetM4AID3(const QString& FileName);
    void GetWMABasicTag(const QString& WMAFileName);
    void GetWMALyrics(const QString& WMAFileName);
    void GetWMAImage(const QString& WMAFileName);

    // ---- Writers ----
    // Writes the fields, the lyrics and the 25 extra fields into the MP3 file's ID3v2 tag.
    void SaveID3V2(const QString& FileName, const QString& Title, const QString& Artist, const QString& Album,
                   const QString& Genre, const QString& Track, const QString& Year, const QString& Comment,
                   const QString& Lyrics);
    // Writes what the field writers leave out into an M4A or MP4 output of the entry read last: album
    // artist, track total, pictures, and TagLyrics as the standard lyrics item and the appended block.
    void FinishM4A(const QString& FileName);

    // ---- Picture slots ----
    void ReadBinariesTags(const QString& FileName);
    void SavePics();
    void AddPics(const QString& FileName);
    // Empties the slots and removes the scratch pictures the slots were saved to.
    void ClearPictures();
    const std::array<QImage, SlotCount>& Images2() const { return m_Images2; }
    int PictureCount = 0;
    int PictureFound = 0; // -1: a picture attribute was reported

    // ---- The carry-over of one converted file ----
    // Writes into ConvertTargetFile what its source (or, for ripped tracks and an attempt abandoned after a
    // stall, the album) gives. `track` is the CD track number of the entry, `serverTitle` the title of the
    // server's output tag.
    void CarryOver(bool skipSourceTags, int track, const QString& serverTitle);

    // Handlers of the attribute reader's events.
    void cTags_ReadTags(int wIndex, const QString& sName, int wStream, int wLangID, const QString& sType,
                        const QString& sValue);
    void cTags_ReadBinaryTags(int wIndex, int wStreamNum, const QString& pwszAttribName, const QString& pwszBinFile,
                              const QString& pwszBinMIME, const QString& pwszBinDescription, int wLangIndex);

    pictureviewer::PictureViewer* PicCover = nullptr;

private:
    void sourceWay(const QString& outputType);
    void decodedWay(const QString& outputType);
    void cdWay(const QString& outputType, int track, const QString& serverTitle);
    void fillGenre();
    void addPicture(const QString& target, const QString& picture);
    void renameRipped(int track);
    // Album artist, track total, lyrics and pictures of `record` into the output, the pictures as JPEG.
    void addRecordParts(const QString& target, tags::TagRecord record);
    void takeRecordFields(const QString& path);
    // Reads a WMA file's attributes (the track number into the tag component) from a working copy; with
    // `pictures`, its pictures into the slots and its lyrics too.
    void readWmaCopy(const QString& source, bool pictures);

    tagattr::ID3VX* m_Reader = nullptr;
    std::array<QImage, SlotCount> m_Images2;
    tags::TagRecord m_entry; // the entry ReadEntry read last
};

// The type of a path as the carry-over tells outputs apart: its extension in upper case ("MP3", "G726").
QString PathType(const QString& path);
// Renames `from` to `to` unless `to` exists; false (and nothing moved) otherwise.
bool RenameNoReplace(const QString& from, const QString& to);

} // namespace converter
