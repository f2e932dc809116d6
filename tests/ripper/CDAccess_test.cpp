// The SCSI pass-through, CD-ROM ioctl and ASPI (SCSI generic) methods against a scripted drive: what they
// send, what they make of the answers, and how they take failures.
#include "FakeDrive.h"

#include "ripper/CDAccessASPI.h"
#include "ripper/CDAccessIOCTL.h"
#include "ripper/CDAccessSPTI.h"

#include <linux/cdrom.h>
#include <scsi/sg.h>

#include <gtest/gtest.h>

using namespace quillon;
using ripper_test::AudioDrive;
using ripper_test::FakeDrive;

namespace {

// The drive is shared: a test keeps this pointer and changes the script while an access object is
// using it. The default disc has tracks starting at 0, 13501 and 20000 and its lead-out at 24350.
std::shared_ptr<FakeDrive> OneDrive(const std::vector<int32_t>& frames = {13501, 6499, 4350})
{
    auto drive = std::make_shared<FakeDrive>();
    drive->drives.push_back(AudioDrive(QStringLiteral("/dev/sr0"), frames));
    return drive;
}

// Takes ints so that command bytes can be written as plain literals; each value is converted to a
// byte, so it has to fit 0 to 255.
std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    return std::vector<uint8_t>(values.begin(), values.end());
}

} // namespace

TEST(CDAccessSPTI, SendsTheCommandBlocks)
{
    auto drive = OneDrive();
    CDAccessSPTI spti(drive);
    ASSERT_EQ(spti.InitMe(), CDOk);
    ASSERT_EQ(spti.SelectDevice(0), CDOk);
    ASSERT_FALSE(drive->sent.empty());
    // Setting up and selecting the drive already sends commands, and the first is the INQUIRY. Its
    // fifth byte is the reply length, 76, which has to agree with the transfer length.
    EXPECT_EQ(drive->sent[0].cdb, Bytes({0x12, 0, 0, 0, 76, 0}));
    EXPECT_EQ(drive->sent[0].transferLength, 76u);

    // The fake appends each command to its record, so clearing it makes sent[0] the first command
    // of the next call.
    drive->sent.clear();
    std::vector<uint8_t> buffer(9408);
    ASSERT_EQ(spti.ReadSectorsRAW(1000, 4, buffer.data()), CDOk);
    // The sector address is big-endian in bytes 2 to 5: 1000 is 0x03E8. The count, 4, fills bytes
    // 6 to 8. Four raw sectors of 2352 bytes give the 9408 bytes below.
    EXPECT_EQ(drive->sent[0].cdb, Bytes({0xBE, 0, 0x00, 0x00, 0x03, 0xE8, 0x00, 0x00, 0x04, 0xF8, 0, 0}));
    EXPECT_EQ(drive->sent[0].transferLength, 9408u);
    std::vector<uint8_t> expected(2352);
    ripper_test::SectorBytes(1003, expected.data());
    // Sector 1003 is the last of the four and lies at 3 * 2352 = 7056, so a wrong order or stride
    // in the buffer would show here.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin() + 3 * 2352));

    drive->sent.clear();
    std::unique_ptr<CDTOC> toc;
    ASSERT_EQ(spti.GetTOC(toc), CDOk);
    // The length 0x0324 is 804 bytes: a header of 4 and room for 100 entries of 8. The second byte
    // is 0, which asks for block addresses rather than minutes, seconds and frames.
    EXPECT_EQ(drive->sent[0].cdb, Bytes({0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x24, 0}));
    EXPECT_EQ(drive->sent[0].transferLength, 804u);
    ASSERT_TRUE(toc);
    // The lead-out counts as an entry, so three tracks give 4, and its start is the sum of the
    // track lengths, 24350.
    EXPECT_EQ(toc->TrackCount(), 4);
    EXPECT_EQ(toc->track(4)->StartLBA(), 13501 + 6499 + 4350);

    drive->sent.clear();
    EXPECT_EQ(spti.OpenCD(), CDOk);
    EXPECT_EQ(spti.CloseCD(), CDOk);
    // Opening and closing are the same command and differ only in byte 4: 0x02 ejects, 0x03 also
    // sets the start bit and loads.
    EXPECT_EQ(drive->sent[0].cdb, Bytes({0x1B, 0, 0, 0, 0x02, 0}));
    EXPECT_EQ(drive->sent[1].cdb, Bytes({0x1B, 0, 0, 0, 0x03, 0}));
    EXPECT_EQ(drive->sent[1].transferLength, 0u);
}

TEST(CDAccessSPTI, DrivesAndNames)
{
    auto drive = std::make_shared<FakeDrive>();
    drive->drives.push_back(AudioDrive(QStringLiteral("/dev/sr0"), {1000}));
    drive->drives.back().opensReadWrite = false; // listed by the ioctl method only
    drive->drives.push_back(AudioDrive(QStringLiteral("/dev/sr1"), {1000}));
    // The fields are 8, 16 and 4 bytes wide. The text has 27 characters, so a length of 28 takes
    // in the literal's closing zero as the last byte of the revision field. The name joins the
    // fields with one blank each: the 4 blanks after ABCD become 5, the 9 after X become 10.
    drive->drives.back().inquiry = QByteArray("ABCD    Drive X         1.0", 28);
    CDAccessSPTI spti(drive);
    ASSERT_EQ(spti.InitMe(), CDOk);
    ASSERT_EQ(spti.DeviceCount(), 1);
    EXPECT_EQ(spti.DeviceChar(0), QStringLiteral("/dev/sr1"));
    // The blanks that pad INQUIRY fields stay.
    EXPECT_EQ(spti.DeviceName(0), QStringLiteral("ABCD     Drive X          1.0"));
    // Index 1 is one past the only listed drive. The name query answers with an empty string, the
    // selection with a code.
    EXPECT_TRUE(spti.DeviceChar(1).isEmpty());
    EXPECT_EQ(spti.SelectDevice(1), CDOutOfRange);
    EXPECT_EQ(spti.SelectDevice(-1), CDOutOfRange);

    CDAccessIOCTL ioctl(drive);
    ASSERT_EQ(ioctl.InitMe(), CDOk);
    ASSERT_EQ(ioctl.DeviceCount(), 2);
    // This method gives a fixed name: the second drive has its own INQUIRY text and is still
    // listed like the first.
    EXPECT_EQ(ioctl.DeviceName(0), QStringLiteral("Generic CD-ROM drive v1"));
    EXPECT_EQ(ioctl.DeviceName(1), QStringLiteral("Generic CD-ROM drive v1"));

    auto none = std::make_shared<FakeDrive>();
    EXPECT_EQ(CDAccessSPTI(none).InitMe(), CDFailed);
    EXPECT_EQ(CDAccessIOCTL(none).InitMe(), CDFailed);
}

TEST(CDAccessSPTI, FailedCommandsReportTheirCodes)
{
    auto drive = OneDrive();
    CDAccessSPTI spti(drive);
    ASSERT_EQ(spti.InitMe(), CDOk);
    std::unique_ptr<CDTOC> toc;
    // A successful InitMe selects nothing, so commands fail with CDNoDevice until SelectDevice has
    // been called.
    EXPECT_EQ(spti.GetTOC(toc), CDNoDevice);
    EXPECT_EQ(spti.OpenCD(), CDNoDevice);
    ASSERT_EQ(spti.SelectDevice(0), CDOk);

    std::vector<uint8_t> buffer(9408);
    // One bad sector inside the range 1000 to 1003 fails the whole read.
    drive->badSectors = {1001};
    EXPECT_EQ(spti.ReadSectorsRAW(1000, 4, buffer.data()), CDReadFailed); // CHECK CONDITION, MEDIUM ERROR
    drive->badSectors.clear();
    // The disc ends at 24350, and this read would run to 24360.
    EXPECT_EQ(spti.ReadSectorsRAW(24340, 20, buffer.data()), CDReadFailed); // past the lead-out

    struct Status {
        uint8_t status;
        uint16_t host;
        uint16_t driver;
    };
    // Each row sets just one of the three status fields, because any of them being nonzero has to
    // fail the command by itself.
    const Status failures[] = {{0x02, 0, 0}, {0x08, 0, 0}, {0, 0x03, 0}, {0, 0, 0x06}};
    for (const Status& s : failures) {
        drive->forceStatus = true;
        drive->status = s.status;
        drive->hostStatus = s.host;
        drive->driverStatus = s.driver;
        // The same failure has two codes: reads report CDReadFailed, the tray and the table of
        // contents report CDFailed.
        EXPECT_EQ(spti.ReadSectorsRAW(1000, 4, buffer.data()), CDReadFailed) << int(s.status) << s.host << s.driver;
        EXPECT_EQ(spti.OpenCD(), CDFailed);
        EXPECT_EQ(spti.GetTOC(toc), CDFailed);
    }
    // Left on, the forced status would fail the next GetTOC by itself and the missing disc would
    // not be tested.
    drive->forceStatus = false;

    drive->drives[0].hasDisc = false;
    EXPECT_EQ(spti.GetTOC(toc), CDFailed);
    // No GetTOC in this test succeeded, so the pointer must still be empty.
    EXPECT_FALSE(toc);
}

TEST(CDAccessIOCTL, RequestsAndAnswers)
{
    auto drive = OneDrive();
    CDAccessIOCTL access(drive);
    ASSERT_EQ(access.InitMe(), CDOk);
    std::unique_ptr<CDTOC> toc;
    EXPECT_EQ(access.GetTOC(toc), CDNoDevice);
    EXPECT_EQ(access.OpenCD(), CDNoDevice);
    EXPECT_EQ(access.CloseCD(), CDNoDevice);
    ASSERT_EQ(access.SelectDevice(0), CDOk);

    drive->sent.clear();
    // Sized for the longest read below, 200 sectors.
    std::vector<uint8_t> buffer(200 * 2352);
    ASSERT_EQ(access.ReadSectorsRAW(1000, 4, buffer.data()), CDOk);
    ASSERT_EQ(drive->sent.size(), 1u);
    EXPECT_EQ(drive->sent[0].request, static_cast<unsigned long>(CDROMREADAUDIO));
    EXPECT_EQ(drive->sent[0].lba, 1000);
    EXPECT_EQ(drive->sent[0].frames, 4);
    // Longer reads go in pieces of at most one second.
    drive->sent.clear();
    // A second is 75 sectors, so 200 become 75 + 75 + 50, starting at 2000, 2075 and 2150.
    ASSERT_EQ(access.ReadSectorsRAW(2000, 200, buffer.data()), CDOk);
    ASSERT_EQ(drive->sent.size(), 3u);
    EXPECT_EQ(drive->sent[2].lba, 2150);
    EXPECT_EQ(drive->sent[2].frames, 50);
    std::vector<uint8_t> expected(2352);
    // The last sector of the last piece shows that the buffer position moves on along with the
    // address.
    ripper_test::SectorBytes(2199, expected.data());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin() + 199 * 2352));

    // The bad sector is the third of the four from 4998. The tray calls after it show that a
    // failed read leaves the drive selected and usable.
    drive->badSectors = {5000};
    EXPECT_EQ(access.ReadSectorsRAW(4998, 4, buffer.data()), CDReadFailed);
    EXPECT_EQ(access.OpenCD(), CDOk);
    EXPECT_EQ(access.CloseCD(), CDOk);
    drive->drives[0].hasDisc = false;
    EXPECT_EQ(access.GetTOC(toc), CDFailed);
}

TEST(CDAccess, LBAAndMSFTablesAgree)
{
    const std::vector<int32_t> frames = {13501, 6499, 225000, 4350}; // crosses 60 minutes
    auto drive = OneDrive(frames);
    // The fake's tracks count from 0 and the table's from 1, so this is the track(2) checked at
    // the end.
    drive->drives[0].tracks[1].control = 4; // a data track
    CDAccessSPTI spti(drive);
    CDAccessIOCTL ioctl(drive);
    ASSERT_EQ(spti.InitMe(), CDOk);
    ASSERT_EQ(ioctl.InitMe(), CDOk);
    spti.SelectDevice(0);
    ioctl.SelectDevice(0);
    std::unique_ptr<CDTOC> lba;
    std::unique_ptr<CDTOC> msf;
    ASSERT_EQ(spti.GetTOC(lba), CDOk);
    ASSERT_EQ(ioctl.GetTOC(msf), CDOk);
    // Four tracks and the lead-out.
    ASSERT_EQ(lba->TrackCount(), 5);
    ASSERT_EQ(msf->TrackCount(), 5);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(lba->track(i)->StartLBA(), msf->track(i)->StartLBA()) << i;
        EXPECT_EQ(lba->track(i)->IsAudio(), msf->track(i)->IsAudio()) << i;
        EXPECT_EQ(lba->track(i)->TrackNumber(), msf->track(i)->TrackNumber()) << i;
    }
    EXPECT_FALSE(lba->track(2)->IsAudio());
    // 13501 + 6499 + 225000 + 4350 = 249350, and the lead-out carries track number 0xAA instead of
    // 5.
    EXPECT_EQ(lba->track(5)->StartLBA(), 249350);
    EXPECT_EQ(lba->track(5)->TrackNumber(), 0xAA);
}

namespace {

// A CD-ROM unit at host 0 target 0, a disk at host 0 target 1, and a CD-ROM unit at host 2 target 3 LUN 1.
std::shared_ptr<FakeDrive> GenericUnits()
{
    auto drive = std::make_shared<FakeDrive>();
    FakeDrive::Drive first = AudioDrive(QStringLiteral("/dev/sr0"), {13501, 6499});
    first.genericPath = QStringLiteral("/dev/sg0");
    // The disk has a generic device but an empty volume path, and type 0 is what sets it apart
    // from the CD-ROM units.
    FakeDrive::Drive disk = AudioDrive(QString(), {});
    disk.genericPath = QStringLiteral("/dev/sg1");
    disk.target = 1;
    disk.deviceType = 0;
    FakeDrive::Drive second = AudioDrive(QStringLiteral("/dev/sr1"), {300});
    // The text fills all 28 bytes, so model and revision touch; the blank between them in the
    // listed name is put there by the access method.
    second.inquiry = QByteArray("PLEXTOR CD-R   PX-W4012A1.01");
    second.genericPath = QStringLiteral("/dev/sg2");
    second.host = 2;
    second.channel = 1;
    second.target = 3;
    second.lun = 1;
    // The order matters: tests reach the CD-ROM units as drives[0] and drives[2], while the access
    // method numbers them 0 and 1.
    drive->drives = {first, disk, second};
    return drive;
}

} // namespace

TEST(CDAccessASPI, FindsCdRomUnitsByTheirAddressAndPollsEachCommand)
{
    auto drive = GenericUnits();
    CDAccessASPI aspi(drive);
    ASSERT_EQ(aspi.InitMe(), CDOk);
    ASSERT_EQ(aspi.DeviceCount(), 2) << "the disk is passed over";
    EXPECT_EQ(aspi.DeviceName(0), QStringLiteral("TEAC     CD-W552E         1.09"));
    EXPECT_EQ(aspi.DeviceName(1), QStringLiteral("PLEXTOR  CD-R   PX-W4012A 1.01"));
    // The volume device with the same host, target and LUN; the channel is not compared.
    EXPECT_EQ(aspi.DeviceChar(0), QStringLiteral("/dev/sr0"));
    EXPECT_EQ(aspi.DeviceChar(1), QStringLiteral("/dev/sr1"));
    EXPECT_EQ(aspi.SelectDevice(2), CDOutOfRange);

    std::unique_ptr<CDTOC> toc;
    // The out-of-range selection above has selected nothing.
    EXPECT_EQ(aspi.GetTOC(toc), CDNoDevice);
    ASSERT_EQ(aspi.SelectDevice(1), CDOk);
    // The record and both counters restart here, so the figures checked below belong to GetTOC
    // alone.
    drive->sent.clear();
    drive->polls = 0;
    drive->waits = 0;
    ASSERT_EQ(aspi.GetTOC(toc), CDOk);
    ASSERT_TRUE(toc);
    EXPECT_EQ(toc->TrackCount(), 2);
    EXPECT_EQ(drive->sent[0].cdb, Bytes({0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x24, 0}));
    EXPECT_EQ(drive->polls, 2) << "the status is read again while the command is pending";
    EXPECT_GE(drive->waits, 2) << "and the thread waits on the device between reads";

    drive->sent.clear();
    std::vector<uint8_t> buffer(9408);
    ASSERT_EQ(aspi.ReadSectorsRAW(100, 4, buffer.data()), CDOk);
    EXPECT_EQ(drive->sent[0].cdb, Bytes({0xBE, 0, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x04, 0xF8, 0, 0}));
    EXPECT_EQ(drive->sent[0].transferLength, 9408u);
    std::vector<uint8_t> expected(2352);
    ripper_test::SectorBytes(102, expected.data());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin() + 2 * 2352));
    EXPECT_EQ(aspi.OpenCD(), CDOk);
    // The record still begins with the read, so the eject command is looked for at its end.
    EXPECT_EQ(drive->sent.back().cdb, Bytes({0x1B, 0, 0, 0, 0x02, 0}));

    // DeInitMe keeps the list and the selection.
    EXPECT_EQ(aspi.DeInitMe(), CDOk);
    EXPECT_EQ(aspi.DeviceCount(), 2);
    EXPECT_EQ(aspi.CloseCD(), CDOk);
}

TEST(CDAccessASPI, NoUnitAFailingOrAStuckCommandFails)
{
    auto none = std::make_shared<FakeDrive>();
    // This drive is given only a volume path, which the generic method does not list.
    none->drives.push_back(AudioDrive(QStringLiteral("/dev/sr0"), {300}));
    EXPECT_EQ(CDAccessASPI(none).InitMe(), CDFailed) << "no SCSI generic device";
    auto disks = GenericUnits();
    // With both CD-ROM units turned into disks, three generic units remain and none qualifies.
    disks->drives[0].deviceType = 0;
    disks->drives[2].deviceType = 0;
    EXPECT_EQ(CDAccessASPI(disks).InitMe(), CDFailed) << "no CD-ROM unit";

    auto drive = GenericUnits();
    // The unit is still listed and can be selected; only its device path comes back empty.
    drive->drives[0].path.clear(); // no volume device answers with the unit's address
    CDAccessASPI aspi(drive);
    ASSERT_EQ(aspi.InitMe(), CDOk);
    ASSERT_EQ(aspi.SelectDevice(0), CDOk);
    EXPECT_EQ(aspi.DeviceChar(0), QString());

    std::vector<uint8_t> buffer(9408);
    drive->badSectors = {1001};
    EXPECT_EQ(aspi.ReadSectorsRAW(1000, 4, buffer.data()), CDReadFailed);
    drive->badSectors.clear();
    drive->forceStatus = true;
    drive->hostStatus = 0x03;
    std::unique_ptr<CDTOC> toc;
    EXPECT_EQ(aspi.GetTOC(toc), CDFailed);
    drive->forceStatus = false;

    // The limit is cut to 200 ms because pendingPolls of -1 keeps the command pending without end,
    // and the read would otherwise wait out the default limit.
    aspi.CommandLimitMs = 200;
    drive->pendingPolls = -1;
    EXPECT_EQ(aspi.ReadSectorsRAW(1000, 4, buffer.data()), CDReadFailed) << "a command that never ends";
}
