// The tag editor on real files: reading every field, saving them back as other readers see them, a file
// that cannot be written, removing the tags, copy and paste, and a vanished file.
#include "tageditor/frmMain.h"

#include "tageditor/TagEditorFolderTest.h"

#include "app/Settings.h"
#include "app/SharedState.h"
#include "common/Fixtures.h"
#include "tageditor/TagEditorState.h"
#include "tags/TagFixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

using tageditor::frmMain;

namespace {

// argv: file, ID3v2 version (3 or 4). Every field the editor shows, two artist and two shop URLs and
// a frame the editor does not know.
const char* TagScript = R"(
import sys
from mutagen.id3 import (ID3, TIT2, TPE1, TALB, TCON, TRCK, TDRC, COMM, USLT, TCOM, TPE2, TPE3, TPE4, TEXT, TOPE,
    TOAL, TOFN, TOLY, TDOR, TCOP, TOWN, TPUB, TRSN, TRSO, TSRC, TLAN, WOAR, WCOP, WOAF, WCOM, WOAS, WORS, WPAY, WPUB,
    TENC, TBPM, TKEY, TPOS, TXXX)
path, version = sys.argv[1], int(sys.argv[2])
t = ID3()
def T(cls, v): t.add(cls(encoding=1, text=[v]))
T(TIT2, 'Title A'); T(TPE1, 'Artist A'); T(TALB, 'Album A'); T(TCON, 'Rock'); T(TRCK, '3/12'); T(TDRC, '2004')
t.add(COMM(encoding=1, lang='eng', desc='', text=['Comment A']))
t.add(USLT(encoding=1, lang='eng', desc='', text='Lyrics A'))
T(TCOM, 'Composer A'); T(TPE2, 'Band A'); T(TPE3, 'Conductor A'); T(TPE4, 'Remixer A'); T(TEXT, 'Lyricist A')
T(TOPE, 'Original Artist A'); T(TOAL, 'Original Album A'); T(TOFN, 'original.mp3'); T(TOLY, 'Original Lyricist A')
T(TDOR, '1999'); T(TCOP, 'Copyright A'); T(TOWN, 'Owner A'); T(TPUB, 'Publisher A'); T(TRSN, 'Station A')
T(TRSO, 'Station Owner A'); T(TSRC, 'ISRC00000001'); T(TLAN, 'eng')
t.add(WOAR(url='http://artist.one/')); t.add(WOAR(url='http://artist.two/'))
t.add(WCOP(url='http://copyright/')); t.add(WOAF(url='http://audio/'))
t.add(WCOM(url='http://shop.one/')); t.add(WCOM(url='http://shop.two/'))
t.add(WOAS(url='http://source/')); t.add(WORS(url='http://radio/')); t.add(WPAY(url='http://pay/'))
t.add(WPUB(url='http://publisher/'))
T(TENC, 'Encoder A'); T(TBPM, '120'); T(TKEY, 'A flat'); T(TPOS, '1/2')
t.add(TXXX(encoding=1, desc='keep', text=['me']))
t.save(path, v2_version=version)
)";

// One line per frame: "ID=value" (URL frames their URL, TCON its genres); "version N" first.
const char* DumpScript = R"(
import sys
from mutagen.id3 import ID3, ID3NoHeaderError
try:
    t = ID3(sys.argv[1], translate=False)
except ID3NoHeaderError:
    print('no tag'); sys.exit(0)
print('version %d' % t.version[1])
for f in t.values():
    if hasattr(f, 'url'): print('%s=%s' % (f.FrameID, f.url))
    elif f.FrameID == 'TXXX': print('TXXX=%s:%s' % (f.desc, f.text[0]))
    elif f.FrameID == 'TCON': print('TCON=%s' % '/'.join(f.genres))
    elif f.FrameID in ('COMM', 'USLT'): print('%s=%s' % (f.FrameID, f.text if isinstance(f.text, str) else f.text[0]))
    elif hasattr(f, 'text'): print('%s=%s' % (f.FrameID, '/'.join(str(x) for x in f.text)))
)";

// The box names with what the tag above holds, in the editor's field order.
const std::vector<std::pair<const char*, const char*>> Fields = {
    {"txtTitle", "Title A"},
    {"txtArtist", "Artist A"},
    {"txtAlbum", "Album A"},
    {"cmbGenre", "Rock"},
    {"txtTrackNumber", "3"},
    {"txtYear", "2004"},
    {"txtComments", "Comment A"},
    {"txtLyrics", "Lyrics A"},
    {"txtComposer", "Composer A"},
    {"txtBand", "Band A"},
    {"txtConductor", "Conductor A"},
    {"txtInterpretedBy", "Remixer A"},
    {"txtLyricist", "Lyricist A"},
    {"txtOriginalArtist", "Original Artist A"},
    {"txtOriginalAlbum", "Original Album A"},
    {"txtOriginalFileName", "original.mp3"},
    {"txtOriginalLyricist", "Original Lyricist A"},
    {"txtOriginalReleaseYear", "1999"},
    {"txtCopyright", "Copyright A"},
    {"txtFileOwner", "Owner A"},
    {"txtPublisher", "Publisher A"},
    {"txtInternetRadioStationName", "Station A"},
    {"txtInternetRadioStationOwner", "Station Owner A"},
    {"txtISRC", "ISRC00000001"},
    {"txtLanguages", "eng"},
    {"txtArtistURL", "http://artist.one/"},
    {"txtCopyrightInfo", "http://copyright/"},
    {"txtAudioURL", "http://audio/"},
    {"txtCommercialInfo", "http://shop.one/"},
    {"txtAudioSourceURL", "http://source/"},
    {"txtInternetRadioStationURL", "http://radio/"},
    {"txtPaymentURL", "http://pay/"},
    {"txtPublisherURL", "http://publisher/"},
    {"txtEncodedBy", "Encoder A"},
    {"txtBPM", "120"},
    {"cmbKey", "A flat"},
    {"txtDiscNumber", "1"},
    {"txtDiscsTotal", "2"},
};

// Reads any field the same way, so one table can cover them all. The box must be a line edit, a
// text edit or a combo box, since the last cast is taken without a check.
QString Text(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* text = qobject_cast<const QTextEdit*>(box))
        return text->toPlainText();
    return qobject_cast<const QComboBox*>(box)->currentText();
}

// The counterpart of Text. A combo box gets its edit text, so a value outside its list, such as an
// invented genre, can be entered; this needs an editable box. In a line edit, setText raises
// textChanged but not textEdited, unlike real typing.
void SetText(QWidget* box, const QString& value)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(value);
    else if (auto* text = qobject_cast<QTextEdit*>(box))
        text->setPlainText(value);
    else
        qobject_cast<QComboBox*>(box)->setEditText(value);
}

// A 1-s MP3 made once; each test copies it.
const QString& PlainSong()
{
    // The lambda runs once per test run, at the first call, because the tone has to be encoded by
    // ffmpeg.
    static const QString song = [] {
        const QString wav = fixtures::TempPath(QStringLiteral("tag-tone.wav"));
        fixtures::WriteToneWav(wav, 330, 1.0);
        const QString mp3 = fixtures::TempPath(QStringLiteral("tag-plain.mp3"));
        fixtures::FfmpegConvert(wav, mp3, {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
                                           QStringLiteral("128k")});
        return mp3;
    }();
    return song;
}

// Copies the audio packets without decoding them and lets ffmpeg hash them. Tags are not part of
// the packets, so the hash stays the same as long as a save or a removal touches nothing but the
// tag.
QString AudioHash(const QString& path)
{
    QByteArray out;
    fixtures::Run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                                             QStringLiteral("-map"), QStringLiteral("0:a"), QStringLiteral("-c"),
                                             QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("md5"),
                                             QStringLiteral("-")},
                  &out);
    return QString::fromUtf8(out).trimmed();
}

// Answers the next message box with the button, recording its text.
void Answer(QMessageBox::StandardButton button, QString* text = nullptr)
{
    // Call this before the click that opens the box: a modal box keeps that click from returning,
    // and only a timer running in the box's own event loop can answer it.
    auto* poll = new QTimer;
    // Everything is captured by value, including the pointer, so the caller's string must live
    // until the box has been answered.
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No box is up yet, so the timer tries again 5 ms later.
        if (!box)
            return;
        if (text)
            *text = box->text();
        // The box must have this button, as button() returns null for one it lacks. The text is
        // read before the click, which closes the box.
        box->button(button)->click();
        // The timer is inside its own signal here, so it is deleted later and not on the spot.
        poll->deleteLater();
    });
    poll->start(5);
}

// Tests tag a copy of the plain song with Song, open a window on the folder, pick the row with
// Select, and use Box with Text and SetText for the fields. Dump shows the result through mutagen,
// a reader independent of the editor.
class frmMainTagTest : public TagEditorFolderTest {
protected:
    frmMainTagTest() : TagEditorFolderTest("tag-") {}
    void SetUp() override
    {
        TagEditorFolderTest::SetUp();
        // Stored before any window exists, as each test builds its own window, which is to open on
        // this folder.
        app::Settings().setValue(QStringLiteral("MP3 Advanced Tag Editor/MP3s/Directory"), folder);
    }

    // A copy of the plain song, tagged in full by mutagen unless `version` is 0.
    QString Song(const QString& name, int version = 3) const
    {
        const QString path = folder + QLatin1Char('/') + name;
        QFile::copy(PlainSong(), path);
        // The copy inherits the rights of the source, and both the script and the editor must be
        // able to write to it.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        if (version) {
            // A fatal check cannot be used here because the function returns a value.
            EXPECT_EQ(fixtures::RunPython(QString::fromUtf8(TagScript), {path, QString::number(version)}), 0);
        }
        return path;
    }

    // Returns the lines the script prints: the tag version first, then one line per frame. A file
    // without an ID3v2 tag gives the single line "no tag".
    static QStringList Dump(const QString& path)
    {
        QByteArray out;
        EXPECT_EQ(fixtures::RunPython(QString::fromUtf8(DumpScript), {path}, &out), 0);
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Shows the window and lets pending events run, so the rows are there to be picked.
    static void Open(frmMain& window)
    {
        window.show();
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }

    // The name has to match one row exactly. Setting the current item moves the focus only as code
    // would, so the click handler is called as well to fill the fields.
    static void Select(frmMain& window, const QString& name)
    {
        const QList<QTreeWidgetItem*> found = window.ListView1->findItems(name, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        window.ListView1->setCurrentItem(found.first());
        window.ListView1_ItemClick(found.first());
    }

    // Looks the box up by its object name at any depth in the window, which lets the table name
    // fields as plain strings. An unknown name gives null.
    static QWidget* Box(frmMain& window, const char* name)
    {
        return window.findChild<QWidget*>(QLatin1String(name));
    }

};

} // namespace

TEST_F(frmMainTagTest, ReadsEveryFieldAndWritesThemBackForOtherReaders)
{
    // The same steps for ID3v2.3 and 2.4. Each version has its own file, but both lie in one
    // folder, so the second window lists both and the row is picked by name.
    for (int version : {3, 4}) {
        const QString path = Song(QStringLiteral("v%1.mp3").arg(version), version);
        // Time and audio hash are taken before the editor opens the file, to be compared after the
        // save.
        const QDateTime modified = QFileInfo(path).lastModified();
        const QString audio = AudioHash(path);
        frmMain window;
        Open(window);
        Select(window, QFileInfo(path).fileName());
        EXPECT_EQ(tageditor::TagVersion, version);
        for (const auto& [box, value] : Fields)
            EXPECT_EQ(Text(Box(window, box)), QString::fromUtf8(value)) << version << " " << box;
        // The tag holds two artist URLs; the box shows the first and the counter tells of the
        // other.
        EXPECT_EQ(window.countArtistURL->text(), QStringLiteral("1/2"));
        EXPECT_EQ(window.countCommercialInfo->text(), QStringLiteral("1/2"));

        // Every field changed; the first artist URL edited in place; a genre of no table.
        for (const auto& [box, value] : Fields) {
            QString changed = QString::fromUtf8(value);
            // Every capital A becomes B, so "Artist A" turns into "Brtist B". A value without one,
            // such as "3" or "eng", gets a 7 at its end, giving "37" and "eng7". That way each
            // field differs from what was read.
            changed.replace(QLatin1Char('A'), QLatin1Char('B'));
            if (changed == QString::fromUtf8(value))
                changed += QLatin1Char('7');
            SetText(Box(window, box), changed);
        }
        // Overrides what the loop put into the genre box. No genre table holds this name, so it
        // has to be written out as text.
        SetText(Box(window, "cmbGenre"), QStringLiteral("Made Up Style"));
        SetText(Box(window, "txtTracksTotal"), QStringLiteral("99")); // not written: the file keeps 12
        window.Command2->click();

        const QStringList dump = Dump(path);
        const QString all = dump.join(QLatin1Char('\n'));
        // Saving must keep the tag version the file came with.
        EXPECT_TRUE(dump.contains(QStringLiteral("version %1").arg(version))) << all.toStdString();
        // TRCK shows 37 from the box but 12 from the file, while both halves of TPOS come from
        // their boxes. TXXX is the frame the editor does not know and has to survive. The two
        // years are not listed: ID3v2.3 and 2.4 keep the recording year in different frames, TYER
        // and TDRC.
        for (const char* line :
             {"TIT2=Title B", "TPE1=Brtist B", "TALB=Blbum B", "TRCK=37/12", "COMM=Comment B", "USLT=Lyrics B",
              "TCOM=Composer B", "TPE2=Band B", "TPE3=Conductor B", "TPE4=Remixer B", "TEXT=Lyricist B",
              "TOPE=Original Brtist B", "TOAL=Original Blbum B", "TOFN=original.mp37", "TOLY=Original Lyricist B",
              "TCOP=Copyright B", "TOWN=Owner B", "TPUB=Publisher B", "TRSN=Station B", "TRSO=Station Owner B",
              "TSRC=ISRC000000017", "TLAN=eng7", "WCOP=http://copyright/7", "WOAF=http://audio/7",
              "WOAS=http://source/7", "WORS=http://radio/7", "WPAY=http://pay/7", "WPUB=http://publisher/7",
              "TENC=Encoder B", "TBPM=1207", "TKEY=B flat", "TPOS=17/27", "TXXX=keep:me", "TCON=Made Up Style"}) {
            EXPECT_TRUE(dump.contains(QString::fromUtf8(line))) << version << " " << line << "\n" << all.toStdString();
        }
        // The lists in order, the first one edited.
        EXPECT_EQ(dump.filter(QStringLiteral("WOAR=")),
                  QStringList({QStringLiteral("WOAR=http://artist.one/7"), QStringLiteral("WOAR=http://artist.two/")}));
        // Comparing the whole filtered list also proves the order and that no URL was doubled or
        // lost. Only the item on show took the edit.
        EXPECT_EQ(dump.filter(QStringLiteral("WCOM=")),
                  QStringList({QStringLiteral("WCOM=http://shop.one/7"), QStringLiteral("WCOM=http://shop.two/")}));
        // A save leaves the file's modification time as it was.
        EXPECT_EQ(QFileInfo(path).lastModified(), modified);
        EXPECT_EQ(AudioHash(path), audio);
        // The fields show what was written.
        EXPECT_EQ(Text(Box(window, "txtTitle")), QStringLiteral("Title B"));
        // The title column of the list is updated along with the fields.
        EXPECT_EQ(window.ListView1->currentItem()->text(1), QStringLiteral("Title B"));
    }
}

TEST_F(frmMainTagTest, AFileThatCannotBeWrittenKeepsTheEditsAndSaysSo)
{
    const QString path = Song(QStringLiteral("locked.mp3"));
    frmMain window;
    Open(window);
    Select(window, QStringLiteral("locked.mp3"));
    const QByteArray before = fixtures::ReadFile(path);
    // Read-only file and folder; an administrator writes those all the same, so there the file is
    // taken away instead.
    const bool administrator = geteuid() == 0;
    if (administrator)
        QFile::rename(path, path + QStringLiteral(".away"));
    QFile(path).setPermissions(QFile::ReadOwner);
    // The folder is locked too, because on Unix a file can be replaced through its folder even
    // when the file itself is read-only.
    QFile(folder).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    SetText(Box(window, "txtTitle"), QStringLiteral("Edited"));
    QString message;
    // The reply has to be set up before the click, which does not return while the message is
    // open.
    Answer(QMessageBox::Ok, &message);
    window.Command2->click();
    // The folder becomes writable again before the checks, so that the file can be renamed back
    // and the folder cleared whatever they find.
    QFile(folder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(message, QStringLiteral("Could not write the tag to locked.mp3"));
    EXPECT_EQ(Text(Box(window, "txtTitle")), QStringLiteral("Edited"));
    // The list still shows the title in the file, while the box keeps the edit so the user can try
    // again.
    EXPECT_EQ(window.ListView1->currentItem()->text(1), QStringLiteral("Title A"));
    if (administrator)
        QFile::rename(path + QStringLiteral(".away"), path);
    EXPECT_EQ(fixtures::ReadFile(path), before);
}

// A WAV named ".mp3", tagged by another program, is shown but not written, and the message says why.
TEST_F(frmMainTagTest, AFileOfAnotherKindIsNotWrittenAndSaysWhy)
{
    const QString path = folder + QStringLiteral("/wave.mp3");
    ASSERT_TRUE(fixtures::WriteToneWav(fixtures::TempPath(QStringLiteral("wave.wav")), 440, 0.5));
    // An ID3v2.3 tag with a title is put in front of the WAV data, so the tag can be read although
    // no MPEG audio follows it.
    ASSERT_TRUE(fixtures::WriteFile(path, tagfix::Tag(3, tagfix::Frame("TIT2", tagfix::Latin1("Wave"))) +
                                              fixtures::ReadFile(fixtures::TempPath(QStringLiteral("wave.wav")))));
    const QByteArray before = fixtures::ReadFile(path);
    frmMain window;
    Open(window);
    Select(window, QStringLiteral("wave.mp3"));
    // Reading works for such a file; it is the save below that is refused.
    EXPECT_EQ(Text(Box(window, "txtTitle")), QStringLiteral("Wave"));
    SetText(Box(window, "txtTitle"), QStringLiteral("Edited"));
    QString message;
    Answer(QMessageBox::Ok, &message);
    window.Command2->click();
    EXPECT_EQ(message, QStringLiteral("Could not write the tag to wave.mp3 (not an MP3 file)"));
    // Not one byte may change, neither in the tag nor in the audio behind it.
    EXPECT_EQ(fixtures::ReadFile(path), before);
}

TEST_F(frmMainTagTest, DeleteTagsAsksFirstThenLeavesOnlyTheAudio)
{
    const QString path = Song(QStringLiteral("song.mp3"));
    const QByteArray before = fixtures::ReadFile(path);
    const QString audio = AudioHash(path);
    frmMain window;
    Open(window);
    Select(window, QStringLiteral("song.mp3"));

    QString question;
    // First round: the question is cancelled, and the file must stay the same byte for byte.
    Answer(QMessageBox::Cancel, &question);
    window.Command3->click();
    EXPECT_EQ(question, QStringLiteral("Permanently remove all tags from this file?"));
    EXPECT_EQ(fixtures::ReadFile(path), before);

    // Second round: the removal is confirmed. The text is not recorded again, as it was checked
    // above.
    Answer(QMessageBox::Ok);
    window.Command3->click();
    EXPECT_EQ(Dump(path), QStringList({QStringLiteral("no tag")}));
    // The audio packets are untouched, so only the tags were cut away.
    EXPECT_EQ(AudioHash(path), audio);
    EXPECT_EQ(Text(Box(window, "txtTitle")), QString());
    // An absent genre shows as "Unknown", whereas the text boxes become empty.
    EXPECT_EQ(Text(Box(window, "cmbGenre")), QStringLiteral("Unknown"));
    EXPECT_EQ(window.countArtistURL->text(), QStringLiteral("0/0"));
    // The editor stays on version 3 although the file no longer has a tag to take it from.
    EXPECT_EQ(tageditor::TagVersion, 3);
}

TEST_F(frmMainTagTest, CopyAndPasteCarryAllButTitleAndLyrics)
{
    Song(QStringLiteral("a.mp3"));
    // Version 0 leaves this song without a tag, so whatever its fields show later must come from
    // the paste.
    const QString b = Song(QStringLiteral("b.mp3"), 0);
    const QByteArray before = fixtures::ReadFile(b);
    tageditor::CopiedTag.fill(QString()); // as at the start of a run
    frmMain window;
    Open(window);
    Select(window, QStringLiteral("b.mp3"));
    SetText(Box(window, "txtArtist"), QStringLiteral("typed"));
    SetText(Box(window, "txtTitle"), QStringLiteral("kept title"));
    // Pasting writes empty values too: the typed artist is wiped, while the title is not among the
    // pasted fields and stays.
    window.cmdPasteID3->click(); // before any copy: the 37 fields empty
    EXPECT_EQ(Text(Box(window, "txtArtist")), QString());
    EXPECT_EQ(Text(Box(window, "txtTitle")), QStringLiteral("kept title"));

    Select(window, QStringLiteral("a.mp3"));
    SetText(Box(window, "txtTracksTotal"), QStringLiteral("12")); // the hidden box is copied as it stands
    window.cmdCopyID3->click();
    // Selecting b again reloads it from the file, where nothing was saved. The typed title is
    // therefore gone, and the title is expected to be empty below.
    Select(window, QStringLiteral("b.mp3"));
    window.cmdPasteID3->click();
    for (const auto& [box, value] : Fields) {
        // qstrcmp gives 0 for equal strings, so this is false only for the title and the lyrics,
        // the two fields a paste leaves alone.
        const bool copied = qstrcmp(box, "txtTitle") != 0 && qstrcmp(box, "txtLyrics") != 0;
        EXPECT_EQ(Text(Box(window, box)), copied ? QString::fromUtf8(value) : QString()) << box;
    }
    EXPECT_EQ(Text(Box(window, "txtTracksTotal")), QStringLiteral("12"));
    // The URL boxes went through their change rule: each is the one item of its list.
    EXPECT_EQ(window.countArtistURL->text(), QStringLiteral("1/1"));
    // Song a has two artist URLs, but only the one in the box was copied, so the list of b ends up
    // with a single item.
    EXPECT_EQ(tageditor::ArtistURLList.Count(), 1);
    EXPECT_EQ(fixtures::ReadFile(b), before); // nothing saved
}

TEST_F(frmMainTagTest, AVanishedFilesRowGoesWhereverTheFocusIs)
{
    Song(QStringLiteral("a.mp3"));
    Song(QStringLiteral("b.mp3"));
    frmMain window;
    Open(window);
    Select(window, QStringLiteral("a.mp3"));
    // The file goes while its row is still listed and selected.
    QFile::remove(folder + QStringLiteral("/a.mp3"));
    // The focus moves to b without selecting it.
    window.ListView1->selectionModel()->setCurrentIndex(window.ListView1->model()->index(1, 0),
                                                        QItemSelectionModel::NoUpdate);
    // The handler is given b, the current item, yet the row that has to go is that of the missing
    // file.
    window.ListView1_ItemClick(window.ListView1->currentItem());
    // A fatal check, because the next line reads the first row and needs it to exist.
    ASSERT_EQ(window.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(window.ListView1->topLevelItem(0)->text(0), QStringLiteral("b.mp3"));
}
