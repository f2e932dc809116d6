// The tag writer over arbitrary file contents: a write either fails and leaves the file as it was, or
// puts the audio between the old tag and the old end blocks, byte for byte, right behind the new tag.
#include "FuzzTarget.h"

#include "tags/ID3Frames.h"
#include "tags/Lyrics3.h"
#include "tags/TagFixtures.h"
#include "tags/clsID3.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace tagfix;

namespace {

// Rewrites the tag of an arbitrary file and aborts when the result breaks a promise. The bytes
// between the leading tag and the end blocks are taken before the update, then looked for behind
// the new tag; after a failed update the whole file is compared with the input instead. All steps
// work on one static path, so their order matters: write the input, measure its audio, update,
// read back. A file that cannot be opened yields empty audio here, just like one that holds none.
QByteArray Audio(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const qint64 start = id3::ReadTagBody(file, false).tagEnd;
    const qint64 end = lyrics3::ReadEndBlocks(file).blocksStart;
    // The two bounds are found independently and can cross in a damaged file. With a tag end of
    // 300 and end blocks at 200, this seeks to 200 and reads 0 bytes.
    file.seek(std::min(start, end));
    return file.read(std::max<qint64>(0, end - start));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("fuzz.mp3"));
    const QByteArray original(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QFile file(path);
    // A short write also ends the run, since the file would then differ from the original before
    // the writer touched it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(original) != original.size())
        return 0;
    file.close();
    // Must come before UpdateID3Tags, which replaces the tag these bounds are measured from.
    const QByteArray audio = Audio(path);

    clsID3 tag;
    tag.setFileName(path);
    // At 41 characters this does not fit the 30 bytes of an ID3v1 title, and Ж has no Latin-1
    // form, so a shortened or narrowed title fails the comparison below.
    tag.setTitle(QString::fromUtf8("A title longer than thirty characters — Ж"));
    tag.setGenre(QStringLiteral("Trance"));
    tag.AttachedPictures()->Add(QByteArray("image/png\0\x03\xD0\x96\0data", 17), std::nullopt, std::nullopt, true);
    const bool written = tag.UpdateID3Tags();
    QFile reread(path);
    const QByteArray after = reread.open(QIODevice::ReadOnly) ? reread.readAll() : QByteArray();
    if (!written && after != original)
        std::abort(); // a failed write changed the file
    if (written) {
        // The size field at bytes 6 to 9 holds 7 bits a byte and leaves out the 10-byte header: 00
        // 00 02 01 is 257, so the audio is expected at 267. Padding counts as part of the size; a
        // footer would not.
        const qint64 tagEnd = 10 + static_cast<qint64>(id3::DecodeSize(QByteArrayView(after).sliced(6, 4), true));
        if (after.mid(tagEnd, audio.size()) != audio)
            std::abort(); // the audio did not come through unchanged
        // A second object reads the title from the file, not from the values set above.
        clsID3 back;
        back.setFileName(path);
        if (back.Title() != tag.Title())
            std::abort();
    }
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    QByteArray frame("\xFF\xFB\x90\x64", 4);
    frame += QByteArray(413, '\x55');
    const QByteArray audio = frame + frame;
    const QByteArray v3 = Frame("TIT2", Latin1("t")) + Frame("COMM", Latin1("engd") + '\0' + "c") +
                          Frame("COMM", Latin1("eng") + '\0' + "c") + Frame("WOAR", "http://x/") + Frame("PRIV", "o\0d");
    const QByteArray v4 = Frame("TIT2", "\x03" + QByteArray("utf8"), 4, 0x02) + Frame("XXXX", "\xFF\0\xE0", 4, 0x02);
    // The picture body is 14 + 186 = 200 bytes, and 200 as a plain size ends in the byte C8, whose
    // top bit no sync-safe byte has set. The genre frame's size of 3 reads the same either way.
    const QByteArray plainSizes = QByteArray("APIC") + BigEndian(200, 4) + QByteArray(2, '\0') +
                                  QByteArray("\0image/png\0\x03\0", 14) + QByteArray(186, '\x90') + "TCON" +
                                  BigEndian(3, 4) + QByteArray(2, '\0') + Latin1("35");
    // Inputs that once failed, kept in the source tree.
    QFile damagedFrameId(QStringLiteral(KORVANE_SOURCE_DIR "/tests/fuzz/inputs/damaged-v24-frame-id.mp3"));
    // If the input cannot be opened, its seed is empty and the others keep their positions.
    const QByteArray damaged = damagedFrameId.open(QIODevice::ReadOnly) ? damagedFrameId.readAll() : QByteArray();
    return {
        damaged,
        Tag(4, plainSizes, 0, 8) + audio,
        Tag(4, v4, 0x40, 8) + Tag(3, v3) + audio,
        Tag(3, v3, 0, 40) + audio + ID3v1("title", "artist", "album", "1999", "comment", 5, 17),
        Tag(4, SynchSafe(6) + QByteArray("\x01\0", 2) + v4, 0x50) + QByteArray(10, '\0') + audio,
        Tag(2, Frame("TT2", Latin1("t"), 2) + Frame("PIC", QByteArray("\0JPG\x03\0data", 9), 2), 0, 16) + audio +
            Lyrics3v2({{"IND", "11"}, {"LYR", "[00:01]x"}}) + ID3v1("", "", "", "", "", 0, 255),
        Tag(3, Unsynchronise(v3), 0x80) + audio + "LYRICSBEGINwordsLYRICSEND",
        audio,
    };
}
