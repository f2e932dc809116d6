// The run's AAC, M4A and MP4 output through the player's recorder: a mixed queue in each format, the CD
// album's tags and cover, the tag entry dialog's answer, a failed encode and Cancel.

#include "RunFixture.h"

#include "converter/frmAACID.h"

#include "app/SharedState.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "id3component/ID3TagComponent.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

// The output's tags as mutagen reads them: title|artist|album|track|genre|covers.
QString Mp4Tags(const QString& path)
{
    // A missing tag prints as an empty field and a missing track number as 0, so a file with no
    // tags at all reads "|||0||0". The "or {}" keeps the script from failing on such a file, and
    // the doubled backslash leaves the \xa9 escape for Python to read.
    QByteArray out;
    fixtures::RunPython(QStringLiteral("import sys, mutagen\n"
                                       "t = mutagen.File(sys.argv[1]).tags or {}\n"
                                       "g = lambda k: t[k][0] if k in t else ''\n"
                                       "trk = t['trkn'][0][0] if 'trkn' in t else 0\n"
                                       "print('|'.join([g('\\xa9nam'), g('\\xa9ART'), g('\\xa9alb'), str(trk),\n"
                                       "  g('\\xa9gen'), str(len(t.get('covr', [])))]))\n"),
                        {path}, &out);
    return QString::fromUtf8(out).trimmed();
}

// ffprobe prints the container names and, where the file has one, the major brand on separate
// lines. simplified() joins them with one space and drops the brand's padding, which gives
// "mov,mp4,m4a,3gp,3g2,mj2 M4A" for an M4A file.
QString FormatName(const QString& path)
{
    QByteArray out;
    fixtures::Run(QStringLiteral("ffprobe"),
                  {"-v", "error", "-show_entries", "format=format_name:format_tags=major_brand", "-of",
                   "default=nw=1:nk=1", path},
                  &out);
    return QString::fromUtf8(out).simplified();
}

// Adds the AAC settings to the plain run fixture. Most tests here run without the tag entry
// dialog; the one that needs it turns it back on for itself.
class AacRun : public ConversionRun {
protected:
    // The base goes first, since the window and folders come from it. The tag component is one
    // shared object, so it is replaced with an empty one lest a tag from an earlier test reach
    // this test's files. With AACAddCover at 1 the CD test can expect a cover in its outputs.
    void SetUp() override
    {
        ConversionRun::SetUp();
        NoAACTagForm = 1;
        AACAddCover = 1;
        id3component::TagComponent() = id3component::ID3TagComponent{};
    }
    // A two-second tone in each of the queue's source types, the MP3 one tagged.
    void makeMixedSources()
    {
        ASSERT_TRUE(fixtures::WriteToneWav(input("tone.wav"), 440, 2.0));
        ASSERT_TRUE(fixtures::FfmpegConvert(input("tone.wav"), input("Tagged.mp3"),
                                            {"-metadata", "title=Mp3 Title", "-metadata", "artist=Mp3 Artist",
                                             "-metadata", "album=Mp3 Album", "-metadata", "genre=Rock"}));
        ASSERT_TRUE(fixtures::FfmpegConvert(input("tone.wav"), input("Lossless.flac")));
        ASSERT_TRUE(fixtures::FfmpegConvert(input("tone.wav"), input("Apple.m4a"), {"-c:a", "aac"}));
        ASSERT_TRUE(fixtures::FfmpegConvert(input("tone.wav"), input("Windows.wma"),
                                            {"-c:a", "wmav2", "-metadata", "title=Wma Title", "-metadata",
                                             "artist=Wma Artist", "-metadata", "album=Wma Album", "-metadata",
                                             "track=7"}));
        // The MP3 leads so that the run begins with an entry that is encoded straight away.
        // tone.wav is the source of the other four and also an entry itself, without tags.
        queue({"Tagged.mp3", "Lossless.flac", "Apple.m4a", "Windows.wma", "tone.wav"});
    }
};

// Runs the same five entries once for each output format in one window, so it also shows that a
// finished run leaves the window fit for the next one.
TEST_F(AacRun, AMixedQueueBecomesAacM4aAndMp4Files)
{
    makeMixedSources();
    const struct {
        OutputFormat format;
        const char* extension;
        const char* container;
    } cases[] = {{OutputFormat::AAC, ".aac", "aac"},
                 {OutputFormat::M4A, ".m4a", "mov,mp4,m4a,3gp,3g2,mj2 M4A"},
                 {OutputFormat::MP4, ".mp4", "mov,mp4,m4a,3gp,3g2,mj2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        // An emptied folder makes outputs() list this format's files only.
        QDir(folder + "/out").removeRecursively();
        QDir().mkpath(folder + "/out");
        messages.clear();
        id3component::TagComponent() = id3component::ID3TagComponent{};
        window.TurnOn(c.format);
        // A finished run leaves a later row current, and a start from a later row raises a
        // question that nothing here would answer.
        window.lstQueue->setCurrentRow(0);
        window.btnStartConversion->click();
        EXPECT_EQ(window.State(), frmDialog::RunState::Encoding); // the first entry goes to the encoder as it is
        ASSERT_TRUE(waitForMessage());
        EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion complete. Files saved in " + OutputFolder});
        const QString e = QLatin1String(c.extension);
        // The small "tone" comes last because capitals sort before small letters when case counts.
        ASSERT_EQ(outputs(), (QStringList{"Apple" + e, "Lossless" + e, "Tagged" + e, "Windows" + e, "tone" + e}));
        for (const QString& name : outputs()) {
            const QString path = folder + "/out/" + name;
            EXPECT_EQ(fixtures::ProbeStreamValue(path, "codec_name"), "aac") << name.toStdString();
            // Only the start is compared. The M4A case demands its brand after the container
            // names, while the MP4 text stops at the names, so the brand is left open there.
            EXPECT_TRUE(FormatName(path).startsWith(QLatin1String(c.container))) << FormatName(path).toStdString();
            // Encoders pad the stream to whole frames. At 44.1 kHz a frame of 1024 samples lasts
            // about 23 ms, so the margin is roughly six frames.
            EXPECT_NEAR(fixtures::ProbeDuration(path), 2.0, 0.15) << name.toStdString();
        }
        // A raw .aac stream has no MP4 tag atoms for Mp4Tags to read. In the other two formats the
        // sources' tags must have followed their own entries: the MP3 carries no track number,
        // hence 0, and the WMA no genre, hence the empty field.
        if (c.format != OutputFormat::AAC) {
            EXPECT_EQ(Mp4Tags(folder + "/out/Tagged" + e), "Mp3 Title|Mp3 Artist|Mp3 Album|0|Rock|0");
            EXPECT_EQ(Mp4Tags(folder + "/out/Windows" + e), "Wma Title|Wma Artist|Wma Album|7||0");
        }
        EXPECT_FALSE(QFileInfo::exists(app::ProgramFile("Temp.wav")));
        // the line names the format the run makes
        EXPECT_TRUE(window.viewEvent->text().endsWith("  Start ConvertTo" + e.mid(1).toUpper()))
            << window.viewEvent->text().toStdString();
    }
}

// Track tags must come from the shared album data and not from the preset output tags, with the
// cover taken from the program folder.
TEST_F(AacRun, ACdRunCarriesTheAlbumAndTheCdWindowsCover)
{
    ConvertingCD = 1;
    app::AlbumTitle = "Disc";
    app::AlbumArtist = "Band";
    // Each track lacks one value. Track 1 has no artist of its own and falls back to the album's
    // "Band"; track 2 has its own artist, "Guest", but no title.
    app::AlbumTrackTitles = QStringList{"First Song", ""};
    app::AlbumTrackArtists = QStringList{"", "Guest"};
    app::AlbumGenreIndex = 8; // Jazz
    app::AlbumYear = "2004";
    window.AudioConvert1->OutputTags.Title = "Automatic"; // what Go preset for every track
    QImage cover(40, 40, QImage::Format_RGB32);
    cover.fill(Qt::red);
    ASSERT_TRUE(cover.save(app::ProgramFile("NewPhoto.jpg"), "JPG"));
    ASSERT_TRUE(fixtures::WriteToneWav(input("01 First Song.wav"), 440, 1.0));
    ASSERT_TRUE(fixtures::WriteToneWav(input("02 Second.wav"), 660, 1.0));
    // The two lists run in parallel: a row's shown name in lstQueue belongs to the full path at
    // the same row of lstFullFileName.
    window.lstQueue->addItems({"01 First Song", "02 Second"});
    window.lstFullFileName->addItems({input("01 First Song.wav"), input("02 Second.wav")});
    window.TurnOn(OutputFormat::MP4);
    window.btnStartConversion_Click();
    ASSERT_TRUE(waitForMessage());
    // The cover lies in the shared program folder, so it is removed before the checks; left there,
    // it could end up in another test's files.
    QFile::remove(app::ProgramFile("NewPhoto.jpg"));
    // A CD run ends with its own wording: a comma instead of the full stop, and a line break at
    // the end.
    EXPECT_EQ(messages, QStringList{"Audio Converter: Conversion complete, files saved in " + OutputFolder + "\r\n"});
    EXPECT_EQ(ConvertingCD, 0);
    EXPECT_EQ(Mp4Tags(folder + "/out/01 First Song.mp4"), "First Song|Band|Disc|1|Jazz|1");
    // No title for track 2: the run names it after its number, whatever Go preset.
    EXPECT_EQ(Mp4Tags(folder + "/out/02 Second.mp4"), "Track 02|Guest|Disc|2|Jazz|1");
}

// Four entries make three dialogs. complete.flac has title, artist and album and passes without
// one; the others each lack at least the album.
TEST_F(AacRun, TheTagEntryDialogAsksWhenAnAlbumTitleOrArtistIsMissingAndItsAnswerGoesIntoThatFile)
{
    NoAACTagForm = 0;
    ASSERT_TRUE(fixtures::WriteToneWav(input("bare.wav"), 440, 1.0));
    ASSERT_TRUE(fixtures::WriteToneWav(input("plain.wav"), 440, 1.0));
    ASSERT_TRUE(
        fixtures::FfmpegConvert(input("bare.wav"), input("complete.flac"),
                                {"-metadata", "title=Whole", "-metadata", "artist=Band", "-metadata", "album=Record"}));
    // tagged, though without an album: asked, starting from its own title and artist
    ASSERT_TRUE(fixtures::FfmpegConvert(input("bare.wav"), input("partial.flac"),
                                        {"-metadata", "title=Flac Title", "-metadata", "artist=Flac Artist"}));
    queue({"complete.flac", "partial.flac", "bare.wav", "plain.wav"});
    window.TurnOn(OutputFormat::M4A);
    QStringList named;
    QStringList offered;
    // Makes one handler for the driver. A null title or artist leaves the offered text as it
    // stands, which shows that the file's own tags survive an untouched field. The inner lambda
    // copies the three pointers, since the parameters are gone when it runs; named and offered are
    // references and must outlive the driver.
    const auto answer = [&](const char* title, const char* artist, const char* album) {
        return [&named, &offered, title, artist, album](QWidget* dialog) {
            auto* form = qobject_cast<frmAACID*>(dialog);
            ASSERT_NE(form, nullptr);
            named << QFileInfo(form->lblFile->toolTip()).fileName();
            offered << form->txtTitle->text() + "|" + form->txtArtist->text() + "|" + form->txtAlbum->text();
            if (title)
                form->txtTitle->setText(QLatin1String(title));
            if (artist)
                form->txtArtist->setText(QLatin1String(artist));
            form->txtAlbum->setText(QLatin1String(album));
            // Typed with a leading zero, the track must come out as the number 7.
            form->txtTrack->setText("07");
            form->cmdOK->click();
        };
    };
    // The handlers are used in the order the dialogs open. The second types quotes, a command
    // substitution, a semicolon and trailing backslashes, all of which must arrive in the tags
    // character for character.
    ModalDriver driver({answer(nullptr, nullptr, "Typed Album"),
                        answer("Say \"Hi\" $(touch x); done", "C:\\Artist\\", "Other Album"),
                        [&named](QWidget* dialog) {
                            auto* form = qobject_cast<frmAACID*>(dialog);
                            ASSERT_NE(form, nullptr);
                            named << QFileInfo(form->lblFile->toolTip()).fileName();
                            EXPECT_TRUE(form->txtAlbum->text().isEmpty()) << "nothing typed for plain.wav";
                            form->cmdCancel->click();
                        }});
    window.btnStartConversion_Click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(driver.seen, (QStringList{"frmAACID", "frmAACID", "frmAACID"}));
    EXPECT_EQ(named, (QStringList{"partial.flac", "bare.wav", "plain.wav"}));
    // Two entries only, because the cancelling handler does not add to this list. partial.flac
    // offers what it has and bare.wav offers nothing.
    EXPECT_EQ(offered, (QStringList{"Flac Title|Flac Artist|", "||"}));
    EXPECT_EQ(Mp4Tags(folder + "/out/complete.m4a"), "Whole|Band|Record|0||0");
    EXPECT_EQ(Mp4Tags(folder + "/out/partial.m4a"), "Flac Title|Flac Artist|Typed Album|7||0");
    EXPECT_EQ(Mp4Tags(folder + "/out/bare.m4a"), "Say \"Hi\" $(touch x); done|C:\\Artist\\|Other Album|7||0");
    // After Cancel the one demand is that neither album typed for the earlier files has slipped
    // into this one.
    const QString plain = Mp4Tags(folder + "/out/plain.m4a");
    EXPECT_FALSE(plain.contains("Typed Album") || plain.contains("Other Album")) << plain.toStdString();
    // A shell given the typed title would have created a file named x; there must be none beside
    // the sources.
    EXPECT_FALSE(QFileInfo::exists(folder + "/in/x"));
}

// An encode the recorder refuses must stop the run before the two good files behind it are
// touched.
TEST_F(AacRun, AFailedEncodeEndsTheRunWithItsError)
{
    ASSERT_TRUE(fixtures::WriteFile(input("broken.m4a"), QByteArray(4000, 'z')));
    ASSERT_TRUE(fixtures::WriteToneWav(input("after.wav"), 440, 0.5));
    ASSERT_TRUE(fixtures::WriteToneWav(input("skipped.wav"), 440, 0.5));
    queue({"broken.m4a", "after.wav", "skipped.wav"});
    window.TurnOn(OutputFormat::M4A);
    ContinueOnError = 0; // errors stop the run
    ModalDriver driver; // the folder dialog of the reload, should one open
    window.btnStartConversion_Click();
    // Two messages are due: the error box for the entry, then the closing one for the run.
    ASSERT_TRUE(app::WaitUntil([this] { return messages.size() == 2; }, 60000));
    // The box has no title, so the recorded text begins with the colon. The two spaces after
    // "Error" belong to the text on this path; the errors of the server and of a decode have one.
    EXPECT_EQ(messages.at(0), QStringLiteral(": Error  %1 - File cannot be converted")
                                  .arg(recorder::ActiveSoundRecorder::ConvertInputUnreadable));
    EXPECT_TRUE(messages.at(1).startsWith("Velbrook: Conversion aborted, files saved in "));
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_EQ(window.lstQueue->currentRow(), 1); // the entry after the failed one
    EXPECT_EQ(window.State(), frmDialog::RunState::Idle);
    EXPECT_FALSE(window.Scroller->isVisible());
}

TEST_F(AacRun, CancelStopsAnEncodeAtOnce)
{
    // A minute of sound keeps the encoder busy long enough for Cancel to meet it at work.
    ASSERT_TRUE(fixtures::WriteToneWav(input("long.wav"), 440, 60.0));
    queue({"long.wav"});
    window.TurnOn(OutputFormat::M4A);
    window.btnStartConversion->click();
    ASSERT_EQ(window.State(), frmDialog::RunState::Encoding);
    // During an encode the moving image takes the place of the percent bar, and the bar must be
    // back after the run. isVisibleTo asks about the widget's own state, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(window.Scroller->isVisibleTo(&window));
    EXPECT_FALSE(window.ProgressConvert->isVisibleTo(&window));
    window.btnAbort->click();
    ASSERT_TRUE(waitForMessage());
    EXPECT_EQ(messages,
              QStringList{"Audio Converter: Conversion aborted. Files saved in " + OutputFolder + "\r\n0 of 1 converted"});
    EXPECT_TRUE(outputs().isEmpty());
    EXPECT_TRUE(window.ProgressConvert->isVisibleTo(&window));
}

} // namespace
