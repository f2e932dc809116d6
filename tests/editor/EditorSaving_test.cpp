// Real saves of the editor through its recorder: each format written, read back by ffprobe and mutagen
// with the tags the save carries, and the failures: an encoding that fails, a save while one encodes.
#include "app/SharedState.h"
#include "common/Fixtures.h"
#include "OpenWait.h"
#include "commondialog/CommonDialog.h"
#include "editor/EditorState.h"
#include "editor/EditorTags.h"
#include "id3component/ID3TagComponent.h"
#include "tags/GenreTable.h"
#include "editor/EncoderSettings.h"
#include "editor/frmDialog2.h"
#include "wavplayer/NCTWavPlayer.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>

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
    const QString tone = fixtures::TempPath(QStringLiteral("song-tone.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 2.0));
    const QString cover = fixtures::TempPath(QStringLiteral("front.png"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(cover));
    const struct {
        const char* name;
        int format;
        const char* tagScript; // writes the song's tags: argv[1] the song, argv[2] the picture
        const char* readScript; // prints what the save must keep
        const char* kept;
    } songs[] = {
        {"song.mp3", 1,
         "import sys\nfrom mutagen.id3 import ID3, TIT2, TPE2, TCOM, USLT, APIC, TXXX\nt=ID3()\n"
         "t.add(TIT2(encoding=3, text='Old'))\nt.add(TPE2(encoding=3, text='Album Band'))\n"
         "t.add(TCOM(encoding=3, text='Writer'))\nt.add(USLT(encoding=3, lang='eng', desc='', text='la la'))\n"
         "t.add(TXXX(encoding=3, desc='Mood', text='calm'))\n"
         "t.add(APIC(encoding=3, mime='image/png', type=3, desc='front', data=open(sys.argv[2],'rb').read()))\n"
         "t.save(sys.argv[1])",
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
    for (const auto& song : songs) {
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
