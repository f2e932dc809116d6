// Real saves of the editor through its recorder: each format written, read back by ffprobe and mutagen
// with the tags the save carries, and the failures: an encoding that fails, a save while one encodes, a
// save over the sound's own song that fails or is cut off.
#include "app/AppFolder.h"
#include "app/RunFolder.h"
#include "app/SharedState.h"
#include "common/DiskLimits.h"
#include "common/Fixtures.h"
#include "OpenWait.h"
#include "commondialog/CommonDialog.h"
#include "editor/EditorState.h"
#include "editor/EditorTags.h"
#include "id3component/ID3TagComponent.h"
#include "tags/GenreTable.h"
#include "editor/EncoderSettings.h"
#include "editor/frmDialog2.h"
#include "tags/RewriteBackup.h"
#include "tags/SafeRewrite.h"
#include "wavplayer/NCTWavPlayer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

using namespace editor;

namespace {

// the load's wait for the recorder's formats, cut short for every window of these tests
[[maybe_unused]] const bool ShortFormatsWait = (frmDialog2::FormatsDelayMs = 0, true);

struct Editor {
    frmDialog2 window;
    QStringList told;
    QString target;
    Editor()
    {
        SetMP3Defaults();
        SetWMADefaults();
        SetAACDefaults();
        SetWAVDefaults();
        window.Tell = [this](const QString& title, const QString& text) { told << title + QLatin1Char('|') + text; };
        window.AskSavePath = [this](const QString&) { return target; };
        const QString tone = fixtures::TempPath(QStringLiteral("tone.wav"));
        if (!QFile::exists(tone))
            fixtures::Run(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                                                  QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"),
                                                  QStringLiteral("16"), tone, QStringLiteral("synth"),
                                                  QStringLiteral("2"), QStringLiteral("sine"), QStringLiteral("440")});
        window.NCTWavPlayer1->OpenFile(tone);
    }
    void select(long long from, long long to)
    {
        window.NCTWavPlayer1->setSelectionStart(from);
        window.NCTWavPlayer1->setSelectionEnd(to);
        window.NCTWavPlayer1->setSelectionActive(true);
    }
    // Saves and waits for the end of the encoding; true when it was announced as saved.
    bool save(int format, bool selection, const QString& name)
    {
        target = name.isEmpty() ? QString() : fixtures::TempPath(name);
        told.clear();
        window.SaveSound(format, selection);
        const bool ended = QTest::qWaitFor([] { return EditorSavePending == 0; }, 60000);
        return ended && told.contains(QStringLiteral("File Save|File Saved as ") + target);
    }
};

void SetEntryTags()
{
    app::EditTagTitle = QStringLiteral("Edit Title");
    app::EditTagArtist = QStringLiteral("Edit Artist");
    app::EditTagAlbum = QStringLiteral("Edit Album");
    app::EditTagGenre = QStringLiteral("Jazz");
    app::EditTagYear = QStringLiteral("2004");
    app::EditTagComment = QStringLiteral("Edit Comment");
    app::EditTagTrack = QStringLiteral("9");
    id3component::TagComponent().Reset();
    genres::InitGenre();
}

// What the script prints about the file (as std::string, so that a mismatch reads plainly).
std::string Python(const QString& script, const QString& path)
{
    QByteArray out;
    fixtures::RunPython(script, {path}, &out);
    return out.trimmed().toStdString();
}

QString FormatName(const QString& path)
{
    QByteArray out;
    fixtures::Run(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                              QStringLiteral("format=format_name"), QStringLiteral("-of"),
                                              QStringLiteral("default=nw=1:nk=1"), path},
                  &out);
    return QString::fromUtf8(out).trimmed();
}

// Writes an MP3 song's ID3v2 tag (argv[1] the song, argv[2] the picture) with frames the tag dialog does not show.
constexpr char Mp3TagScript[] =
    "import sys\nfrom mutagen.id3 import ID3, TIT2, TPE2, TCOM, USLT, APIC, TXXX\nt=ID3()\n"
    "t.add(TIT2(encoding=3, text='Old'))\nt.add(TPE2(encoding=3, text='Album Band'))\n"
    "t.add(TCOM(encoding=3, text='Writer'))\nt.add(USLT(encoding=3, lang='eng', desc='', text='la la'))\n"
    "t.add(TXXX(encoding=3, desc='Mood', text='calm'))\n"
    "t.add(APIC(encoding=3, mime='image/png', type=3, desc='front', data=open(sys.argv[2],'rb').read()))\n"
    "t.save(sys.argv[1])";

// The songs' sound: a 2 s tone.
QString SongTone()
{
    const QString tone = fixtures::TempPath(QStringLiteral("song-tone.wav"));
    if (!QFile::exists(tone))
        fixtures::WriteToneWav(tone, 440, 2.0);
    return tone;
}

QString SongCover()
{
    const QString cover = fixtures::TempPath(QStringLiteral("front.png"));
    if (!QFile::exists(cover)) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(cover);
    }
    return cover;
}

struct OwnSong {
    const char* name;
    int format;
    const char* tagScript;  // writes the song's tags: argv[1] the song, argv[2] the picture
    const char* readScript; // prints what the save must keep
    const char* kept;
};

// Songs with tags the dialog does not show, and what a save over each must keep of them.
const OwnSong OwnSongs[] = {
    {"song.mp3", 1, Mp3TagScript,
     "import sys\nfrom mutagen.id3 import ID3\nt=ID3(sys.argv[1])\n"
     "print(t['TIT2'], t['TRCK'], t['TPE2'], t['TCOM'], t.getall('USLT')[0].text, t['TXXX:Mood'],"
     " len(t.getall('APIC')), t.getall('APIC')[0].data == open(sys.argv[2],'rb').read())",
     "Edit Title 9 Album Band Writer la la calm 1 True"},
    {"song.m4a", 4,
     "import sys\nfrom mutagen.mp4 import MP4, MP4Cover\nf=MP4(sys.argv[1])\nf['\\xa9nam']='Old'\n"
     "f['aART']='Album Band'\nf['\\xa9wrt']='Writer'\nf['\\xa9lyr']='la la'\n"
     "f['covr']=[MP4Cover(open(sys.argv[2],'rb').read(), MP4Cover.FORMAT_PNG)]\nf.save()",
     "import sys\nfrom mutagen.mp4 import MP4\nf=MP4(sys.argv[1])\n"
     "print(f['\\xa9nam'][0], f['aART'][0], f['\\xa9wrt'][0], f['\\xa9lyr'][0],"
     " bytes(f['covr'][0]) == open(sys.argv[2],'rb').read())",
     "Edit Title Album Band Writer la la True"},
};

} // namespace

TEST(EditorSaving, WavAndMp3WithTheirSettingsAndTags)
{
    Editor e;
    ASSERT_GT(e.window.NCTWavPlayer1->SampleCount(), 0);
    e.select(0, 22050);
    EditorWAVFrequency = 22050;
    EditorWAVChannels = 1;
    EditorWAVBits = 8;
    ASSERT_TRUE(e.save(0, true, QStringLiteral("part.wav"))) << e.told.join(QLatin1Char('\n')).toStdString();
    const QString wav = fixtures::TempPath(QStringLiteral("part.wav"));
    EXPECT_EQ(fixtures::ProbeStreamValue(wav, QStringLiteral("sample_rate")), QStringLiteral("22050"));
    EXPECT_EQ(fixtures::ProbeStreamValue(wav, QStringLiteral("channels")), QStringLiteral("1"));
    EXPECT_EQ(fixtures::ProbeStreamValue(wav, QStringLiteral("codec_name")), QStringLiteral("pcm_u8"));
    EXPECT_NEAR(fixtures::ProbeDuration(wav), 0.5, 0.02);
    EXPECT_EQ(e.window.Run.SourceFile, wav);

    // MP3 at a constant 192 kbit/s, the tag dialog's values in its ID3 tag, the track number too
    SetEntryTags();
    int tagDialogs = 0;
    ShowTagEntry = [&tagDialogs](QWidget*) {
        ++tagDialogs;
        app::EditTagTitle = QStringLiteral("Typed Title");
    };
    EditorMP3BitRate = 192000;
    ASSERT_TRUE(e.save(1, true, QStringLiteral("part.mp3")));
    EXPECT_EQ(tagDialogs, 1);
    const QString mp3 = fixtures::TempPath(QStringLiteral("part.mp3"));
    EXPECT_EQ(fixtures::ProbeStreamValue(mp3, QStringLiteral("bit_rate")), QStringLiteral("192000"));
    EXPECT_EQ(Python(QStringLiteral("import sys\nfrom mutagen.id3 import ID3\nt=ID3(sys.argv[1])\n"
                                    "print('|'.join(str(t[k]) if k in t else '-' for k in "
                                    "['TIT2','TPE1','TALB','TCON','TDRC','COMM::eng','TRCK']))"),
                     mp3),
              "Typed Title|Edit Artist|Edit Album|Jazz|2004|Edit Comment|9");
    EXPECT_EQ(Python(QStringLiteral("import sys\nfrom mutagen.id3 import ID3\nt=ID3(sys.argv[1], v2_version=3)\n"
                                    "f=open(sys.argv[1],'rb'); f.seek(-128,2); b=f.read(); print(b[:3], b[126])"),
                     mp3),
              "b'TAG' 9");
    ShowTagEntry = nullptr;
    // the kind of the last save picks the toolbar Save's filter
    EXPECT_EQ(EditorSaveKind, 1);
    QString offered;
    e.window.CommonDialog1->Answer = [&offered](commondialog::CommonDialog& d, bool) {
        offered = d.Filter;
        d.FileName.clear();
    };
    EditorAskFormat = 0;
    const auto askSavePath = std::exchange(e.window.AskSavePath, nullptr); // the dialog itself shows
    e.window.SaveWaveAs();
    e.window.AskSavePath = askSavePath;
    EditorAskFormat = 1;
    e.window.CommonDialog1->Answer = nullptr;
    EXPECT_EQ(offered, QStringLiteral("MP3 Files (*.mp3)|*.mp3"));

    // a preset, saved without an extension: encoded, no tag step
    EditorMP3Mode = 0;
    EditorMP3Preset = 3;
    ASSERT_TRUE(e.save(1, false, QStringLiteral("plain")));
    const QString plain = fixtures::TempPath(QStringLiteral("plain"));
    EXPECT_EQ(fixtures::ProbeStreamValue(plain, QStringLiteral("codec_name")), QStringLiteral("mp3"));
    EXPECT_NE(fixtures::ReadFile(plain).left(3), QByteArray("ID3"));
}

TEST(EditorSaving, WmaAndTheMpeg4FormatsCarryTheirTags)
{
    Editor e;
    SetEntryTags();
    ASSERT_TRUE(e.save(2, false, QStringLiteral("whole.wma")));
    const QString wma = fixtures::TempPath(QStringLiteral("whole.wma"));
    EXPECT_EQ(fixtures::ProbeStreamValue(wma, QStringLiteral("codec_name")), QStringLiteral("wmav2"));
    EXPECT_EQ(Python(QStringLiteral("import sys\nfrom mutagen.asf import ASF\nt=ASF(sys.argv[1]).tags\n"
                                    "print('|'.join(sorted(k+'='+str(v[0]) for k,v in t.items() if v and str(v[0]) and "
                                    "k!='WM/EncodingSettings')))"),
                     wma),
              "Author=Edit Artist|Title=Edit Title|WM/AlbumTitle=Edit Album|WM/Year=2004");

    // M4A of the selection with the cover found beside the opened file
    id3component::ID3TagComponent& c = id3component::TagComponent();
    c.Artist = QStringLiteral("Comp Artist");
    c.Title = QStringLiteral("Comp Title");
    c.Album = QStringLiteral("Comp Album");
    c.Track = 4;
    c.Year = 2001;
    c.GenreIndex = 1;
    const QString cover = fixtures::TempPath(QStringLiteral("cover.jpg"));
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(cover, "JPG"));
    EditorCoverFile = cover;
    EditorAACAddPhoto = 1;
    e.select(0, 44100);
    ASSERT_TRUE(e.save(4, true, QStringLiteral("part.m4a")));
    ASSERT_TRUE(e.save(5, false, QStringLiteral("whole.mp4")));
    const QString readTags = QStringLiteral(
        "import sys\nfrom mutagen.mp4 import MP4\nt=MP4(sys.argv[1]).tags\n"
        "print('|'.join(str(t.get(k,['-'])[0]) for k in ['\\xa9ART','\\xa9nam','\\xa9alb','\\xa9gen']),"
        "len(t.get('covr',[])))");
    EXPECT_EQ(Python(readTags, fixtures::TempPath(QStringLiteral("part.m4a"))),
              "Comp Artist|-|Comp Album|Classic Rock 1"); // no title in selection saves
    EXPECT_EQ(Python(readTags, fixtures::TempPath(QStringLiteral("whole.mp4"))),
              "Comp Artist|Comp Title|Comp Album|Classic Rock 1");
    for (const char* name : {"part.m4a", "whole.mp4"})
        EXPECT_EQ(fixtures::ProbeStreamValue(fixtures::TempPath(QString::fromLatin1(name)), QStringLiteral("codec_name")),
                  QStringLiteral("aac"));

    ASSERT_TRUE(e.save(3, false, QStringLiteral("whole.aac")));
    EXPECT_EQ(FormatName(fixtures::TempPath(QStringLiteral("whole.aac"))), QStringLiteral("aac"));
}

TEST(EditorSaving, ASaveOverTheSongItCameFromKeepsTheTagsTheDialogDoesNotShow)
{
    const QString tone = SongTone();
    const QString cover = SongCover();
    for (const OwnSong& song : OwnSongs) {
        SCOPED_TRACE(song.name);
        const QString path = fixtures::TempPath(QString::fromLatin1(song.name));
        ASSERT_TRUE(fixtures::FfmpegConvert(tone, path));
        ASSERT_EQ(fixtures::RunPython(QString::fromLatin1(song.tagScript), {path, cover}), 0);
        Editor e;
        e.window.OpenPicked(path);
        ASSERT_TRUE(editortest::WaitForOpen(e.window));
        ASSERT_EQ(e.window.Run.SourceFile, path);
        e.window.NCTWavPlayer1->Reverse();
        SetEntryTags();
        id3component::TagComponent().Title = app::EditTagTitle; // where the M4A save takes its fields
        ASSERT_TRUE(e.save(song.format, false, QString::fromLatin1(song.name)))
            << e.told.join(QLatin1Char('\n')).toStdString();
        QByteArray out;
        fixtures::RunPython(QString::fromLatin1(song.readScript), {path, cover}, &out);
        EXPECT_EQ(out.trimmed().toStdString(), song.kept);
        EXPECT_NEAR(fixtures::ProbeDuration(path), 2.0, 0.1);
    }
}

// Songs with nothing to carry (a WAV, an MP3 without a tag) are saved over as any other.
TEST(EditorSaving, ASaveOverASongWithNothingToCarryIsSaved)
{
    for (const auto& [name, format] : {std::pair{"plain.wav", 0}, std::pair{"plain.mp3", 1}}) {
        SCOPED_TRACE(name);
        const QString path = fixtures::TempPath(QString::fromLatin1(name));
        ASSERT_TRUE(fixtures::FfmpegConvert(SongTone(), path));
        const QByteArray original = fixtures::ReadFile(path);
        Editor e;
        e.window.OpenPicked(path);
        ASSERT_TRUE(editortest::WaitForOpen(e.window));
        e.window.NCTWavPlayer1->Reverse();
        EXPECT_TRUE(e.save(format, false, QString::fromLatin1(name))) << e.told.join(QLatin1Char('\n')).toStdString();
        EXPECT_NE(fixtures::ReadFile(path), original);
    }
}

TEST(EditorSaving, RefusalsAndFailuresAreNeverAnnouncedAsSaved)
{
    Editor e;
    // nothing to save, nothing selected
    e.window.NCTWavPlayer1->setSelectionActive(false);
    e.save(1, true, QStringLiteral("x.mp3"));
    EXPECT_EQ(e.told, QStringList{QStringLiteral("Save Selected|No area selected. Select an area with the mouse")});
    Editor empty;
    empty.window.NCTWavPlayer1->Close();
    for (int format : {0, 1, 5}) {
        empty.save(format, true, QStringLiteral("x.wav"));
        EXPECT_EQ(empty.told, QStringList{QStringLiteral("Save|No file to save")}) << format;
    }
    empty.save(2, true, QStringLiteral("x.wma")); // this one leaves it to the selection check
    EXPECT_EQ(empty.told, QStringList{QStringLiteral("Save Selected|No area selected. Select an area with the mouse.")});

    // an encoding that fails: an error naming the file, no tags, the flag down
    SetEntryTags();
    const QString nowhere = QStringLiteral("no-such-folder/out.mp3");
    EXPECT_FALSE(e.save(1, false, nowhere));
    EXPECT_EQ(EditorSavePending, 0);
    ASSERT_EQ(e.told.size(), 1);
    EXPECT_TRUE(e.told[0].startsWith(QStringLiteral("File Save|The file could not be saved: "))) << e.told[0].toStdString();
    EXPECT_FALSE(QFile::exists(fixtures::TempPath(nowhere)));

    // while one encodes, saves, opens and pastes are refused
    e.target = fixtures::TempPath(QStringLiteral("slow.wma"));
    e.told.clear();
    e.window.SaveSound(2, false);
    ASSERT_EQ(EditorSavePending, 1);
    e.window.SaveSound(0, false);
    e.window.OpenPicked(fixtures::TempPath(QStringLiteral("tone.wav")));
    e.window.PastePicked(fixtures::TempPath(QStringLiteral("tone.wav")));
    EXPECT_EQ(e.told.size(), 3);
    for (const QString& t : e.told)
        EXPECT_TRUE(t.startsWith(QStringLiteral("Save|A file is still being saved"))) << t.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return EditorSavePending == 0; }, 60000));
    EXPECT_TRUE(e.told.contains(QStringLiteral("File Save|File Saved as ") + e.target));
}

namespace {

using saferewrite::Step;

// `folder`/song.mp3 made anew: the tone with the tag of Mp3TagScript; with a second name, alias.mp3, when
// `linked`. Empty when it could not be made.
QString TaggedSong(const QString& folder, bool linked)
{
    const QString dir = fixtures::TempPath(folder);
    QDir().mkpath(dir);
    const QString song = dir + QStringLiteral("/song.mp3");
    const QString alias = dir + QStringLiteral("/alias.mp3");
    QFile::remove(song);
    QFile::remove(alias);
    if (!fixtures::FfmpegConvert(SongTone(), song) ||
        fixtures::RunPython(QString::fromLatin1(Mp3TagScript), {song, SongCover()}) != 0)
        return {};
    if (linked && ::link(QFile::encodeName(song).constData(), QFile::encodeName(alias).constData()) != 0)
        return {};
    return song;
}

// What a save over the song must keep of its tag: title, album artist, composer, pictures.
std::string KeptTags(const QString& song)
{
    return Python(QStringLiteral("import sys\nfrom mutagen.id3 import ID3\nt=ID3(sys.argv[1])\n"
                                 "print(t['TIT2'], t['TPE2'], t['TCOM'], len(t.getall('APIC')))"),
                  song);
}

nlink_t Links(const QString& path)
{
    struct stat s {};
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? s.st_nlink : 0;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Files of saves left among this run's working files.
QStringList SaveLeftovers()
{
    QStringList left;
    QDirIterator it(app::RunFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name.startsWith(QLatin1String("Saved.")) || name.contains(QLatin1String(".new-")))
            left << name;
    }
    return left;
}

// The two ways a song is replaced, with the steps of each: by rename (one name), in place (hard-linked).
struct Route {
    bool linked;
    std::vector<Step> steps;
};
const Route Routes[] = {
    {false, {Step::Check, Step::Create, Step::Write, Step::Flush, Step::Attributes, Step::Rename}},
    {true, {Step::Check, Step::Create, Step::Write, Step::Flush, Step::Backup, Step::Overwrite, Step::Truncate, Step::Sync}},
};

} // namespace

// A save over the song the sound came from that fails at any step of putting the new file in place: the
// song stays byte for byte as it was, with all its names, the user is told, and nothing of the save stays.
// The same save without a failure puts the new sound in place with the song's other tags.
TEST(EditorSaving, ASaveOverItsSongThatFailsLeavesTheSongAsItWas)
{
    for (const Route& route : Routes) {
        SCOPED_TRACE(route.linked ? "hard-linked" : "one name");
        const QString song = TaggedSong(QStringLiteral("failing"), route.linked);
        ASSERT_FALSE(song.isEmpty());
        const QString alias = QFileInfo(song).path() + QStringLiteral("/alias.mp3");
        const QStringList names = Entries(QFileInfo(song).path());
        const QByteArray original = fixtures::ReadFile(song);
        Editor e;
        e.window.OpenPicked(song);
        ASSERT_TRUE(editortest::WaitForOpen(e.window));
        e.window.NCTWavPlayer1->Reverse();
        SetEntryTags();
        for (Step step : route.steps) {
            SCOPED_TRACE(static_cast<int>(step));
            e.window.SaveStepFails = [step](Step now) { return now == step; };
            EXPECT_FALSE(e.save(1, false, QStringLiteral("failing/song.mp3")));
            EXPECT_EQ(e.told, QStringList{QStringLiteral("File Save|The file could not be saved: ") +
                                          QDir::toNativeSeparators(song)});
            EXPECT_EQ(fixtures::ReadFile(song), original);
            EXPECT_EQ(Links(song), route.linked ? 2u : 1u);
            EXPECT_EQ(Entries(QFileInfo(song).path()), names);
            EXPECT_EQ(SaveLeftovers(), QStringList());
        }
        e.window.SaveStepFails = nullptr;
        ASSERT_TRUE(e.save(1, false, QStringLiteral("failing/song.mp3"))) << e.told.join(QLatin1Char('\n')).toStdString();
        EXPECT_NE(fixtures::ReadFile(song), original);
        EXPECT_EQ(KeptTags(song), "Edit Title Album Band Writer 1");
        EXPECT_NEAR(fixtures::ProbeDuration(song), 2.0, 0.1);
        if (route.linked) {
            EXPECT_EQ(Links(song), 2u);
            EXPECT_EQ(fixtures::ReadFile(alias), fixtures::ReadFile(song));
        }
        EXPECT_EQ(SaveLeftovers(), QStringList());
    }
}

// The same on a disk that fills up: the song on a small file system of its own, the program folder on
// another, the new sound larger than the room left.
TEST(EditorSaving, ASaveOverItsSongOnAFullDiskLeavesTheSongAsItWas)
{
    fixtures::SmallDisk disk(QStringLiteral("smalldisk"), 1 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << "no file system of its own can be mounted here";
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked" : "one name");
        const QString song = TaggedSong(QStringLiteral("smalldisk"), linked);
        ASSERT_FALSE(song.isEmpty());
        const QByteArray original = fixtures::ReadFile(song);
        Editor e;
        EditorMP3Mode = 1;
        EditorMP3BitRate = 320000;
        e.window.OpenPicked(song);
        ASSERT_TRUE(editortest::WaitForOpen(e.window));
        e.window.NCTWavPlayer1->Reverse();
        QFile::remove(disk.path() + QStringLiteral("/filler"));
        ASSERT_TRUE(disk.Fill(16 * 1024));
        EXPECT_FALSE(e.save(1, false, QStringLiteral("smalldisk/song.mp3")));
        EXPECT_EQ(e.told, QStringList{QStringLiteral("File Save|The file could not be saved: ") +
                                      QDir::toNativeSeparators(song)});
        EXPECT_EQ(fixtures::ReadFile(song), original);
        EXPECT_EQ(Links(song), linked ? 2u : 1u);
        EXPECT_EQ(KeptTags(song), "Old Album Band Writer 1");
        EXPECT_EQ(SaveLeftovers(), QStringList());
    }
}

// Run by the test below: a save in the format KORVANE_SAVE_FORMAT over its song (KORVANE_SAVE_SONG) with the
// program folder KORVANE_SAVE_HOME on a small file system, filled once the song is open until there is room
// for the working sound and the new file, not for the new file again with the song's picture.
TEST(EditorSaving, SavingOverItsSongWithAFullProgramFolder)
{
    const QString home = qEnvironmentVariable("KORVANE_SAVE_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "run by ASaveOverItsSongWithAFullProgramFolderLeavesTheSongAsItWas";
    qputenv("KORVANE_HOME", QFile::encodeName(home));
    const QString song = qEnvironmentVariable("KORVANE_SAVE_SONG");
    Editor e;
    e.window.OpenPicked(song);
    ASSERT_TRUE(editortest::WaitForOpen(e.window));
    e.window.NCTWavPlayer1->Reverse();
    SetEntryTags();
    id3component::TagComponent().Title = app::EditTagTitle;
    const qint64 sound = static_cast<qint64>(e.window.NCTWavPlayer1->SampleCount()) * 4 + 44;
    ASSERT_TRUE(fixtures::FillFolder(QFileInfo(home).path(), sound + 200 * 1024));
    e.target = song;
    e.window.SaveSound(qEnvironmentVariableIntValue("KORVANE_SAVE_FORMAT"), false);
    ASSERT_TRUE(QTest::qWaitFor([] { return EditorSavePending == 0; }, 60000));
    EXPECT_EQ(e.told,
              QStringList{QStringLiteral("File Save|The file could not be saved: ") + QDir::toNativeSeparators(song)});
}

// A save over its own song whose tags the dialog does not show (a large picture among them) cannot be
// carried into the new file, the program folder being nearly full: the save fails as a failed encoding
// does, nothing says "File Saved as", and the song stays byte for byte as it was.
TEST(EditorSaving, ASaveOverItsSongWithAFullProgramFolderLeavesTheSongAsItWas)
{
    fixtures::SmallDisk disk(QStringLiteral("fullhome"), 4 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << "no file system of its own can be mounted here";
    QByteArray cover("\x89PNG\r\n\x1a\n", 8);
    for (quint32 seed = 7; cover.size() < 1024 * 1024;) {
        seed = seed * 1664525u + 1013904223u;
        cover += static_cast<char>(seed >> 24);
    }
    const QString picture = fixtures::TempPath(QStringLiteral("large-front.png"));
    ASSERT_TRUE(fixtures::WriteFile(picture, cover));
    const QString folder = fixtures::TempPath(QStringLiteral("fullhome-songs"));
    QDir().mkpath(folder);
    for (const OwnSong& own : OwnSongs) {
        SCOPED_TRACE(own.name);
        const QString song = folder + QLatin1Char('/') + QLatin1String(own.name);
        ASSERT_TRUE(fixtures::FfmpegConvert(SongTone(), song));
        ASSERT_EQ(fixtures::RunPython(QString::fromLatin1(own.tagScript), {song, picture}), 0);
        const QByteArray original = fixtures::ReadFile(song);
        QFile::remove(disk.path() + QStringLiteral("/filler"));
        const std::unique_ptr<QProcess> child = fixtures::StartChildTest(
            QStringLiteral("EditorSaving.SavingOverItsSongWithAFullProgramFolder"),
            {QStringLiteral("KORVANE_SAVE_HOME=") + disk.path() + QLatin1Char('/') + QFileInfo(song).suffix(),
             QStringLiteral("KORVANE_SAVE_SONG=") + song, QStringLiteral("KORVANE_SAVE_FORMAT=%1").arg(own.format)});
        ASSERT_TRUE(child->waitForFinished(120000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
        EXPECT_EQ(fixtures::ReadFile(song), original);
    }
}

// Run by the test below: a save over its song (KORVANE_SAVE_SONG) that kills its own process at the step
// KORVANE_SAVE_STEP of putting the new file in place, as a crash or kill -9 would; at -1 once the file is
// in place, when the save is announced (before the tag dialog's fields are written).
TEST(EditorSaving, KilledWhileSavingOverItsSong)
{
    const QString song = qEnvironmentVariable("KORVANE_SAVE_SONG");
    if (song.isEmpty())
        GTEST_SKIP() << "run by ASaveOverItsSongCutOffByAKillKeepsItsTags";
    const int step = qEnvironmentVariableIntValue("KORVANE_SAVE_STEP");
    Editor e;
    e.window.OpenPicked(song);
    ASSERT_TRUE(editortest::WaitForOpen(e.window));
    e.window.NCTWavPlayer1->Reverse();
    SetEntryTags();
    e.window.SaveStepFails = [step](Step now) {
        if (static_cast<int>(now) == step)
            ::raise(SIGKILL);
        return false;
    };
    e.window.Tell = [step](const QString& title, const QString&) {
        if (step < 0 && title == QLatin1String("File Save"))
            ::raise(SIGKILL);
    };
    e.target = song;
    e.window.SaveSound(1, false);
    EXPECT_TRUE(QTest::qWaitFor([] { return EditorSavePending == 0; }, 60000));
    ADD_FAILURE() << "not killed";
}

// A save over its song cut off by a kill before the song is touched, while it is replaced (by rename, or in
// place for a hard-linked song) and once the new file is in place: after the next start's recovery the song
// is the old one or the new sound, whole, and has its tag either way; a song cut off while rewritten in
// place is put back and named; nothing of the killed run stays. (Every step of the two ways is killed in
// the rewrite's own tests.)
TEST(EditorSaving, ASaveOverItsSongCutOffByAKillKeepsItsTags)
{
    const QString own = QFileInfo(app::RunFolder()).fileName();
    constexpr int Placed = -1;
    const struct {
        bool linked;
        int step;
    } kills[] = {{false, static_cast<int>(Step::Check)}, {false, static_cast<int>(Step::Rename)}, {false, Placed},
                 {true, static_cast<int>(Step::Check)},  {true, static_cast<int>(Step::Overwrite)}, {true, Placed}};
    for (const auto& kill : kills) {
        SCOPED_TRACE(QStringLiteral("linked %1, step %2").arg(kill.linked).arg(kill.step).toStdString());
        const QString song = TaggedSong(QStringLiteral("killed"), kill.linked);
        ASSERT_FALSE(song.isEmpty());
        const QByteArray original = fixtures::ReadFile(song);
        ASSERT_TRUE(fixtures::ChildTestKilled(QStringLiteral("EditorSaving.KilledWhileSavingOverItsSong"),
                                              {QStringLiteral("KORVANE_SAVE_SONG=") + song,
                                               QStringLiteral("KORVANE_SAVE_STEP=%1").arg(kill.step)}));
        const bool putBack = kill.step == static_cast<int>(Step::Overwrite);
        const saferewrite::Restored restored = saferewrite::RecoverAbandonedRuns();
        EXPECT_EQ(restored.songs, putBack ? QStringList{QFileInfo(song).canonicalFilePath()} : QStringList());
        EXPECT_EQ(restored.missing, QStringList());
        if (kill.step == Placed)
            EXPECT_NE(fixtures::ReadFile(song), original);
        else
            EXPECT_EQ(fixtures::ReadFile(song), original);
        EXPECT_EQ(KeptTags(song), "Old Album Band Writer 1");
        EXPECT_NEAR(fixtures::ProbeDuration(song), 2.0, 0.1);
        EXPECT_EQ(Entries(QFileInfo(song).path()),
                  kill.linked ? QStringList({QStringLiteral("alias.mp3"), QStringLiteral("song.mp3")})
                              : QStringList{QStringLiteral("song.mp3")});
        QStringList runs = Entries(app::TempFolder() + QStringLiteral("/Runs"));
        runs.removeAll(own);
        runs.removeAll(own + QStringLiteral(".lock"));
        EXPECT_EQ(runs, QStringList()) << "the killed run's files are gone";
    }
}
