// The CD manager and stream on scripted drives: choosing the access method, reading exactly one track,
// retrying reads, and finding a track by its track file.
#include "FakeDrive.h"

#include "ripper/CDAccessIOCTL.h"
#include "ripper/CDAccessSPTI.h"
#include "ripper/StreamCDA.h"

#include <gtest/gtest.h>

using namespace quillon;
using ripper_test::AudioDrive;
using ripper_test::FakeDrive;

namespace {

// Builds the list of methods the manager tries in order, the pass-through first. Every method gets
// the same fake, and the returned function holds a share of it, so the drive lives as long as the
// manager can ask for candidates.
AccessCandidates Scripted(std::shared_ptr<FakeDrive> drive)
{
    return [drive](bool disableIOCTL) {
        std::vector<std::unique_ptr<ICDAccess>> list;
        list.push_back(std::make_unique<CDAccessSPTI>(drive));
        // With this method disabled the pass-through is the only candidate, so a drive it cannot
        // open is not found at all.
        if (!disableIOCTL)
            list.push_back(std::make_unique<CDAccessIOCTL>(drive));
        return list;
    };
}

// Reads the whole selected track in pieces of `piece` bytes.
QByteArray ReadAll(ISoundStream& stream, uint32_t piece, int* result = nullptr)
{
    // The loop has no limit of its own and ends on the first nonzero code, which is also how a
    // track's normal end arrives.
    QByteArray all;
    std::vector<uint8_t> buffer(piece);
    for (;;) {
        uint32_t got = 0;
        const int code = stream.Read(buffer.data(), piece, got);
        // The bytes are kept before the code is looked at, so data delivered together with the
        // final code is not lost.
        all.append(reinterpret_cast<const char*>(buffer.data()), got);
        if (code != 0) {
            if (result)
                *result = code;
            return all;
        }
    }
}

// Expects whole sectors, since each comparison covers 2352 bytes. Empty input passes, so the size
// has to be checked separately.
bool SectorsAre(const QByteArray& bytes, int32_t firstLba)
{
    std::vector<uint8_t> expected(2352);
    for (qsizetype at = 0; at < bytes.size(); at += 2352) {
        ripper_test::SectorBytes(firstLba + static_cast<int32_t>(at / 2352), expected.data());
        if (memcmp(expected.data(), bytes.constData() + at, 2352) != 0)
            return false;
    }
    return true;
}

} // namespace

TEST(CDManager, ReadsExactlyTheTrack)
{
    auto drive = std::make_shared<FakeDrive>();
    drive->drives.push_back(AudioDrive(QStringLiteral("/dev/sr0"), {13501, 4350, 1234}));
    CDManager manager(Scripted(drive));
    ASSERT_TRUE(manager.InitManager(false));
    ASSERT_TRUE(manager.SelectDevice(0));
    struct Case {
        int track;
        int32_t start;
        int32_t frames;
    };
    // The first track ends one sector into a read of four; the last reads up to the lead-out.
    for (const Case& c : {Case{1, 0, 13501}, Case{2, 13501, 4350}, Case{3, 17851, 1234}}) {
        ASSERT_EQ(manager.SelectTrack(c.track), CDOk);
        int code = 0;
        // 16384 bytes are 6 sectors and 2272 bytes more, so the manager has to carry part of a
        // sector from one call to the next.
        const QByteArray all = ReadAll(manager, 16384, &code);
        // The end of a track and a failed read share this code; ReadError is what tells them
        // apart.
        EXPECT_EQ(code, CDReadFailed);
        EXPECT_FALSE(manager.ReadError());
        EXPECT_EQ(all.size(), qsizetype(c.frames) * 2352) << c.track;
        EXPECT_TRUE(SectorsAre(all, c.start)) << c.track;
        EXPECT_TRUE(manager.EndOfStream());
    }
    ASSERT_EQ(manager.SelectTrack(1), CDOk);
    // In milliseconds, rounded down: 13501 * 1000 / 75 = 180013.3.
    EXPECT_EQ(manager.Duration(), 180013);
    // Track 3 was just read to its end, so zero shows that selecting a track rewinds.
    EXPECT_EQ(manager.position(), 0);
    EXPECT_EQ(manager.SelectTrack(0), CDOutOfRange);
    EXPECT_EQ(manager.SelectTrack(4), CDOutOfRange); // the lead-out entry
}

TEST(CDManager, RetriesAReadThenReportsTheFailure)
{
    auto drive = std::make_shared<FakeDrive>();
    drive->drives.push_back(AudioDrive(QStringLiteral("/dev/sr0"), {3000}));
    CDManager manager(Scripted(drive));
    ASSERT_TRUE(manager.InitManager(false));
    ASSERT_TRUE(manager.SelectDevice(0));

    drive->badSectors = {1500};
    // Two failures stay within the retries, so the caller sees neither an error nor a gap.
    drive->failCount = 2; // a scratch that a third try reads
    ASSERT_EQ(manager.SelectTrack(1), CDOk);
    QByteArray all = ReadAll(manager, 9408);
    EXPECT_FALSE(manager.ReadError());
    EXPECT_EQ(all.size(), 3000 * 2352);
    EXPECT_TRUE(SectorsAre(all, 0));

    drive->badSectors = {1500};
    // A count of -1 keeps the sector failing on each try.
    drive->failCount = -1;
    ASSERT_EQ(manager.SelectTrack(1), CDOk);
    int code = 0;
    all = ReadAll(manager, 9408, &code);
    EXPECT_EQ(code, CDReadFailed);
    EXPECT_TRUE(manager.ReadError());
    // Reads of four sectors put a boundary at 1500 = 375 * 4, so everything before the bad sector
    // has been delivered.
    EXPECT_EQ(all.size(), 1500 * 2352);
}

TEST(CDManager, FallsThroughTheAccessMethods)
{
    auto drive = std::make_shared<FakeDrive>();
    drive->drives.push_back(AudioDrive(QStringLiteral("/dev/sr0"), {1000}));
    // The pass-through method then lists no drive, and the manager has to go on to the next
    // candidate.
    drive->drives.back().opensReadWrite = false;
    CDManager manager(Scripted(drive));
    ASSERT_TRUE(manager.InitManager(false));
    EXPECT_EQ(manager.DeviceName(0), QStringLiteral("Generic CD-ROM drive v1")); // the ioctl method
    // A failed second InitManager also drops the drive found by the first, and the calls below
    // must cope with having no access method.
    EXPECT_FALSE(manager.InitManager(true));
    EXPECT_EQ(manager.DeviceCount(), 0);
    EXPECT_FALSE(manager.SelectDevice(0));
    EXPECT_FALSE(manager.GetTOC());
    EXPECT_FALSE(manager.OpenCD());
}

TEST(StreamCDA, OpensATrackByItsTrackFile)
{
    auto drive = std::make_shared<FakeDrive>();
    drive->drives.push_back(AudioDrive(QStringLiteral("/dev/sr0"), {1000}));
    drive->drives.back().hasDisc = false;
    drive->drives.push_back(AudioDrive(QStringLiteral("/dev/sr1"), {2000, 3000}));
    drive->drives.push_back(AudioDrive(QStringLiteral("/dev/sr2"), {2000, 3000}));
    StreamCDA stream(Scripted(drive));
    // The stream lists the drives on construction; no separate init call is needed.
    ASSERT_EQ(stream.DeviceCount(), 3);

    // The empty first drive is skipped; the same disc in two drives is found on the lower one.
    ASSERT_EQ(stream.OpenSource(QStringLiteral("/dev/sr2/Track02.cda")), CDOk);
    // Cleared so that a nonempty record proves the read went to the drive. The first sector must
    // be 2000, where track 2 starts, and its 3000 frames last 3000 * 1000 / 75 = 40000 ms.
    drive->sent.clear();
    std::vector<uint8_t> buffer(2352);
    uint32_t got = 0;
    ASSERT_EQ(stream.Read(buffer.data(), 2352, got), 0);
    ASSERT_FALSE(drive->sent.empty());
    EXPECT_TRUE(SectorsAre(QByteArray(reinterpret_cast<const char*>(buffer.data()), 2352), 2000));
    EXPECT_EQ(stream.Duration(), 40000);

    // The discs hold two tracks, so 3 would be the lead-out entry and 0 lies below the first
    // track. Bad names, bad numbers and missing discs all give the same code.
    const struct {
        const char* source;
        int code;
    } cases[] = {
        {"/dev/sr1/Track03.cda", CDBadTrackFile}, // no such track
        {"/dev/sr1/Track00.cda", CDBadTrackFile},
        {"/home/rips/Track01.cda", CDBadTrackFile}, // not on a drive
        {"/dev/sr1/Song01.cda", CDBadTrackFile},
        {"/dev/sr0/Track01.cda", CDBadTrackFile}, // no disc
        {"Track01.cda", CDBadTrackFile},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stream.OpenSource(QString::fromLatin1(c.source)), c.code) << c.source;

    // With no drive at all the failure comes before the file name matters, hence the different
    // code.
    StreamCDA nothing(Scripted(std::make_shared<FakeDrive>()));
    EXPECT_EQ(nothing.OpenSource(QStringLiteral("/dev/sr0/Track01.cda")), CDFailed);
}
