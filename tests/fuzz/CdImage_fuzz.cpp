// BIN/CUE disc images over arbitrary bytes, through the CD layer and the ripper's libcdio method: the input
// up to its first NUL is the cue sheet; after it, one byte gives the image's length in sectors (silent ones,
// beyond the bytes that follow). Read: the drive's state, the table of contents and its identifier, every
// track with its CD-TEXT title and its samples, and the ripper's track file of every track, which reads back
// the start and length it was written with and finds a track of that start and length; and the stream opens
// each track by the name of its file.
// fuzz flags: -timeout=10
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "cddrive/CdDisc.h"
#include "ripper/CDAccessImage.h"
#include "ripper/Quillon.h"
#include "ripper/StreamCDA.h"
#include "ripper/TrackFile.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>

using namespace fuzzbytes;

namespace {

[[noreturn]] void Fail(const char* what, int track)
{
    std::fprintf(stderr, "%s (track %d)\n", what, track);
    std::abort();
}

// Writes disc.cue and disc.bin into a folder of the run's own; the sheet's path, or an empty string.
QString WriteImage(const QByteArray& sheet, const QByteArray& bin, qint64 sectors)
{
    static QTemporaryDir folder;
    const QString cue = folder.filePath(QStringLiteral("disc.cue"));
    QFile data(folder.filePath(QStringLiteral("disc.bin")));
    QFile text(cue);
    if (!data.open(QIODevice::WriteOnly | QIODevice::Truncate) || data.write(bin) != bin.size() ||
        !data.resize(std::max<qint64>(bin.size(), sectors * 2352)) ||
        !text.open(QIODevice::WriteOnly | QIODevice::Truncate) || text.write(sheet) != sheet.size())
        return QString();
    return cue;
}

// The CD layer: every call opens the image afresh.
void ReadThroughCdLayer()
{
    cd::Toc toc;
    volatile qint64 sink = cd::DriveStatus(0) + cd::CdTrackCount() + cd::DiscStamp(0).size();
    if (!cd::ReadToc(0, toc))
        return;
    sink = sink + cd::FreedbDiscId(toc).size();
    for (const cd::TocEntry& entry : toc.tracks) {
        const cd::CdTrackInfo info = cd::CdTrack(entry.number);
        if (!info.exists || info.frames != qint64(entry.sectors) * 588)
            Fail("the track's length is not its table entry's", entry.number);
        sink = sink + info.title.size();
        if (!info.audio || entry.sectors > 300)
            continue;
        std::vector<float> pcm;
        if (cd::ReadCdTrack(entry.number, [](int) { return true; }, pcm) && qint64(pcm.size()) != info.frames * 2)
            Fail("a read track is not its length", entry.number);
        qint64 ripped = 0;
        const auto count = [&ripped](const int16_t*, int frames) {
            ripped += frames;
            return true;
        };
        const cd::RipResult rip = cd::RipTrack(0, entry.number, count, [](int) { return true; });
        if (rip == cd::RipResult::Done && ripped != info.frames)
            Fail("a ripped track is not its length", entry.number);
    }
    (void)sink;
}

// The ripper: the table through its libcdio method, the track file of every track, and the stream.
void ReadThroughRipper(const QString& cue)
{
    const auto imageOnly = [](bool) {
        std::vector<std::unique_ptr<quillon::ICDAccess>> list;
        list.push_back(std::make_unique<quillon::CDAccessImage>());
        return list;
    };
    quillon::StreamCDA stream(imageOnly);
    int device = -1;
    for (int i = 0; i < stream.DeviceCount(); ++i)
        if (stream.DeviceChar(i) == cue)
            device = i;
    if (device < 0 || !stream.SelectDevice(device))
        return;
    const std::unique_ptr<quillon::CDTOC> toc = stream.toc();
    if (!toc)
        return;
    for (int track = 1; track < toc->TrackCount(); ++track) {
        const QByteArray file = quillon::BuildTrackFile(*toc, track);
        if (file.isEmpty())
            continue;
        int32_t start = 0;
        int32_t length = 0;
        if (quillon::ParseTrackFile(file, start, length) != 0 || start != toc->track(track)->StartLBA() ||
            length + 150 != toc->track(track + 1)->StartLBA() - start)
            Fail("a track file does not read back as written", track);
        const int found = quillon::FindTrack(*toc, start, length);
        if (found < 1 || toc->track(found)->StartLBA() != start ||
            toc->track(found + 1)->StartLBA() - start != length + 150)
            Fail("a track file finds no track of its start and length", track);
        if (stream.OpenSource(quillon::StreamCDA::TrackFileName(cue, track)) != 0)
            Fail("the stream does not open a track by its file", track);
        stream.CloseSource();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Input(data, size);
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArray sheet = nul < 0 ? bytes : bytes.left(nul);
    const QByteArray rest = nul < 0 ? QByteArray() : bytes.mid(nul + 1);
    const qint64 sectors = rest.isEmpty() ? 0 : quint8(rest[0]);
    const QString cue = WriteImage(sheet, rest.mid(1), sectors);
    if (cue.isEmpty())
        return 0;
    static const bool named = [&cue] {
        qputenv("KORVANE_CD_IMAGE", QFile::encodeName(cue));
        quillon::SetDiscImage(cue);
        return true;
    }();
    (void)named;
    ReadThroughCdLayer();
    ReadThroughRipper(cue);
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    const auto image = [](const QByteArray& sheet, int sectors) {
        return sheet + '\0' + char(sectors) + QByteArray(2352, '\x21');
    };
    return {
        image("FILE \"disc.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n"
              "    INDEX 00 00:01:00\r\n    INDEX 01 00:01:20\r\n  TRACK 03 AUDIO\r\n    INDEX 01 00:02:00\r\n",
              200),
        // CD-TEXT, flags, a data track, gaps.
        image("CATALOG 0123456789012\nPERFORMER \"Band\"\nTITLE \"Album\"\nFILE \"disc.bin\" BINARY\n"
              "  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    TITLE \"Song \xC3\xA9\"\n"
              "    PERFORMER \"Singer\"\n    FLAGS DCP PRE\n    ISRC ABCDE1234567\n    PREGAP 00:00:30\n"
              "    INDEX 01 00:00:40\n    POSTGAP 00:00:10\n",
              100),
        // A first track past the number of tracks, and tracks past 90 minutes.
        image("FILE \"disc.bin\" BINARY\nTRACK 97 AUDIO\nINDEX 01 00:00:00\n", 10),
        image("FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n"
              "    INDEX 01 89:57:74\n  TRACK 03 AUDIO\n    INDEX 01 89:58:00\n",
              255),
        image("FILE \"disc.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n  TRACK 03 AUDIO\n"
              "    INDEX 01 00:00:30\n",
              50),
    };
}
