// The splitter's saves and sound changes through its real recorder: three splits as MP3, WAV and WMA
// checked by ffprobe, mutagen, python's wave and sox; the refusals before any file; a failing file that
// stops the run; the complete file; joining; inserting silence.
#include "common/FilesListed.h"
#include "common/Fixtures.h"
#include "commondialog/CommonDialog.h"
#include "media/Mp3Stream.h"
#include "player/state/PlayerState.h"
#include "recorder/ActiveSoundRecorder.h"
#include "recorder/SoundSession.h"
#include "splitter/SplitterState.h"
#include "splitter/frmExport.h"
#include "splitter/frmExportFile.h"
#include "splitter/frmSilence.h"
#include "splitter/frmSplitter.h"
#include "tags/GenreTable.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace splitter;

namespace {

// Drives a real frmSplitter as a user would. Its two answer hooks stand in for message boxes and
// modal dialogs: each message text goes into told and each dialog's object name into dialogs, both
// in order of appearance. A test loads a sound, stores splits, queues dialog answers and clicks a
// menu item, then compares these lists and the files in the output folder. The hooks capture this,
// so the object must stay where it was built.
struct Window {
    frmSplitter w;
    QStringList told;
    QStringList dialogs;
    // Plays the user on each modal dialog in turn; with none left, Cancel.
    std::vector<std::function<int(QDialog&)>> answers;

    // Installs the hooks before the event loop runs, then gives the start-up delay up to 5 s to
    // pass. The result of that wait is dropped, so a window that never gets ready shows up as a
    // failure in the test itself.
    Window()
    {
        // Questions and closing reports both come through here. Yes lets the question about
        // dropping the sound in memory go ahead, so loading a second sound also adds an entry to
        // told.
        w.MessageAnswer = [this](const QString& text, const QString&, QMessageBox::StandardButtons, QMessageBox::Icon) {
            told << text;
            return QMessageBox::Yes;
        };
        w.DialogAnswer = [this](QDialog& d) {
            dialogs << d.objectName();
            if (answers.empty()) {
                d.reject();
                return 0;
            }
            // The answer is copied out and taken off the list before it runs, so each one serves a
            // single dialog and the list has to follow the order in which the dialogs open.
            auto answer = answers.front();
            answers.erase(answers.begin());
            return answer(d);
        };
        (void)QTest::qWaitFor([this] { return w.FormatsDelayDone == 1; }, 5000);
    }
    recorder::ActiveSoundRecorder& rec() { return *w.ActiveSoundRecorder1; }
    // Puts the path in as the file dialog's answer, clicks Load or Join and waits for
    // RangeChanged, the last event of a successful load. The signal is connected before the click
    // so that an early one is not missed. Returns false if nothing arrives within 30 s.
    bool loadOrJoin(const QString& path, bool join)
    {
        w.dlgCommonDialog->Answer = [path](commondialog::CommonDialog& d, bool) { d.FileName = path; };
        bool ranged = false;
        const auto c = QObject::connect(&rec(), &recorder::ActiveSoundRecorder::RangeChanged, [&] { ranged = true; });
        if (join)
            w.mnuToolsAppendSound_Click();
        else
            w.mnuFileLoad_Click();
        const bool ok = QTest::qWaitFor([&] { return ranged; }, 30000);
        // The lambda refers to a local of this call. Left connected, the next RangeChanged would
        // write to a variable that no longer exists.
        QObject::disconnect(c);
        return ok;
    }
    // Stores a split by writing the selection labels, clicking Store and then typing the title
    // into the fields now shown. The times are whole seconds below 60: split(10, 15, "Two") gives
    // 00:00:10.000 and 00:00:15.000. As the labels are written directly, a split may also lie past
    // the end of the sound.
    void split(int startS, int endS, const QString& title, const QString& track = {})
    {
        w.LabelSelectionBegin->setText(QStringLiteral("00:00:%1.000").arg(startS, 2, 10, QLatin1Char('0')));
        w.LabelSelectionEnd->setText(QStringLiteral("00:00:%1.000").arg(endS, 2, 10, QLatin1Char('0')));
        w.cmdStore_Click();
        w.txtSTitle->setText(title);
        // The default argument is a null string and leaves the field as the window filled it. An
        // empty string that is not null would be typed in and clear it.
        if (!track.isNull())
            w.txtSTrack->setText(track);
    }
    // Takes the first message as the end of the run. told therefore has to be empty before the
    // save starts, or this returns at once with the files still being written.
    bool runEnded()
    {
        return QTest::qWaitFor([this] { return !told.isEmpty(); }, 60000);
    }
};

// Builds the answer for the format dialog: it checks one radio button each for format, rate,
// channels and sample size, then clicks OK. The strings are object names; findChild returns null
// for a name that does not exist, and setChecked would then be called through a null pointer.
std::function<int(QDialog&)> ExportAs(const char* format, const char* rate, bool mono = false, bool eightBits = false)
{
    return [=](QDialog& d) {
        d.findChild<QRadioButton*>(QLatin1String(format))->setChecked(true);
        d.findChild<QRadioButton*>(QLatin1String(rate))->setChecked(true);
        d.findChild<QRadioButton*>(QLatin1String(mono ? "OptionMono" : "OptionStereo"))->setChecked(true);
        d.findChild<QRadioButton*>(QLatin1String(eightBits ? "Option8bits" : "Option16bits"))->setChecked(true);
        // The cast is unchecked, so this answer has to stand in the list where the format dialog
        // opens and not where File Info does.
        static_cast<frmExport&>(d).CommandOK_Click();
        return 1;
    };
}

// Writes the tone once per file name and reuses it afterwards. Length and pitch are not compared
// with an existing file, so the same name must go with the same values wherever it is used.
QString Tone(const QString& name, double seconds, double hz = 440)
{
    const QString path = fixtures::TempPath(name);
    if (!QFileInfo::exists(path))
        fixtures::WriteToneWav(path, hz, seconds);
    return path;
}

// Tag values mutagen reads, one "key=value" per line.
QStringList MutagenTags(const QString& path)
{
    // Tags that have getall are mutagen's ID3 tags and are read frame by frame; the others, here
    // those of WMA, are read like a dictionary. The keys are asked for in a fixed order, so a
    // caller can compare the whole list. A key the file lacks adds no line, which is how a test
    // sees that no genre was written.
    const QString script = QStringLiteral(R"(
import sys, mutagen
f = mutagen.File(sys.argv[1])
tags = f.tags
out = []
if hasattr(tags, 'getall'):
    for key in ('TALB', 'TPE1', 'TIT2', 'TRCK', 'TYER', 'TDRC', 'TCON'):
        for frame in tags.getall(key):
            out.append('%s=%s' % (key, frame.text[0]))
else:
    for key in ('WM/AlbumTitle', 'Author', 'WM/Genre', 'Title', 'WM/Year', 'WM/TrackNumber'):
        for value in tags.get(key, []):
            out.append('%s=%s' % (key, value))
print('\n'.join(out))
)");
    QByteArray output;
    fixtures::RunPython(script, {path}, &output);
    // Without SkipEmptyParts a file with none of these tags would give a list holding one empty
    // string instead of an empty list.
    return QString::fromUtf8(output).trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Puts back the state that outlives a window: the delays, the stored splits, the format choice and
// the output folder are static or global, so one test's values would otherwise reach the next.
// Tests that loop over cases call SetUp again for each case for the same reason.
struct SavesTest : ::testing::Test {
    void SetUp() override
    {
        // Both delays have to be set before a Window is built, because its constructor already
        // waits for the start-up. Other tests raise them, so they are put back here each time.
        frmSplitter::StartupDelayMs = 0;
        frmSplitter::ExportDelayMs = 0;
        genres::InitGenre(); // as the converter window's load does
        frmSplitter::SoundBaseName = QStringLiteral("Tone");
        // The count alone would leave the old texts in the arrays, and some tests read the slots
        // directly, so the fields are emptied as well.
        StoredSplitCount = 0;
        for (SplitTexts* field : {&SplitStartTexts, &SplitEndTexts, &SplitDurationTexts, &SplitTitles,
                                  &SplitArtists, &SplitAlbums, &SplitTracks, &SplitGenres})
            field->fill(QString());
        // Clears the last format choice, from which the format dialog would otherwise preselect
        // its buttons.
        ExportFormatName.clear();
        ExportSampleRate = 0;
        ExportChannelsBits = {0, 0};
        // Every call takes the next number, out-1, out-2 and so on, so a directory listing shows
        // the files of one case and not those of the case before.
        folder = fixtures::TempPath(QStringLiteral("out-%1").arg(++runs));
        QDir().mkpath(folder);
        player::OutputFolder = folder;
    }
    QString folder;
    // Static because googletest builds a new fixture object for each test; a plain member would
    // start at 0 every time and hand out the same folder again.
    static inline int runs = 0;
};

} // namespace

// Runs the whole way from loading to tagged files once per format, each time cutting the same 30 s
// tone into 10, 5 and 15 s.
TEST_F(SavesTest, ThreeSplitsAsMp3WavAndWmaAreWrittenAndTagged)
{
    // No year is typed anywhere in this test, so the one found in the tags has to be the current
    // year supplied by the save.
    const QString year = QString::number(QDate::currentDate().year());
    // The first two columns name radio buttons, the last three are what ffprobe must report. The
    // WAV row changes rate, channels and sample size together; its codec is pcm_u8 because 8-bit
    // WAV samples are unsigned.
    const struct {
        const char* option;
        const char* rate;
        bool mono;
        bool eightBits;
        const char* extension;
        const char* codec;
        int hz;
        int channels;
    } runs[] = {
        {"OptionMp3", "Option44100", false, false, ".MP3", "mp3", 44100, 2},
        {"OptionWav", "Option22050", true, true, ".WAV", "pcm_u8", 22050, 1},
        {"OptionWMA", "Option48000", false, false, ".WMA", "wmav2", 48000, 2},
    };
    for (const auto& run : runs) {
        // googletest calls SetUp once per test, not once per row. Without this call the second
        // format would add its three splits to those of the first and write into the same folder.
        SetUp();
        Window s;
        ASSERT_TRUE(s.loadOrJoin(Tone(QStringLiteral("tone30.wav"), 30.0), false));
        s.split(0, 10, QStringLiteral("One"), QStringLiteral("07"));
        // Artist, album and genre are typed for the first split only. The checks below expect them
        // on all three files, so the later splits must take them over.
        s.w.txtSArtist->setText(QStringLiteral("Band"));
        s.w.txtSAlbum->setText(QStringLiteral("Live"));
        s.w.cboGenre->setEditText(QStringLiteral("Rock"));
        s.split(10, 15, QStringLiteral("Two"));
        s.split(15, 30, QStringLiteral("Three"));
        s.answers = {ExportAs(run.option, run.rate, run.mono, run.eightBits)};
        s.w.mnuFileExport_Click();
        ASSERT_TRUE(s.runEnded()) << run.extension;
        // Comparing the whole list also shows that nothing else was said on the way, and the next
        // line that only the format dialog opened.
        EXPECT_EQ(s.told, QStringList{QStringLiteral("Splits saved in ") + QDir::toNativeSeparators(folder)});
        EXPECT_EQ(s.dialogs, QStringList{QStringLiteral("frmExport")});
        // The typed track 07 is expected as 7. Two and Three had no track typed, so 2 and 3 are
        // the numbers the window gave them.
        const struct {
            const char* title;
            double seconds;
            const char* track;
        } files[] = {{"One", 10, "7"}, {"Two", 5, "2"}, {"Three", 15, "3"}};
        for (const auto& f : files) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(f.title) + QLatin1String(run.extension);
            ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
            EXPECT_EQ(fixtures::ProbeStreamValue(path, QStringLiteral("codec_name")), QLatin1String(run.codec));
            EXPECT_EQ(fixtures::ProbeStreamValue(path, QStringLiteral("sample_rate")).toInt(), run.hz);
            EXPECT_EQ(fixtures::ProbeStreamValue(path, QStringLiteral("channels")).toInt(), run.channels);
            // MP3 and WMA hold whole frames, so a file can run slightly past the cut. One MP3
            // frame is 1152 samples, about 26 ms at 44100 Hz, and 0.1 s leaves room for a few.
            EXPECT_NEAR(fixtures::ProbeDuration(path), f.seconds, 0.1) << path.toStdString();
            const QStringList tags = MutagenTags(path);
            const QString title = QLatin1String(f.title);
            if (QLatin1String(run.extension) == QLatin1String(".WMA")) {
                // The list is compared as a whole and in the script's key order. Since the script
                // also asks for WM/TrackNumber, this requires that a WMA file carries no track
                // number under that key.
                EXPECT_EQ(tags, (QStringList{QStringLiteral("WM/AlbumTitle=Live"), QStringLiteral("Author=Band"),
                                             QStringLiteral("WM/Genre=Rock"), QStringLiteral("Title=") + title,
                                             QStringLiteral("WM/Year=") + year}))
                    << path.toStdString();
            } else {
                EXPECT_TRUE(tags.contains(QStringLiteral("TALB=Live"))) << tags.join(QLatin1Char(',')).toStdString();
                EXPECT_TRUE(tags.contains(QStringLiteral("TPE1=Band")));
                EXPECT_TRUE(tags.contains(QStringLiteral("TIT2=") + title));
                EXPECT_TRUE(tags.contains(QStringLiteral("TRCK=") + QLatin1String(f.track)));
                // Either key will do: mutagen by default turns the TYER frame of an ID3v2.3 tag
                // into TDRC when it loads the file.
                EXPECT_TRUE(tags.contains(QStringLiteral("TYER=") + year) || tags.contains(QStringLiteral("TDRC=") + year));
                EXPECT_TRUE(tags.contains(QStringLiteral("TCON=Rock"))) << tags.join(QLatin1Char(',')).toStdString();
            }
            if (QLatin1String(run.extension) == QLatin1String(".WAV")) {
                // still plain RIFF for python's wave module and for sox
                EXPECT_EQ(fixtures::RunPython(QStringLiteral("import sys, wave\nw = wave.open(sys.argv[1])\n"
                                                             "assert w.getsampwidth() == 1 and w.getnchannels() == 1\n"),
                                              {path}),
                          0);
                // With -n as output and the stat effect, sox reads the sound through and writes no
                // file; only its exit code counts here.
                EXPECT_EQ(fixtures::Run(QStringLiteral("sox"), {path, QStringLiteral("-n"), QStringLiteral("stat")}), 0);
            }
        }
    }
}

// Exporting to the format the source already has must copy its frames instead of encoding them
// again. The test checks this by bit rate, by bytes and by the total number of samples.
TEST_F(SavesTest, SplitsOfAnMp3AtItsOwnFormatAreItsFramesTaggedAndGapless)
{
    const QString source = fixtures::TempPath(QStringLiteral("song.mp3"));
    ASSERT_TRUE(fixtures::FfmpegConvert(Tone(QStringLiteral("tone30.wav"), 30.0), source,
                                        {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
                                         QStringLiteral("96k")}));
    Window s;
    ASSERT_TRUE(s.loadOrJoin(source, false));
    QTest::qWait(100); // the file's frames are found beside its decoding
    s.split(0, 12, QStringLiteral("One"));
    s.split(12, 30, QStringLiteral("Two"));
    s.answers = {ExportAs("OptionMp3", "Option44100")};
    s.w.mnuFileExport_Click();
    ASSERT_TRUE(s.runEnded());
    const QByteArray sourceBytes = fixtures::ReadFile(source);
    qint64 samples = 0;
    for (const char* title : {"One", "Two"}) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(title) + QStringLiteral(".MP3");
        EXPECT_TRUE(MutagenTags(path).contains(QStringLiteral("TIT2=") + QLatin1String(title)));
        // not encoded again: 96 kbit/s frames of the source, whatever the recorder's own MP3 settings
        const auto piece = media::Mp3Stream::Scan(path);
        ASSERT_TRUE(piece);
        // Index 7 stands for 96 kbit/s in the MPEG-1 Layer III table, the rate the source was
        // encoded at above.
        EXPECT_EQ(piece->frames.back().bitRateIndex, 7);
        // The offset counts from the start of the file, tag included, so it can be used directly
        // to cut the frame out of the bytes read from disk.
        const qint64 at = piece->frames.back().offset;
        EXPECT_TRUE(sourceBytes.contains(fixtures::ReadFile(path).mid(at, piece->frames.back().size)));
        samples += piece->samples();
    }
    // The cut at 12 s is sample 529200, which is not a whole number of 1152-sample frames. The two
    // pieces must still add up to exactly the source's count, so no samples may be lost or counted
    // twice at the cut.
    EXPECT_EQ(samples, media::Mp3Stream::Scan(source)->samples());
}

// Takes one snapshot of the store and compares it after each command that could disturb it: Load,
// Join, both saves and New.
TEST_F(SavesTest, TheStoreOutlivesLoadJoinNewAndBothSavesAndNoGenreIsWrittenAsNone)
{
    // Copies eight fields from each of the slots 0 to 2. Splits are stored from slot 1 on, so slot
    // 2 is the second split, and slot 0 is included to catch a write to the wrong place.
    const auto storeNow = [] {
        QList<QStringList> fields;
        for (size_t i = 0; i <= 2; ++i)
            fields << QStringList{SplitStartTexts[i], SplitEndTexts[i], SplitDurationTexts[i], SplitTitles[i],
                                  SplitArtists[i],    SplitAlbums[i],   SplitTracks[i],        SplitGenres[i]};
        return fields;
    };
    Window s;
    ASSERT_TRUE(s.loadOrJoin(Tone(QStringLiteral("tone30.wav"), 30.0), false));
    s.split(0, 10, QStringLiteral("One"));
    s.w.txtSArtist->setText(QStringLiteral("Band"));
    s.split(10, 15, QStringLiteral("Two"));
    s.w.cmdForward_Click(); // the typed title goes into the store
    ASSERT_EQ(StoredSplitCount, 2);
    const QList<QStringList> stored = storeNow();
    // Band was typed while the first split was shown, so finding it in slot 2 proves that it was
    // carried over. Column 4 is the artist and column 7 the genre, which was never set.
    EXPECT_EQ(stored[2][4], QStringLiteral("Band"));
    EXPECT_TRUE(stored[2][7].isEmpty());

    ASSERT_TRUE(s.loadOrJoin(Tone(QStringLiteral("tone20.wav"), 20.0), false));
    // A single entry means that the first load, into an empty editor, asked nothing and that only
    // the second one did.
    EXPECT_EQ(s.told, QStringList{QStringLiteral("A recording session is actually in memory: do you want to create a new one?")});
    EXPECT_EQ(storeNow(), stored) << "Load";
    EXPECT_EQ(s.w.SplitNumber->text(), QStringLiteral("2"));
    EXPECT_EQ(s.w.txtSTitle->text(), QStringLiteral("Two"));

    const QString clip = fixtures::TempPath(QStringLiteral("dc1.wav"));
    // 44100 * 2 interleaved values are one second of stereo. The sound is 21 s long after the
    // join, so both stored splits still lie inside it.
    ASSERT_TRUE(fixtures::WriteWav(clip, std::vector<int16_t>(44100 * 2, 1000), 44100, 2));
    ASSERT_TRUE(s.loadOrJoin(clip, true));
    EXPECT_EQ(storeNow(), stored) << "Join";

    // The question asked by the second load is still in the list, and runEnded would take it for
    // the end of the save.
    s.told.clear();
    // Saving the complete file opens two dialogs, the format first and File Info second, so the
    // answers stand in that order. Image3_Click is what confirms File Info.
    s.answers = {ExportAs("OptionMp3", "Option44100"), [](QDialog& d) {
                     auto& info = static_cast<frmExportFile&>(d);
                     info.txtSTitle->setText(QStringLiteral("Whole"));
                     info.Image3_Click();
                     return 1;
                 }};
    s.w.mnuSaveFile_Click();
    ASSERT_TRUE(s.runEnded());
    EXPECT_EQ(s.told, QStringList{QStringLiteral("File saved in ") + QDir::toNativeSeparators(folder)});
    EXPECT_EQ(storeNow(), stored) << "Save Complete File";

    s.told.clear();
    s.answers = {ExportAs("OptionMp3", "Option44100")};
    s.w.mnuFileExport_Click();
    ASSERT_TRUE(s.runEnded());
    EXPECT_EQ(s.told, QStringList{QStringLiteral("Splits saved in ") + QDir::toNativeSeparators(folder)});
    EXPECT_EQ(storeNow(), stored) << "Save Splits";
    // the stored times cut the sound loaded now, under the stored titles
    const struct {
        const char* title;
        double seconds;
    } files[] = {{"One", 10}, {"Two", 5}};
    for (const auto& f : files) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(f.title) + QStringLiteral(".MP3");
        EXPECT_NEAR(fixtures::ProbeDuration(path), f.seconds, 0.1) << f.title;
        const QStringList tags = MutagenTags(path);
        EXPECT_TRUE(tags.contains(QStringLiteral("TIT2=") + QLatin1String(f.title))) << tags.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(tags.contains(QStringLiteral("TPE1=Band"))) << f.title;
        // An empty genre must leave the frame out altogether. filter matches any line containing
        // TCON, so a frame with a placeholder text would be found too.
        EXPECT_TRUE(tags.filter(QStringLiteral("TCON")).isEmpty()) << tags.join(QLatin1Char(',')).toStdString();
    }

    s.w.mnuFileNew_Click();
    EXPECT_EQ(storeNow(), stored) << "New";
}

// Reads the name filters from the Load dialog and applies them to a folder with eight sound files
// and one text file. The names mix upper and lower case, so a filter that minds the case would
// miss some.
TEST_F(SavesTest, TheLoadDialogListsTheSongsOfAFolder)
{
    const QString songs = fixtures::TempPath(QStringLiteral("splitter-songs"));
    QDir().mkpath(songs);
    const QStringList names = {QStringLiteral("a.mp3"), QStringLiteral("B.MP3"), QStringLiteral("c.wav"),
                               QStringLiteral("d.ogg"), QStringLiteral("e.m4a"), QStringLiteral("f.flac"),
                               QStringLiteral("g.wma"), QStringLiteral("h.aiff")};
    for (const QString& name : names + QStringList{QStringLiteral("notes.txt")})
        ASSERT_TRUE(fixtures::WriteFile(songs + QLatin1Char('/') + name, "x"));
    Window s;
    QStringList filters;
    // Clearing the file name is how the user's Cancel looks to the window, so only the filters are
    // picked up and nothing is loaded.
    s.w.dlgCommonDialog->Answer = [&](commondialog::CommonDialog& d, bool) {
        filters = d.NameFilters();
        d.FileName.clear();
    };
    s.w.mnuFileLoad_Click();
    QStringList expected = names;
    // The default sort is case sensitive and puts capitals first, so B.MP3 comes before a.mp3. The
    // next expectation but one relies on the same order.
    expected.sort();
    EXPECT_EQ(fixtures::FilesListedBy(filters, 0, songs), expected);
    EXPECT_EQ(fixtures::FilesListedBy(filters, 1, songs), (QStringList{QStringLiteral("B.MP3"), QStringLiteral("a.mp3")}));
}

// Each case must end in one message, with no dialog opened and no file written.
TEST_F(SavesTest, SaveSplitsStopsBeforeAnyFileOnBadTitlesNoSplitsOrNoFolder)
{
    // Titles that differ only in case count as duplicates. The fourth case has titles that differ
    // by a right-to-left mark, which is dropped from file names, so both would end up as the same
    // file. The last column tells whether an output folder is set.
    const struct {
        const char* name;
        QStringList titles;
        bool folder;
    } cases[] = {
        {"no split", {}, true},
        {"empty title", {QStringLiteral("A"), QString()}, true},
        {"duplicate titles", {QStringLiteral("Same"), QStringLiteral("same")}, true},
        {"duplicate file names", {QStringLiteral("Same"), QStringLiteral("Sa\u200Fme")}, true},
        {"no folder", {QStringLiteral("A")}, false},
    };
    for (const auto& c : cases) {
        SetUp();
        Window s;
        // Puts four seconds of stereo straight into the session: 44100 * 2 * 4 values of 100. This
        // skips decoding a file and is enough for the one-second splits below.
        s.rec().session().loadOrAppend(44100, 2, wavplayer::Samples(44100 * 2 * 4, 100));
        int start = 0;
        for (const QString& title : c.titles) {
            s.split(start, start + 1, title);
            ++start;
        }
        if (!c.folder)
            player::OutputFolder.clear();
        // An answer is ready although none should be needed. That dialogs stays empty shows the
        // refusal came before the format dialog.
        s.answers = {ExportAs("OptionWav", "Option44100")};
        s.w.mnuFileExport_Click();
        // Checked without waiting, because the refusal is expected to be given during the click
        // itself.
        EXPECT_EQ(s.told.size(), 1) << c.name;
        EXPECT_TRUE(s.dialogs.isEmpty()) << c.name;
        // Lets the event loop run for a moment, so that a save started by mistake would have a
        // chance to leave a file.
        QTest::qWait(50);
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << c.name;
        EXPECT_FALSE(QFileInfo::exists(fixtures::TempPath(QStringLiteral("x.WAV")))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/a"))) << c.name;
    }
}

// Covers three things a title may hold that a file name must not: direction marks, line breaks and
// too many characters.
TEST_F(SavesTest, TitlesNameTheirFilesWithoutLineBreaksOrMarksAndWithinAFileNamesLength)
{
    Window s;
    s.rec().session().loadOrAppend(44100, 2, wavplayer::Samples(44100 * 2 * 4, 100));
    s.split(0, 1, QStringLiteral("In\u202Etro\u2066"));
    // 300 characters are more than the 255 that common file systems allow for a name. The title is
    // expected to be cut to 240, which makes 244 with the extension.
    s.split(1, 2, QString(300, QLatin1Char('L')));
    // A stored title can hold a line break (from the tags of the sound it was taken from).
    SplitTitles[1] += QStringLiteral("\r\n\u200F");
    s.answers = {ExportAs("OptionWav", "Option44100")};
    s.w.mnuFileExport_Click();
    ASSERT_TRUE(s.runEnded());
    EXPECT_EQ(s.told, QStringList{QStringLiteral("Splits saved in ") + QDir::toNativeSeparators(folder)});
    // Slot 1 is the first split, so the line break and mark added to its stored title have to
    // vanish along with the two marks typed into it, leaving Intro.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Intro.WAV"), QString(240, QLatin1Char('L')) + QStringLiteral(".WAV")}));
}

// Titles name their files as typed, blanks at both ends kept; a separator becomes a hyphen, so no file lands
// outside the chosen folder.
TEST_F(SavesTest, TitlesKeepTheirBlanksAndASeparatorBecomesAHyphen)
{
    Window s;
    s.rec().session().loadOrAppend(44100, 2, wavplayer::Samples(44100 * 2 * 4, 100));
    s.split(0, 1, QStringLiteral(" Intro "));
    s.split(1, 2, QStringLiteral("AC/DC"));
    // If the separator were kept, this title would lead out of the folder into its parent. It has
    // to become ..-Escape Test, and the last check looks for the file in the parent.
    s.split(2, 3, QStringLiteral("../Escape Test"));
    s.w.cmdForward_Click();
    s.answers = {ExportAs("OptionWav", "Option44100")};
    s.w.mnuFileExport_Click();
    ASSERT_TRUE(s.runEnded());
    EXPECT_EQ(s.told, QStringList{QStringLiteral("Splits saved in ") + QDir::toNativeSeparators(folder)});
    // On Unix a name that starts with a dot is hidden, so without QDir::Hidden the third file
    // would be missing from the list. By name, the blank sorts before the dot and the dot before
    // the letters.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral(" Intro .WAV"), QStringLiteral("..-Escape Test.WAV"),
                           QStringLiteral("AC-DC.WAV")}));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder).path() + QStringLiteral("/Escape Test.WAV")));
}

// Holds a run in its pause to try two more saves, then lets it go on into a file that cannot be
// written.
TEST_F(SavesTest, AFailingFileStopsTheRunAndASecondSaveIsRefusedMeanwhile)
{
    Window s;
    s.rec().session().loadOrAppend(44100, 2, wavplayer::Samples(44100 * 2 * 6, 100));
    s.split(0, 2, QStringLiteral("First"));
    s.split(2, 4, QStringLiteral("Second"));
    s.split(4, 6, QStringLiteral("Third"));
    QDir(folder).mkdir(QStringLiteral("Second.WAV")); // a folder where the file should go
    // Long enough that the pause cannot end by itself while the refusals are checked. SetUp sets
    // it back to 0 for the next test.
    frmSplitter::ExportDelayMs = 60000;
    s.answers = {ExportAs("OptionWav", "Option44100")};
    s.w.mnuFileExport_Click();
    // An active tmrDelay is the sign that the run is in its pause and still under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.w.tmrDelay->isActive(); }, 30000));
    s.w.mnuFileExport_Click();
    s.w.mnuSaveFile_Click();
    // One refusal for each of the two clicks. The single dialog is that of the first export, so
    // the refused saves did not get as far as asking for a format.
    EXPECT_EQ(s.told.size(), 2);
    EXPECT_EQ(s.dialogs.size(), 1);
    // The two refusals have to go first, as runEnded would otherwise return on them.
    s.told.clear();
    // The timer is stopped and its handler called by hand, which spares the minute and keeps the
    // timer from firing a second time.
    s.w.tmrDelay->stop();
    s.w.tmrDelay_Timer(); // the pause is over
    ASSERT_TRUE(s.runEnded());
    // The failure is the only message, so no report of success may follow it. The file finished
    // before it stays on disk and the third is not started.
    EXPECT_EQ(s.told, QStringList{QStringLiteral("Cannot save file ") +
                                  QDir::toNativeSeparators(folder + QStringLiteral("/Second.WAV"))});
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/First.WAV")).isFile());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Third.WAV")));
    // The progress timer and the wait cursor must be put back on failure too, not only after a
    // complete run.
    EXPECT_FALSE(s.w.tmrLoading->isActive());
    EXPECT_NE(s.w.cursor().shape(), Qt::WaitCursor);
}

// The first dialog is destroyed at the end of its block, so what the second one shows can only
// come from the stored choice.
TEST_F(SavesTest, TheFormatDialogReopensOnTheStoredChoice)
{
    {
        frmExport first;
        first.Option22050->setChecked(true);
        first.OptionWMA->setChecked(true);
        first.OptionMono->setChecked(true);
        first.CommandOK_Click();
    }
    EXPECT_EQ(ExportSampleRate, 22050);
    frmExport again;
    EXPECT_TRUE(again.Option22050->isChecked());
    EXPECT_TRUE(again.OptionWMA->isChecked());
    EXPECT_TRUE(again.OptionMono->isChecked());
    // The sample size was not touched in the first dialog, so 16 bits is what an untouched choice
    // has to come back as.
    EXPECT_TRUE(again.Option16bits->isChecked());
    again.CommandOK_Click();
    EXPECT_EQ(ExportSampleRate, 22050);
    frmExport cancelled;
    cancelled.Option48000->setChecked(true);
    // A different rate is picked before the cancel, so an unchanged 22050 shows that Cancel drops
    // what was picked. ExportCancelled is then -1.
    cancelled.Cancel_Click();
    EXPECT_EQ(ExportCancelled, -1);
    EXPECT_EQ(ExportSampleRate, 22050);
}

TEST_F(SavesTest, CompleteFileIsNamedAndTaggedFromFileInfoAndCancelSavesNothing)
{
    Window s;
    ASSERT_TRUE(s.loadOrJoin(Tone(QStringLiteral("tone3.wav"), 3.0), false));
    // Makes an answer for File Info that types the given title and confirms. It also checks on
    // each opening that the title starts empty, which covers the openings that follow a title that
    // was not accepted.
    const auto fileInfo = [](const QString& title) {
        return [title](QDialog& d) {
            auto& info = static_cast<frmExportFile&>(d);
            EXPECT_TRUE(info.txtSTitle->text().isEmpty());
            EXPECT_EQ(info.cboGenre->count(), 126);
            info.txtSTitle->setText(title);
            info.txtSArtist->setText(QStringLiteral("Band"));
            info.txtSTrack->setText(QStringLiteral("3"));
            info.Image3_Click();
            return 1;
        };
    };
    // An empty title and one with a path in it both end without a file and without a message.
    // Split titles are treated differently: there a separator becomes a hyphen.
    for (const QString& title : {QString(), QStringLiteral("../Live Set")}) {
        s.answers = {ExportAs("OptionMp3", "Option44100"), fileInfo(title)};
        s.w.mnuSaveFile_Click();
    }
    // Only the format dialog has an answer. File Info then finds the list empty and is rejected by
    // the Window hook.
    s.answers = {ExportAs("OptionMp3", "Option44100")}; // File Info cancelled
    s.w.mnuSaveFile_Click();
    QTest::qWait(50);
    EXPECT_TRUE(s.told.isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    s.answers = {ExportAs("OptionMp3", "Option44100"), fileInfo(QStringLiteral("Live Set"))};
    s.w.mnuSaveFile_Click();
    ASSERT_TRUE(s.runEnded());
    EXPECT_EQ(s.told, QStringList{QStringLiteral("File saved in ") + QDir::toNativeSeparators(folder)});
    const QString path = folder + QStringLiteral("/Live Set.MP3");
    EXPECT_NEAR(fixtures::ProbeDuration(path), 3.0, 0.1);
    const QStringList tags = MutagenTags(path);
    EXPECT_TRUE(tags.contains(QStringLiteral("TIT2=Live Set"))) << tags.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(tags.contains(QStringLiteral("TPE1=Band")));
    EXPECT_TRUE(tags.contains(QStringLiteral("TRCK=3")));
    // Saving the complete file leaves the split fields alone, so the window still stands at split
    // 1.
    EXPECT_EQ(s.w.SplitNumber->text(), QStringLiteral("1"));
}

// Joins a constant clip to a tone, so the seam can be found by value, and then joins the same clip
// into a window without a sound.
TEST_F(SavesTest, JoinAppendsAndLoadsIntoAnEmptyEditor)
{
    const QString clip = fixtures::TempPath(QStringLiteral("dc3.wav"));
    ASSERT_TRUE(fixtures::WriteWav(clip, std::vector<int16_t>(44100 * 2 * 3, 1000), 44100, 2));
    {
        Window s;
        ASSERT_TRUE(s.loadOrJoin(Tone(QStringLiteral("tone18.wav"), 18.0), false));
        QStringList statuses;
        // The label is read one turn of the event loop after the signal, so that the window has
        // had its own turn to write the status whichever handler runs first.
        QObject::connect(&s.rec(), &recorder::ActiveSoundRecorder::LoadStarted,
                         [&] { QTimer::singleShot(0, [&] { statuses << s.w.lblStatus->text(); }); });
        ASSERT_TRUE(s.loadOrJoin(clip, true));
        EXPECT_EQ(s.rec().Editor.Duration(), 21000);
        EXPECT_EQ(s.w.JoiningFile, -1);
        EXPECT_EQ(statuses, QStringList{QStringLiteral("Joining file...")});
        const wavplayer::Samples& data = s.rec().Editor.Sound().copy(0, s.rec().Editor.Sound().frames());
        // Samples are interleaved, so second 18 begins at index 18 * 44100 * 2 = 1587600. The
        // first joined value, one two seconds into the clip and the very last must all be 1000.
        for (size_t i : {size_t(18 * 44100 * 2), size_t(20 * 44100 * 2), data.size() - 1})
            EXPECT_EQ(data[i], 1000) << i;
        EXPECT_EQ(s.w.LabelTotalDuration->text(), QStringLiteral("00:00:21.000"));
    }
    Window empty;
    // With nothing loaded, Join works like a load: the result is the clip alone, 3000 ms, and no
    // question is asked.
    ASSERT_TRUE(empty.loadOrJoin(clip, true));
    EXPECT_EQ(empty.rec().Editor.Duration(), 3000);
    EXPECT_TRUE(empty.told.isEmpty());
}

// First goes through the attempts that must leave the sound alone, then inserts one second and
// checks its place, its value and what follows it.
TEST_F(SavesTest, InsertSilenceAtTheSelectionWithinAnHour)
{
    const auto typed = [](const QString& text) {
        return [text](QDialog& d) {
            auto& dialog = static_cast<frmSilence&>(d);
            dialog.TextSilenceLength->setText(text);
            dialog.CommandOK_Click();
            return 1;
        };
    };
    Window s;
    ASSERT_TRUE(s.loadOrJoin(Tone(QStringLiteral("tone20.wav"), 20.0), false));
    // The new duration is there before the window has finished reloading. The chain is over once
    // TimerReload has stopped and the status text is gone.
    const auto waitReload = [&] {
        return QTest::qWaitFor([&] { return !s.w.TimerReload->isActive() && s.w.lblStatus->text().isEmpty(); }, 10000);
    };
    // Cancel, an empty text, no selection and a length past an hour leave the sound alone.
    s.rec().Waveform.SetSelection(1, 10000, 20000);
    s.answers = {[](QDialog& d) {
        static_cast<frmSilence&>(d).CommandCancel_Click();
        return 0;
    }};
    s.w.mnuToolsInsertSilence_Click();
    int flag = 0, a = 0, b = 0;
    s.rec().Waveform.GetSelection(flag, a, b);
    EXPECT_EQ(flag, 1); // Cancel keeps the selection
    s.answers = {typed(QString())};
    s.w.mnuToolsInsertSilence_Click();
    // Far more than the 3600000 ms of an hour, and also more than a 32-bit integer can hold. The
    // selection is set again on the next line, so the length is the only reason to refuse.
    s.answers = {typed(QStringLiteral("9999999999"))};
    s.rec().Waveform.SetSelection(1, 10000, 20000);
    s.w.mnuToolsInsertSilence_Click();
    // Cancel, the empty text and the excessive length have been tried by now, and together they
    // may give one message only.
    EXPECT_EQ(s.told.size(), 1);
    s.rec().Waveform.SetSelection(0, 0, 0);
    s.answers = {typed(QStringLiteral("1000"))};
    s.w.mnuToolsInsertSilence_Click();
    QTest::qWait(50);
    EXPECT_EQ(s.rec().Editor.Duration(), 20000);

    // The silence goes in at the start of the selection and replaces nothing: 20000 ms become
    // 21000, and the zeros run from second 10 to second 11.
    s.rec().Waveform.SetSelection(1, 10000, 20000);
    s.answers = {typed(QStringLiteral("1000"))};
    s.w.mnuToolsInsertSilence_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.rec().Editor.Duration() == 21000; }, 30000));
    ASSERT_TRUE(waitReload());
    const wavplayer::Samples& data = s.rec().Editor.Sound().copy(0, s.rec().Editor.Sound().frames());
    // The step is odd, so the loop lands on even and odd indexes in turn and tests both channels.
    for (size_t i = 10 * 44100 * 2; i < 11 * 44100 * 2; i += 997)
        ASSERT_EQ(data[i], 0) << i;
    // A tone passes through zero, so the check is made 25 frames after the silence, about a
    // quarter of the roughly 100 frames that one period of 440 Hz takes.
    EXPECT_NE(data[11 * 44100 * 2 + 50], 0);
    s.rec().Waveform.GetSelection(flag, a, b);
    EXPECT_EQ(flag, 0);
}

// The store outlasts the sound its splits were cut from. Save Splits saves the splits that hold some of the
// loaded sound (one that runs past the end up to it) and names the others in its last message; shown, such a
// split selects the sound's end, and plays no further.
TEST_F(SavesTest, SplitsHoldingNoneOfTheLoadedSoundArePassedOverAndNamed)
{
    Window s;
    ASSERT_TRUE(s.loadOrJoin(Tone(QStringLiteral("tone8.wav"), 8.0), false));
    // Measured against the 4 s sound loaded below, the first split fits, the second lies beyond
    // the end, the third is cut from 3 to 6 down to 3 to 4, and the last lies inside but has no
    // length.
    s.split(0, 2, QStringLiteral("Inside"));
    s.split(5, 8, QStringLiteral("Later"));
    s.split(3, 6, QStringLiteral("Across"));
    s.split(2, 2, QStringLiteral("Empty"));
    s.w.cmdForward_Click(); // the typed title goes into the store
    ASSERT_TRUE(s.loadOrJoin(Tone(QStringLiteral("tone4.wav"), 4.0), false));
    s.told.clear();
    s.answers = {ExportAs("OptionWav", "Option44100")};
    s.w.mnuFileExport_Click();
    ASSERT_TRUE(s.runEnded());
    EXPECT_EQ(s.told, QStringList{QStringLiteral("Splits saved in ") + QDir::toNativeSeparators(folder) +
                                  QStringLiteral("\n\nThese stored splits hold none of the loaded sound, which lasts "
                                                 "00:00:04.000, and were not saved: \"Later\" (00:00:05.000 to "
                                                 "00:00:08.000), \"Empty\" (00:00:02.000 to 00:00:02.000).")});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("Across.WAV"), QStringLiteral("Inside.WAV")}));
    // WAV is not bound to compressed frames, so the tolerance can be ten times tighter than for
    // MP3. Across must last 1 s, from 3 s to the end at 4 s.
    EXPECT_NEAR(fixtures::ProbeDuration(folder + QStringLiteral("/Inside.WAV")), 2.0, 0.01);
    EXPECT_NEAR(fixtures::ProbeDuration(folder + QStringLiteral("/Across.WAV")), 1.0, 0.01);
    EXPECT_EQ(StoredSplitCount, 4) << "nothing leaves the store";

    // With none of them holding sound, nothing is saved and the message says so.
    StoredSplitCount = 0;
    // Only the count was set back, so this split is stored as the first one again. At 6 to 8 s it
    // lies wholly past the 4 s sound.
    s.split(6, 8, QStringLiteral("Gone"));
    s.w.cmdForward_Click();
    s.told.clear();
    s.answers = {ExportAs("OptionWav", "Option44100")};
    s.w.mnuFileExport_Click();
    // Checked straight after the click: with nothing to write, the message has to come without a
    // run. The two files counted next are those of the first export.
    EXPECT_EQ(s.told, QStringList{QStringLiteral("No split was saved. These stored splits hold none of the loaded "
                                                 "sound, which lasts 00:00:04.000, and were not saved: \"Gone\" "
                                                 "(00:00:06.000 to 00:00:08.000).")});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

// The split begins at 5 s in a 4 s sound, so showing it must give an empty selection at 4 s.
TEST_F(SavesTest, ASplitOutsideTheSoundSelectsItsEndAndPlaysNothing)
{
    const auto loadFourSeconds = [](Window& s) {
        s.rec().session().loadOrAppend(44100, 2, wavplayer::Samples(44100 * 2 * 4, 100));
    };
    SetUp();
    Window s;
    loadFourSeconds(s);
    s.split(5, 8, QStringLiteral("Past"));
    s.w.btnShow_Click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return s.w.LabelSelectionBegin->text() == QStringLiteral("00:00:04.000"); }, 30000));
    EXPECT_EQ(s.w.LabelSelectionEnd->text(), QStringLiteral("00:00:04.000"));
    s.w.BtnOffsetPlay_Click();
    // Playback would start through events, so the state is read only after they have had time to
    // arrive.
    QTest::qWait(300);
    EXPECT_EQ(s.w.PlaybackState, 0);
}
