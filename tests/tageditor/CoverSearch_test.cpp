// The tag editor's cover search end to end against a metadata and cover service on 127.0.0.1: the chain
// of lookup windows, the fields a candidate fills, the cover panel, Save Cover and the hand-backs.
#include "common/LookupServer.h"

#include "app/SharedState.h"
#include "commondialog/CommonDialog.h"
#include "lookup/LookupState.h"
#include "lookup/frmSelection.h"
#include "tageditor/TagEditorHooks.h"
#include "tageditor/TagEditorState.h"
#include "tageditor/frmMain.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace lookuptest;

namespace {

const QByteArray kReply = "<METADATA><MDR-CD><albumTitle>Blue Train</albumTitle><albumArtist>J. C.</albumArtist>"
                          "<releaseDate>1958-01-01</releaseDate><genre>Jazz</genre><label>BN</label>"
                          "<largeCoverParams>200/bt.jpg</largeCoverParams>"
                          "<track><trackTitle>Moment's Notice</trackTitle><trackNumber>2</trackNumber></track>"
                          "<track><trackRequestID>1</trackRequestID><trackTitle>Blue Train</trackTitle>"
                          "<trackNumber>1</trackNumber><trackPerformer>J. C.; L. M.</trackPerformer></track>"
                          "<track><trackTitle>Locomotion</trackTitle></track></MDR-CD></METADATA>";

QByteArray Jpeg(const QColor& colour)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Presses Select in the candidate list whenever it is the modal window; the other lookup windows close
// by themselves.
struct SelectPresser {
    QTimer poll;
    int presses = 0;
    SelectPresser()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (auto* list = qobject_cast<lookup::frmSelection*>(QApplication::activeModalWidget())) {
                ++presses;
                list->Command1->click();
            }
        });
        poll.start(5);
    }
};

struct CoverSearch : ::testing::Test {
    LookupServer server;
    QString folder = fixtures::TempDir() + QStringLiteral("/covers");
    void SetUp() override
    {
        server.UseForBothHosts();
        QDir().mkpath(folder);
        fixtures::WriteFile(folder + QStringLiteral("/song.mp3"), QByteArray(600, '\0'));
        app::Settings().setValue(QStringLiteral("MP3 Advanced Tag Editor/MP3s/Directory"), folder);
        app::TagEditorExtension = QStringLiteral(".mp3");
        tageditor::TagEditorMode = 0;
    }
    void Serve(const QByteArray& picture)
    {
        server.replies = {{Ok(Gzipped(kReply), "Content-Encoding: gzip\r\n")}, {Ok(picture, "Content-Type: image/jpeg\r\n")}};
    }
};

// A 1-s MP3 whose 2.3 tag holds two artist URLs and a PNG picture of type 4 (argv: file, picture).
const char* TagScript = R"(
import sys
from mutagen.id3 import ID3, WOAR, APIC
t = ID3()
t.add(WOAR(url='http://one.example/'))
t.add(WOAR(url='http://two.example/'))
t.add(APIC(encoding=0, mime='image/png', type=4, desc='back', data=open(sys.argv[2], 'rb').read()))
t.save(sys.argv[1], v2_version=3)
)";

// What mutagen reads back: "type mime hexdata" per picture, then "urls N".
const char* ReadScript = R"(
import sys
from mutagen.id3 import ID3
t = ID3(sys.argv[1])
for f in t.getall('APIC'):
    print(int(f.type), f.mime, f.data.hex())
print('urls', len(t.getall('WOAR')))
)";

// The editor listed and on its first row.
void Listed(tageditor::frmMain& editor)
{
    editor.show();
    ASSERT_TRUE(app::WaitUntil([&] { return editor.ListView1->topLevelItemCount() > 0; }, kWait));
}

} // namespace

TEST_F(CoverSearch, ModeZeroFillsTheFieldsShowsTheCoverAndSavesIt)
{
    const QByteArray picture = Jpeg(Qt::blue);
    Serve(picture);
    // A real MP3 with pictures and URLs of its own, which the lookup's choice replaces.
    const QString song = folder + QStringLiteral("/song.mp3");
    const QString wav = fixtures::TempPath(QStringLiteral("covers-tone.wav"));
    ASSERT_TRUE(fixtures::WriteToneWav(wav, 440, 1.0));
    QFile::remove(song);
    ASSERT_TRUE(fixtures::FfmpegConvert(wav, song, {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")}));
    const QString png = fixtures::TempPath(QStringLiteral("covers-back.png"));
    QImage(8, 8, QImage::Format_RGB32).save(png, "PNG");
    ASSERT_EQ(fixtures::RunPython(QString::fromUtf8(TagScript), {song, png}), 0);
    tageditor::frmMain editor;
    Listed(editor);
    editor.txtTrackNumber->setText(QStringLiteral("7"));
    editor.findChild<QLineEdit*>(QStringLiteral("txtComposer"))->setText(QStringLiteral("old"));
    SelectPresser presser;
    editor.Command6_Click();
    EXPECT_EQ(presser.presses, 1);
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_TRUE(server.requests[0].startsWith("POST /cdinfo/getmdrcd.aspx?"));
    EXPECT_TRUE(server.requests[0].contains("<filename>song.mp3</filename>"));
    EXPECT_TRUE(server.requests[1].startsWith("GET /cover/200/bt.jpg HTTP/1.0\r\n"));
    EXPECT_EQ(editor.txtTitle->text(), QStringLiteral("Blue Train"));
    EXPECT_EQ(editor.txtArtist->text(), QStringLiteral("J. C./L. M."));
    EXPECT_EQ(editor.txtAlbum->text(), QStringLiteral("Blue Train"));
    EXPECT_EQ(editor.txtYear->text(), QStringLiteral("1958"));
    EXPECT_EQ(editor.txtTrackNumber->text(), QStringLiteral("7")) << "a track number already there stays";
    EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("txtComposer"))->text(), QString());
    EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("txtBand"))->text(), QStringLiteral("J. C."));
    EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("txtPublisher"))->text(), QStringLiteral("BN"));
    // The cover is the picture navigator's only picture; the URL navigators are empty.
    ASSERT_EQ(tageditor::AlbumArtFrames->Count(), 1);
    EXPECT_EQ(tageditor::AlbumArtFrames->Item(1), QByteArray("image/jpeg") + '\0' + '\x03' + '\0' + picture);
    EXPECT_EQ(editor.countArt->text(), QStringLiteral("1/1"));
    EXPECT_EQ(tageditor::ArtistURLList.Count(), 0);
    EXPECT_EQ(editor.countArtistURL->text(), QStringLiteral("0/0"));
    EXPECT_TRUE(editor.PanelCover->isVisible());
    EXPECT_EQ(editor.cmdSaveImage->text(), QStringLiteral("Save Cover"));

    // Update File writes the cover as the tag's one picture, a front cover with the served bytes.
    editor.Command2->click();
    QByteArray read;
    ASSERT_EQ(fixtures::RunPython(QString::fromUtf8(ReadScript), {song}, &read), 0);
    EXPECT_EQ(read, "3 image/jpeg " + picture.toHex() + "\nurls 0\n");
    EXPECT_EQ(editor.txtTitle->text(), QStringLiteral("Blue Train")) << "the file read back holds the choice";

    // Save Cover: ".jpg" only where the name lacks a JPEG ending; nothing else left in the folder.
    const struct {
        QString typed;
        QString file;
    } names[] = {
        {QStringLiteral("cover"), QStringLiteral("cover.jpg")},
        {QStringLiteral("x.JPG"), QStringLiteral("x.JPG")},
        {QStringLiteral("my.cover"), QStringLiteral("my.cover.jpg")},
        {QStringLiteral("cover.png"), QStringLiteral("cover.png.jpg")},
        {QStringLiteral("cover"), QStringLiteral("cover.jpg")}, // over the first
    };
    for (const auto& n : names) {
        editor.PanelCover->setVisible(true);
        editor.dlg->Answer = [&](commondialog::CommonDialog& d, bool save) {
            EXPECT_TRUE(save);
            EXPECT_EQ(d.InitDir, folder + u'/');
            d.FileName = folder + u'/' + n.typed;
        };
        editor.cmdSaveImage->click();
        EXPECT_FALSE(editor.PanelCover->isVisible());
        QImageReader reader(folder + u'/' + n.file);
        EXPECT_EQ(reader.format(), QByteArray("jpeg")) << n.file.toStdString();
        EXPECT_EQ(reader.size(), QSize(60, 40)) << n.file.toStdString();
    }
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(files, (QStringList{QStringLiteral("cover.jpg"), QStringLiteral("cover.png.jpg"),
                                  QStringLiteral("my.cover.jpg"), QStringLiteral("song.mp3"),
                                  QStringLiteral("x.JPG")}));
    // Cancel writes nothing.
    editor.dlg->Answer = [](commondialog::CommonDialog& d, bool) { d.FileName.clear(); };
    editor.cmdSaveImage->click();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
}

TEST_F(CoverSearch, ThePanelHoldsTheEditablePictureThatSaveCoverWrites)
{
    Serve(Jpeg(Qt::red));
    tageditor::frmMain editor;
    Listed(editor);
    SelectPresser presser;
    editor.Command6_Click();
    ASSERT_TRUE(editor.PanelCover->isVisible());
    // the panel shows the picture box itself, in front, with the found cover in it
    EXPECT_EQ(editor.picArt->parentWidget(), editor.PanelCover);
    EXPECT_TRUE(editor.imgArt->isVisible());
    // the fixed picture of the search panel
    const auto* fixed = editor.Pcover->findChild<QLabel*>(QStringLiteral("imgCoverPic"));
    ASSERT_NE(fixed, nullptr);
    EXPECT_FALSE(fixed->pixmap().isNull());

    // a picture pasted over the found one before Save Cover is the one written
    QImage pasted(30, 30, QImage::Format_RGB32);
    pasted.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(pasted);
    editor.DoPaste();
    editor.dlg->Answer = [&](commondialog::CommonDialog& d, bool) { d.FileName = folder + QStringLiteral("/pasted"); };
    editor.cmdSaveImage->click();
    const QImage written(folder + QStringLiteral("/pasted.jpg"));
    ASSERT_EQ(written.size(), QSize(30, 30));
    EXPECT_GT(written.pixelColor(15, 15).blue(), 200);
    EXPECT_LT(written.pixelColor(15, 15).red(), 60);
    // the panel has gone, and the picture box is back on the pictures page
    EXPECT_FALSE(editor.PanelCover->isVisible());
    EXPECT_EQ(editor.picArt->parentWidget(), editor.Frame2[2]);
}

TEST_F(CoverSearch, ALaterLookupWithoutAPictureHidesThePanel)
{
    Serve(Jpeg(Qt::red));
    tageditor::TagEditorMode = 2;
    app::AlbumTrackTitles = {QStringLiteral("Blue Train")};
    app::AlbumTitle = QStringLiteral("Blue Train");
    app::AlbumArtist = QStringLiteral("J. C.");
    tageditor::TagEditorItemCount = 1;
    tageditor::frmMain editor;
    Listed(editor);
    SelectPresser presser;
    editor.cmdGetit_Click();
    ASSERT_TRUE(editor.PanelCover->isVisible());
    EXPECT_TRUE(server.requests[0].contains("<text>Blue Train</text>"));
    EXPECT_TRUE(server.requests[0].contains("<text>J. C.</text>"));

    // The second lookup's cover is no JFIF picture: the list empties and the panel goes.
    server.requests.clear();
    server.replies = {{Ok(kReply)}, {Ok("GIF89a-not-really")}};
    editor.cmdGetit_Click();
    EXPECT_EQ(server.requests.size(), 2);
    EXPECT_EQ(tageditor::AlbumArtFrames->Count(), 0);
    EXPECT_FALSE(editor.PanelCover->isVisible());
    editor.cmdSaveImage_Click(); // nothing to hand back
    EXPECT_EQ(tageditor::TagEditorMode, 2);
    EXPECT_TRUE(editor.isVisible());
    tageditor::TagEditorMode = 0;
}

TEST_F(CoverSearch, HandBacksInModesOneAndTwo)
{
    for (const int mode : {1, 2}) {
        Serve(Jpeg(Qt::green));
        app::AlbumTrackTitles = {QStringLiteral("Blue Train"), QStringLiteral("Locomotion")};
        app::AlbumTitle = QStringLiteral("Blue Train");
        app::AlbumArtist = QStringLiteral("J. C.");
        // The opener's side: once the editor is up, search and press Select on the cover panel.
        QTimer driver;
        SelectPresser presser;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* editor = qobject_cast<tageditor::frmMain*>(QApplication::activeModalWidget());
            if (!editor || editor->ListView1->topLevelItemCount() == 0)
                return;
            driver.stop();
            EXPECT_EQ(editor->ListView1->topLevelItemCount(), 2);
            editor->cmdGetit->click();
            EXPECT_EQ(editor->cmdSaveImage->text(), QStringLiteral("Select"));
            // the found cover is replaced from the clipboard before Select
            QImage replacement(24, 24, QImage::Format_RGB32);
            replacement.fill(Qt::blue);
            QGuiApplication::clipboard()->setImage(replacement);
            editor->DoPaste();
            editor->cmdSaveImage->click();
        });
        driver.start(5);
        const QImage cover = tageditor::ShowCoverSearch(nullptr, mode);
        ASSERT_FALSE(cover.isNull()) << mode;
        EXPECT_EQ(cover.size(), QSize(24, 24)) << mode;
        EXPECT_GT(cover.pixelColor(12, 12).blue(), 200) << mode;
        EXPECT_EQ(tageditor::TagEditorMode, 0) << "the opener sets the mode back";
    }
}

TEST_F(CoverSearch, NoCandidateShowsDataNotFoundAndCancelStopsTheChain)
{
    server.replies = {{Ok("<METADATA></METADATA>")}};
    tageditor::frmMain editor;
    Listed(editor);
    QString notice;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* label = modal ? modal->findChild<QLabel*>(QStringLiteral("Label1")) : nullptr;
        if (label && label->text() == QLatin1String("Data not found.")) {
            notice = label->text();
            modal->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        }
    });
    closer.start(5);
    editor.Command6_Click();
    EXPECT_EQ(notice, QStringLiteral("Data not found."));
    EXPECT_FALSE(lookup::LookupRunning);
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_FALSE(editor.PanelCover->isVisible());
}
