// Tags, lyrics and covers reach the files a real conversion run writes: an MP3 read by the server
// directly and an M4A decoded first.
#include "CarryFixtures.h"
#include "player/ModalDriver.h"

#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/frmDialog.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "app/Wait.h"
#include "filepick/PickerHooks.h"
#include "filepick/SkinButton.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>

#include <cmath>

#include <gtest/gtest.h>

using namespace converter;
using carry::Values;

namespace {

// Puts the global settings a run reads back to plain values. The message hook keeps a reference to
// the caller's list, so it must be cleared before that list goes out of scope.
void PrepareRun(QStringList& messages)
{
    for (bool* flag : QuickFormatFlags())
        *flag = false;
    SameFolderAsSource = 0;
    MirrorFolders = 0;
    ConvertingCD = 0;
    ContinueOnError = 0;
    PlayDoneSound = 0;
    for (int* filter :
         {&FilterNormalise, &FilterAmplify, &FilterFadeIn, &FilterFadeOut, &FilterCropStart, &FilterCropEnd})
        *filter = 0;
    // Messages are collected as "title: text", and the tests wait for the first one as a sign that
    // the run has reported.
    filepick::ShowPickerMessage = [&messages](QWidget*, const QString& text, const QString& title,
                                              filepick::MessageIcon) { messages << title + ": " + text; };
}

} // namespace

TEST(CarryOverRun, MP3AndDecodedM4AEntriesKeepTheirTagsAndCovers)
{
    QStringList messages;
    PrepareRun(messages);
    const QString folder = QDir::cleanPath(fixtures::TempPath("run"));
    QDir().mkpath(folder + "/in");
    QDir().mkpath(folder + "/out");

    const QString mp3 = folder + "/in/First.mp3";
    ASSERT_TRUE(carry::MakeTone(mp3, "libmp3lame"));
    ASSERT_TRUE(carry::Retag(carry::Mp3TagScript, mp3,
                             {{"TIT2", "First"}, {"TPE1", "Singer"}, {"TYER", "1999"}, {"USLT", "La la"}},
                             carry::WritePictures(folder + "/pic", 2)));
    const QByteArrayList firstCovers = {fixtures::ReadFile(folder + "/pic-0.jpg"), fixtures::ReadFile(folder + "/pic-1.jpg")};
    const QString m4a = folder + "/in/Second.m4a";
    const QByteArray cover = taggedfiles::Picture("JPEG", 40, 30, Qt::yellow);
    // The artist key is split into two literals because a hex escape takes in every hex digit that
    // follows: in one piece, the A of ART would be read as part of \xA9. The n of nam is no hex
    // digit, so the title key needs no split.
    ASSERT_TRUE(taggedfiles::MakeM4A(m4a,
                                     {{"\xC2\xA9nam", "Second"},
                                      {"\xC2\xA9"
                                       "ART",
                                       "Band"}},
                                     cover));

    player::frmPlayerMain player;
    frmDialog window{&player};
    player::OutputFolder = folder + "/out";
    {
        ModalDriver driver;
        window.Form_Load();
    }
    // Set again after the load, which reads settings of its own, so the run writes here whatever
    // the load left.
    player::OutputFolder = folder + "/out";
    player::ChosenOutputFolder = player::OutputFolder;
    for (const QString& path : {mp3, m4a}) {
        // The two lists run in parallel: a row's name and its full path must be added in the same
        // order.
        window.lstQueue->addItem(QFileInfo(path).fileName());
        window.lstFullFileName->addItem(path);
    }
    // click() does nothing on a disabled button, and the entries were put straight into the lists,
    // so it is enabled by hand.
    window.btnStartConversion->setEnabled(true);
    window.TurnOn(OutputFormat::MP3);
    window.btnStartConversion->click();
    // Both conditions count: a message may come while the run is still busy, and Idle alone does
    // not show that anything was reported.
    ASSERT_TRUE(
        app::WaitUntil([&] { return !messages.isEmpty() && window.State() == frmDialog::RunState::Idle; }, 60000));

    const QJsonObject first = carry::Dump(folder + "/out/First.mp3");
    EXPECT_EQ(Values(first, "TIT2"), QStringList{"First"});
    EXPECT_EQ(Values(first, "TPE1"), QStringList{"Singer"});
    EXPECT_EQ(Values(first, "USLT"), QStringList{"La la"});
    // Each entry is a MIME type and a byte count joined by a bar. Both lists are sorted because
    // the order of the pictures is not part of the check.
    QStringList covers = Values(first, "APIC");
    covers.sort();
    QStringList sourceCovers{"image/jpeg|" + QString::number(firstCovers[0].size()),
                             "image/jpeg|" + QString::number(firstCovers[1].size())};
    sourceCovers.sort();
    EXPECT_EQ(covers, sourceCovers); // the pictures' own bytes
    const QJsonObject second = carry::Dump(folder + "/out/Second.mp3");
    EXPECT_EQ(Values(second, "TIT2"), QStringList{"Second"});
    EXPECT_EQ(Values(second, "TPE1"), QStringList{"Band"});
    // The M4A has no lyrics, so a text here would point to the first entry's "La la" left over.
    EXPECT_TRUE(Values(second, "USLT").isEmpty());
    EXPECT_EQ(Values(second, "APIC"), QStringList{"image/jpeg|" + QString::number(cover.size())});
    for (const char* name : {"First.mp3", "Second.mp3"})
        EXPECT_GT(fixtures::ProbeDuration(folder + "/out/" + name), 0.2) << name;
    EXPECT_TRUE(QDir(app::AppFolder()).entryList({"TemPic*", "WTemp.wma", "AAC.jpg"}, QDir::Files).isEmpty());
    filepick::ShowPickerMessage = nullptr;
}

// Titles, artist and file name come from the album values set below, not from tags in the source,
// which is a bare WAV.
TEST(CarryOverRun, RippedTracksAreFilteredTaggedAndNamed)
{
    QStringList messages;
    PrepareRun(messages);
    FilterCropStart = 1;
    FilterCropEnd = 1;
    const QString out = QDir::cleanPath(fixtures::TempPath("cd-out"));
    QDir().mkpath(out);

    player::frmPlayerMain player;
    frmDialog window{&player};
    player::OutputFolder = out;
    {
        ModalDriver driver;
        window.Form_Load();
    }
    // what the extract window leaves: a ripped track in the work folder and the album's values
    const QString track = app::TempFolder() + "/01 Track.wav";
    std::vector<int16_t> samples(44100, 0); // a second of silence, two of tone, a second of silence
    // At 441 Hz one period takes 100 samples. The phase of 0.7 makes the first sample about 7730
    // instead of 0, so the tone starts and stops well above the silence and the crop has a sharp
    // edge.
    for (int i = 0; i < 2 * 44100; ++i)
        samples.push_back(static_cast<int16_t>(12000 * std::sin(2 * M_PI * 441 * i / 44100.0 + 0.7)));
    samples.resize(samples.size() + 44100, 0);
    ASSERT_TRUE(fixtures::WriteWav(track, samples, 44100, 1));
    ConvertingCD = 1;
    app::AlbumTitle = "Ripped Album";
    app::AlbumArtist = "Disc Artist";
    app::AlbumTrackTitles = {"First Song"};
    app::RippedTrackFiles = {};
    // Indexed by track number from 1, while the title list above starts at 0. This name, not the
    // queue's "01 Track", becomes the output's file name.
    app::RippedTrackFiles[1] = "01 First Song";
    player::OutputFolder = out;
    player::ChosenOutputFolder = out;
    window.lstQueue->addItem("01 Track.wav");
    window.lstFullFileName->addItem(track);
    window.btnStartConversion->setEnabled(true);
    window.TurnOn(OutputFormat::MP3);
    window.btnStartConversion->click();
    ASSERT_TRUE(
        app::WaitUntil([&] { return !messages.isEmpty() && window.State() == frmDialog::RunState::Idle; }, 60000));

    const QString result = out + "/01 First Song.mp3";
    ASSERT_TRUE(QFileInfo::exists(result)) << QDir(out).entryList(QDir::Files).join(", ").toStdString();
    // The source lasts four seconds, 176400 samples, and two remain. MP3 is made of whole frames,
    // hence the tolerance.
    EXPECT_NEAR(fixtures::ProbeDuration(result), 2.0, 0.1); // the silence at both ends is gone
    const QJsonObject tags = carry::Dump(result);
    EXPECT_EQ(Values(tags, "TIT2"), QStringList{"First Song"});
    EXPECT_EQ(Values(tags, "TPE1"), QStringList{"Disc Artist"});
    EXPECT_EQ(Values(tags, "TALB"), QStringList{"Ripped Album"});
    EXPECT_EQ(Values(tags, "TRCK"), QStringList{"1"});
    // These are globals, so they are put back before another test in the same process could take
    // the CD path.
    ConvertingCD = 0;
    app::RippedTrackFiles = {};
    app::AlbumTrackTitles.clear();
    filepick::ShowPickerMessage = nullptr;
}
