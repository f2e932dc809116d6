// The tag reader over arbitrary file contents: ID3v2 of every revision, Lyrics3, ID3v1, MPEG and VBR headers.
#include "FuzzTarget.h"

#include "tags/TagFixtures.h"
#include "tags/clsID3.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tagfix;

// Writes each input to a temporary file, points a new tag object at it and adds up what its
// accessors return. No value is compared with an expected one, so a fault shows only as a crash, a
// hang or a sanitizer report. The folder and path are static, so the inputs of one process share a
// single file, each replacing the last. The seeds combine a few shared parts (MPEG frames, frame
// lists per revision, end blocks) into whole files for the mutator to start from.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The path is built from the folder, so these two statics must stay in this order.
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("fuzz.mp3"));
    QFile file(path);
    // Without Truncate, a short input would be followed by the tail of a longer earlier one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    // Closing flushes Qt's write buffer, so the reader opens a complete file.
    file.close();
    clsID3 tag;
    tag.setFileName(path);
    // Touch every derived value, as the windows do.
    volatile double sink = tag.Length() + tag.BitRate() + tag.FrameSize() + tag.Title().size() +
                           tag.AttachedPictures()->Count() + tag.ArtistURL()->Count();
    (void)sink;
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    // The Xing header sits at 36: 4 bytes of frame header plus 32 of MPEG-1 stereo side
    // information.
    QByteArray frame("\xFF\xFB\x90\x64", 4);
    frame += QByteArray(32, '\0') + "Xing" + BigEndian(15, 4) + BigEndian(100, 4) + BigEndian(41000, 4) +
             QByteArray(100, '\x10') + BigEndian(57, 4);
    frame += QByteArray(417 - frame.size(), '\x55');
    QByteArray vbri("\xFF\xF3\x48\xC4", 4);
    vbri += QByteArray(32, '\0') + "VBRI" + BigEndian(1, 2) + BigEndian(0, 4) + BigEndian(9000, 4) +
            BigEndian(50, 4) + BigEndian(4, 2) + BigEndian(1, 2) + BigEndian(2, 2) + BigEndian(1, 2) + QByteArray(8, '\x22');
    const QByteArray audio = frame + frame + frame;
    const QByteArray text = Frame("TIT2", "\x01\xFF\xFE" + QByteArray("T\0i\0", 4)) + Frame("TRCK", Latin1("3/9")) +
                            Frame("TCON", Latin1("(17)Rock")) + Frame("COMM", Latin1("eng") + '\0' + "c") +
                            Frame("WOAR", "http://x/") + Frame("APIC", QByteArray("\x01image/png\0\x03\xFF\xFE\0\0data", 19));
    const QByteArray v4 = Frame("TIT2", "\x03" + QByteArray("utf8 \xC3\xA9"), 4, 0x02) +
                          Frame("TDRC", Latin1("2001-02"), 4, 0x01) + Frame("TPE1", "\0\0\0\x05x\x9C\x03\0", 4, 0x09);
    const QByteArray v2 = Frame("TT2", Latin1("t"), 2) + Frame("PIC", QByteArray("\0JPG\x03\0data", 9), 2);
    // Real-world oddities: plain frame sizes in revision 4, the extended-header flag without a header, junk
    // with stray syncs before the audio, two tags in a row, a Xing header counting no frames.
    const QByteArray plainSizes = QByteArray("APIC") + BigEndian(200, 4) + QByteArray(2, '\0') +
                                  QByteArray("\0image/png\0\x03\0", 14) + QByteArray(186, '\x90') + "TCON" +
                                  BigEndian(3, 4) + QByteArray(2, '\0') + Latin1("35");
    QByteArray xing0 = frame;
    // The frame count is at 44: 36, then 4 bytes of "Xing" and 4 of flags. Replacing 4 bytes by 4
    // keeps the frame at 417.
    xing0.replace(44, 4, BigEndian(0, 4));
    const QByteArray junk = QByteArray("  \xFF\xF3\x90\x44   \xFF\xFE\x90\x00  ", 15);
    // Header flag 0x80 means unsynchronised, 0x40 an extended header and 0x10 a revision 4 footer.
    // In the fourth seed the extended header's 6 bytes are a 4-byte size, a flag-byte count of 1
    // and one zero flag byte; the ten zeros stand in the footer's place.
    return {
        Tag(4, plainSizes + Frame("TYER", "\xFE\xFF", 4), 0, 8) + junk + audio,
        Tag(4, v4, 0x40, 8) + Tag(3, text) + xing0 + frame,
        Tag(3, text, 0, 64) + audio + ID3v1("title", "artist", "album", "1999", "comment", 5, 17),
        Tag(4, SynchSafe(6) + QByteArray("\x01\0", 2) + v4, 0x50) + QByteArray(10, '\0') + vbri + frame,
        Tag(2, v2, 0x80, 16) + audio + Lyrics3v2({{"IND", "11"}, {"LYR", "[00:01]x"}, {"ETT", "long"}}) +
            ID3v1("", "", "", "", "", 0, 255),
        Tag(3, Unsynchronise(text), 0xC0) + audio + "LYRICSBEGINwordsLYRICSEND",
    };
}
