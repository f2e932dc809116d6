// The tag editor's pictures: loading files of each kind into 2.2 and 2.3 tags, the type boxes' rules,
// paste and copy, the pop-up menu, fitting into the box, and what a save writes (checked with mutagen).
#include "tageditor/frmMain.h"

#include "tageditor/TagEditorFolderTest.h"

#include "app/Settings.h"
#include "app/SharedState.h"
#include "common/Fixtures.h"
#include "commondialog/CommonDialog.h"
#include "tageditor/TagEditorState.h"
#include "tageditor/basCommonDialog.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using tageditor::frmMain;

namespace {

// Gives the bytes of an image file in that format. The tests pair them with any file name they
// like, so name and content can disagree.
QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// One solid colour without transparency, so the size and a single pixel are enough to recognise
// the picture after it has been saved and read back.
QImage Filled(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// argv: file, version, picture file (a JPEG cover, type 3) or "-". mutagen writes no 2.2 tag: that one
// is built by hand.
const char* TagScript = R"(
import sys
from mutagen.id3 import ID3, TIT2, APIC
path, version, picture = sys.argv[1], int(sys.argv[2]), sys.argv[3]
data = open(picture, 'rb').read() if picture != '-' else None
if version == 2:
    ID3(path).delete()
    body = b'TT2' + (9).to_bytes(3, 'big') + b'\x00Pictured'
    if data:
        pic = b'\x00JPG\x03\x00' + data
        body += b'PIC' + len(pic).to_bytes(3, 'big') + pic
    n = len(body)
    size = bytes([(n >> 21) & 0x7f, (n >> 14) & 0x7f, (n >> 7) & 0x7f, n & 0x7f])
    audio = open(path, 'rb').read()
    open(path, 'wb').write(b'ID3\x02\x00\x00' + size + body + audio)
    sys.exit(0)
t = ID3()
t.add(TIT2(encoding=0, text=['Pictured']))
if data:
    t.add(APIC(encoding=0, mime='image/jpeg', type=3, desc='', data=data))
t.save(path, v2_version=version)
)";

// The pictures mutagen reads: "mime type hexdata" per line.
const char* PictureScript = R"(
import sys
from mutagen.id3 import ID3
for f in ID3(sys.argv[1]).getall('APIC'):
    print(f.mime, int(f.type), f.data.hex())
)";

// A test makes songs with Song, opens one with Open, changes its pictures through the window's own
// buttons and boxes, and reads the file back with Saved. The file dialog is answered through the
// global basCommonDialog::Answer.
class PicturesTest : public TagEditorFolderTest {
protected:
    PicturesTest() : TagEditorFolderTest("pictures-") {}
    void SetUp() override
    {
        TagEditorFolderTest::SetUp();
        // The clipboard outlives a single test, and a picture left on it would make the pop-up
        // menu offer paste from the start.
        QGuiApplication::clipboard()->clear();
    }
    // Answer is global, so the function that Load put there would otherwise still reply in later
    // tests.
    void TearDown() override { basCommonDialog::Answer = nullptr; }

    // A 1-s MP3 with a tag of that version, holding the cover when one is given.
    QString Song(const QString& name, int version, const QByteArray& jpeg = QByteArray()) const
    {
        // Encoding is slow, so the plain MP3 is made at the first call and later songs are copies
        // of it.
        static const QString plain = [] {
            const QString wav = fixtures::TempPath(QStringLiteral("pictures-tone.wav"));
            fixtures::WriteToneWav(wav, 550, 1.0);
            const QString mp3 = fixtures::TempPath(QStringLiteral("pictures-plain.mp3"));
            fixtures::FfmpegConvert(wav, mp3, {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")});
            return mp3;
        }();
        const QString path = folder + QLatin1Char('/') + name;
        QFile::copy(plain, path);
        // A copy takes over the rights of its source; the script and the editor both need to write
        // to it.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QString picture = QStringLiteral("-");
        if (!jpeg.isEmpty()) {
            // The cover reaches the script as a file beside the song. Without a cover the argument
            // stays "-", which the script takes as no picture.
            picture = path + QStringLiteral(".cover");
            fixtures::WriteFile(picture, jpeg);
        }
        // EXPECT and not ASSERT, because gtest's fatal checks can only stand in functions that
        // return nothing.
        EXPECT_EQ(fixtures::RunPython(QString::fromUtf8(TagScript), {path, QString::number(version), picture}), 0);
        return path;
    }

    // Writes into a subfolder, apart from the songs, and makes it when needed. The bytes are
    // written as they are, whatever the name says; with empty bytes the call serves to get a path
    // in an existing folder.
    QString Picture(const QString& name, const QByteArray& bytes) const
    {
        const QString path = folder + QStringLiteral("/pictures/") + name;
        QDir().mkpath(folder + QStringLiteral("/pictures"));
        fixtures::WriteFile(path, bytes);
        return path;
    }

    // The folder setting has to be stored before the window is built. A second call in the same
    // test makes a new window, which exists for a moment beside the old one until the assignment
    // destroys that.
    void Open(const QString& file)
    {
        app::Settings().setValue(QStringLiteral("MP3 Advanced Tag Editor/MP3s/Directory"), folder);
        window = std::make_unique<frmMain>();
        window->show();
        QTest::qWait(0);
        QCoreApplication::processEvents();
        const QList<QTreeWidgetItem*> found = window->ListView1->findItems(file, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1);
        window->ListView1->setCurrentItem(found.first());
        // Making an item current is not a click, so the click handler is called directly to load
        // the song.
        window->ListView1_ItemClick(found.first());
    }

    // Loads the picture file as the user would pick it in the dialog.
    void Load(const QString& path)
    {
        // The path is captured by value because the function stays in Answer after this call
        // returns.
        basCommonDialog::Answer = [path](commondialog::CommonDialog& dialog) { dialog.FileName = path; };
        window->cmdLoadImage->click();
    }

    // One line per picture, such as "image/jpeg 3 ffd8...", in the order mutagen gives them. A
    // file without pictures yields an empty list.
    QStringList Saved(const QString& path) const
    {
        QByteArray out;
        EXPECT_EQ(fixtures::RunPython(QString::fromUtf8(PictureScript), {path}, &out), 0);
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Bytes that are no picture give a null image, whose size is 0 by 0, so the size checks of the
    // callers fail on them.
    static QImage Decoded(const QString& hex)
    {
        return QImage::fromData(QByteArray::fromHex(hex.toLatin1()));
    }

    std::unique_ptr<frmMain> window;
};

} // namespace

TEST_F(PicturesTest, LoadedFilesTakeTheTypeTheirBytesShow)
{
    Song(QStringLiteral("old.mp3"), 2);
    Song(QStringLiteral("new.mp3"), 3);
    // Qt writes no GIF: ImageMagick makes it.
    const QString gif = Picture(QStringLiteral("a.gif"), QByteArray());
    // Picture has already made the folder and an empty a.gif, which this command overwrites with a
    // blue 20 by 10 image.
    ASSERT_EQ(fixtures::Run(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("20x10"),
                                                        QStringLiteral("xc:blue"), gif}),
              0);
    // PNG bytes under a JPEG name, to show that the extension does not decide the type.
    const QString pngAsJpg = Picture(QStringLiteral("b.jpg"), Encode(Filled(20, 10, Qt::green), "PNG"));
    const QString notPicture = Picture(QStringLiteral("c.png"), "no picture here");

    Open(QStringLiteral("old.mp3"));
    EXPECT_EQ(tageditor::TagVersion, 2);
    // The choices depend on the tag version: two image types for a 2.2 tag, four for the 2.3 tag
    // opened below.
    EXPECT_EQ(window->cmbImageType->count(), 2);
    Load(gif); // a 2.2 tag names no GIF: the picture becomes a PNG
    ASSERT_EQ(window->countArt->text(), QStringLiteral("1/1"));
    EXPECT_EQ(*tageditor::AlbumArtMIMETypes.Item(1), QStringLiteral("PNG"));
    // The stored bytes carry the PNG signature, so the picture itself was converted and not just
    // given another name.
    EXPECT_TRUE(tageditor::AlbumArtList.Item(1)->startsWith("\x89PNG"));
    EXPECT_EQ(window->cmbImageType->currentText(), QStringLiteral("PNG"));

    Open(QStringLiteral("new.mp3"));
    EXPECT_EQ(window->cmbImageType->count(), 4);
    EXPECT_EQ(window->cmbImageType->currentText(), QStringLiteral("JPEG")); // the blank slot's choice
    Load(pngAsJpg);
    // Neither the .jpg name nor the JPEG chosen in the box wins over the bytes. A 2.3 tag names
    // the type as a full MIME type, where the 2.2 tag above has three letters.
    EXPECT_EQ(*tageditor::AlbumArtMIMETypes.Item(1), QStringLiteral("image/png"));
    EXPECT_EQ(window->cmbImageType->currentText(), QStringLiteral("PNG"));
    Load(notPicture); // nothing stored
    EXPECT_EQ(tageditor::AlbumArtList.Count(), 1);
    // An empty file name stands for a cancelled dialog; the picture already there must stay.
    basCommonDialog::Answer = [](commondialog::CommonDialog& dialog) { dialog.FileName.clear(); };
    window->cmdLoadImage->click(); // cancelled
    EXPECT_EQ(window->countArt->text(), QStringLiteral("1/1"));
}

TEST_F(PicturesTest, FileIconTypeStaysOnlyOnA32By32Png)
{
    Song(QStringLiteral("song.mp3"), 3);
    Open(QStringLiteral("song.mp3"));
    // ID3 reserves picture type 1 for a 32 by 32 PNG icon, and type 2 is any other icon. So
    // choosing 1 falls to 2 at 48 pixels, stays 1 at 32, and falls to 2 once the 32-pixel picture
    // is switched to JPEG.
    const struct {
        int size;
        const char* format;
        const char* imageBox; // then chosen in the image type box, or nullptr
        int pictureType;
    } cases[] = {
        {48, "PNG", nullptr, 2},
        {32, "PNG", nullptr, 1},
        {32, "PNG", "JPEG", 2},
    };
    for (const auto& c : cases) {
        Load(Picture(QStringLiteral("icon%1.png").arg(c.size), Encode(Filled(c.size, c.size, Qt::red), c.format)));
        window->cmbPictureType->setCurrentIndex(1);
        // This comes after the type was chosen, so the third row checks that a later change of
        // format takes back a type that was allowed a moment before.
        if (c.imageBox)
            window->cmbImageType->setCurrentText(QString::fromLatin1(c.imageBox));
        EXPECT_EQ(window->cmbPictureType->currentIndex(), c.pictureType) << c.size;
        // The stored type is checked beside the box, at the index of the picture on show, as the
        // two could drift apart.
        EXPECT_EQ(*tageditor::AlbumArtPictureTypes.Item(tageditor::AlbumArtIndex), c.pictureType) << c.size;
    }
}

TEST_F(PicturesTest, SavedPicturesAreTheShownOnesInTheirChosenType)
{
    // Both songs start with the same 16 by 16 red JPEG, so size and colour tell later which
    // picture was written.
    const QByteArray red = Encode(Filled(16, 16, Qt::red), "JPEG");
    const QString retyped = Song(QStringLiteral("retyped.mp3"), 3, red);
    const QString replaced = Song(QStringLiteral("replaced.mp3"), 3, red);

    // Only the image type box changed: the same picture, written as PNG.
    Open(QStringLiteral("retyped.mp3"));
    EXPECT_EQ(window->countArt->text(), QStringLiteral("1/1"));
    window->cmbImageType->setCurrentText(QStringLiteral("PNG"));
    window->Command2->click();
    QStringList saved = Saved(retyped);
    ASSERT_EQ(saved.size(), 1);
    // 89504e47 is the start of a PNG file in hex. The 3 before it shows that the picture type
    // survived the change of format.
    EXPECT_TRUE(saved[0].startsWith(QStringLiteral("image/png 3 89504e47"))) << saved[0].left(40).toStdString();
    // The line is type, number and hex data parted by blanks, so everything from field 2 on is the
    // data.
    EXPECT_EQ(Decoded(saved[0].section(QLatin1Char(' '), 2)).size(), QSize(16, 16));

    // A PNG loaded over the JPEG: the new picture is written, not the old one re-encoded.
    Open(QStringLiteral("replaced.mp3"));
    Load(Picture(QStringLiteral("blue.png"), Encode(Filled(24, 12, Qt::blue), "PNG")));
    EXPECT_EQ(window->countArt->text(), QStringLiteral("1/1"));
    window->Command2->click();
    saved = Saved(replaced);
    ASSERT_EQ(saved.size(), 1);
    const QImage written = Decoded(saved[0].section(QLatin1Char(' '), 2));
    EXPECT_EQ(written.size(), QSize(24, 12));
    // An exact colour can be asked for because PNG loses nothing; a picture that had passed
    // through JPEG might be slightly off.
    EXPECT_EQ(written.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_TRUE(saved[0].startsWith(QStringLiteral("image/png ")));
}

TEST_F(PicturesTest, PasteAddsOnTheBlankSlotAndReplacesAShownPicture)
{
    Song(QStringLiteral("song.mp3"), 3);
    Open(QStringLiteral("song.mp3"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The pop-up menu: nothing to offer, then paste only, then both, then copy only.
    EXPECT_FALSE(window->PrepareArtMenu());
    // With a picture on the clipboard and none in the tag, the menu has only paste to offer, so
    // the copy entry is hidden.
    clipboard->setImage(Filled(30, 20, Qt::yellow));
    ASSERT_TRUE(window->PrepareArtMenu());
    EXPECT_FALSE(window->mnuArtItem[0]->isVisible());
    EXPECT_EQ(window->mnuArtItem[1]->text(), QStringLiteral("&Paste"));

    window->cmdPaste->click();
    window->cmdLoadImage->setFocus();
    EXPECT_EQ(window->countArt->text(), QStringLiteral("1/1"));
    ASSERT_TRUE(window->PrepareArtMenu());
    EXPECT_TRUE(window->mnuArtItem[0]->isVisible());
    EXPECT_EQ(window->mnuArtItem[1]->text(), QStringLiteral("&Paste (this will change the current image)"));
    // A paste adds only on the blank slot. Each click on next before a paste therefore raises the
    // count, to 2/2 and then 3/3.
    QTest::mouseClick(window->nextArt, Qt::LeftButton); // the blank slot after 1
    window->cmdPaste->click();
    EXPECT_EQ(window->countArt->text(), QStringLiteral("2/2"));
    QTest::mouseClick(window->nextArt, Qt::LeftButton);
    window->cmdPaste->click();
    EXPECT_EQ(window->countArt->text(), QStringLiteral("3/3"));
    // A different size from the 30 by 20 picture pasted before, so the check on item 3 can tell a
    // replacement from the old picture.
    clipboard->setImage(Filled(10, 10, Qt::cyan));
    window->cmdPaste->click(); // over the shown one
    EXPECT_EQ(window->countArt->text(), QStringLiteral("3/3"));
    EXPECT_EQ(*tageditor::AlbumArtMIMETypes.Item(3), QStringLiteral("image/png"));
    EXPECT_EQ(QImage::fromData(*tageditor::AlbumArtList.Item(3)).size(), QSize(10, 10));

    window->cmdCopy->click();
    // The clipboard still held the 10 by 10 picture set above. Only after clearing it does the
    // check prove that the copy button put a picture there.
    clipboard->clear();
    window->cmdCopy->click();
    EXPECT_EQ(clipboard->image().size(), QSize(10, 10));
    // With the clipboard empty again but a picture on show, only copy is left in the menu.
    clipboard->clear();
    ASSERT_TRUE(window->PrepareArtMenu());
    EXPECT_TRUE(window->mnuArtItem[0]->isVisible());
    EXPECT_FALSE(window->mnuArtItem[1]->isVisible());
}

TEST_F(PicturesTest, APastedPictureInA22TagIsNamedPng)
{
    Song(QStringLiteral("old.mp3"), 2);
    Open(QStringLiteral("old.mp3"));
    QGuiApplication::clipboard()->setImage(Filled(12, 12, Qt::magenta));
    window->cmdPaste->click();
    // Three letters here, where the same paste into a 2.3 tag gives image/png.
    EXPECT_EQ(*tageditor::AlbumArtMIMETypes.Item(1), QStringLiteral("PNG"));
    EXPECT_EQ(window->cmbImageType->currentText(), QStringLiteral("PNG"));
}

TEST_F(PicturesTest, PicturesKeepTheirProportionsInTheSquareBox)
{
    Song(QStringLiteral("song.mp3"), 3);
    Open(QStringLiteral("song.mp3"));
    // The area inside the frame. The halves expected below fit only because this area is square.
    const QRect inner = window->picArt->contentsRect();
    window->FitArtImage(Filled(300, 600, Qt::black));
    EXPECT_EQ(window->imgArt->height(), inner.height());
    EXPECT_EQ(window->imgArt->width(), inner.width() / 2);
    // The narrow picture is centred: with an inner width of 100 it is 50 wide and starts 25 from
    // the left edge.
    EXPECT_EQ(window->imgArt->x(), inner.x() + (inner.width() - inner.width() / 2) / 2);
    window->FitArtImage(Filled(600, 300, Qt::black));
    EXPECT_EQ(window->imgArt->width(), inner.width());
    EXPECT_EQ(window->imgArt->height(), inner.height() / 2);
    window->FitArtImage(QImage());
    // A null image has no proportions to keep, so the image box goes back to the whole inner area.
    EXPECT_EQ(window->imgArt->geometry(), inner);
}

// A plain test without the fixture, so nothing resets Answer for it; the last line has to do that.
TEST(ShowOpen, FilterWithOrWithoutTheLastBarAndCancel)
{
    QStringList filters;
    // The filter is noted first, so the size is 1 in the first call, which gets a file, and 2 in
    // the second, which gets an empty name as if cancelled. The list is captured by reference, so
    // this function must not stay in Answer after the test ends.
    basCommonDialog::Answer = [&](commondialog::CommonDialog& dialog) {
        filters << dialog.Filter;
        dialog.FileName = filters.size() == 1 ? QStringLiteral("/pictures/a.png") : QString();
    };
    EXPECT_EQ(basCommonDialog::ShowOpen(nullptr, QStringLiteral("Pictures|*.png;*.jpg|"), QStringLiteral("t")),
              QStringLiteral("/pictures/a.png"));
    EXPECT_EQ(basCommonDialog::ShowOpen(nullptr, QStringLiteral("Pictures|*.png;*.jpg"), QStringLiteral("t")),
              QString());
    // Both calls hand the dialog the same filter: a bar at the end is dropped, and a filter
    // without one stays as it is.
    EXPECT_EQ(filters, QStringList({QStringLiteral("Pictures|*.png;*.jpg"), QStringLiteral("Pictures|*.png;*.jpg")}));
    basCommonDialog::Answer = nullptr;
}
