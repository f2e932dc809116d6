// The batch tag editor on real MP3 and WMA files made by ffmpeg and tagged by mutagen: reading the
// current tag, Update File, Update Title, pictures, Update All through its dialogs, the queue, the genres.
#include "../player/ModalDriver.h"
#include "TagFiles.h"
#include "tags/ID3Frames.h"
#include "tags/TagFixtures.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "common/FilesListed.h"
#include "commondialog/CommonDialog.h"
#include "filepick/FileList.h"
#include "filepick/FolderList.h"
#include "player/state/PlayerState.h"
#include "tagattr/ID3VX.h"
#include "tagtools/TagToolsState.h"
#include "tagtools/frmID3.h"
#include "tagtools/frmUpdateAll.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>

using tagtools::frmID3;

namespace {

// Answers a standard box with the button and records its title and text.
ModalDriver::Action Answer(QMessageBox::StandardButton button, QStringList* seen = nullptr)
{
    // The list behind seen is filled when the box opens, so it must outlive the driver that runs
    // this action. The assertion leaves the lambda alone, not the test.
    return [button, seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        if (seen)
            *seen << box->windowTitle() + QStringLiteral(": ") + box->text();
        box->button(button)->click();
    };
}

// Gives each test a folder named after it and resets the Update All state. The usual course is
// Queue to make and list songs, Select to read one into the current side (index 0), then edits on
// the new side (index 1) and an update call.
class ID3Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fixtures::TempPath(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by an earlier run would be queued along with the test's own songs and upset
        // the counts.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // These flags are globals of the program, not of a window, so one test's values would
        // otherwise reach the next.
        tagtools::ClearUpdateAllFlags();
        tagtools::UpdateAllCancelled = 0;
    }

    // Makes the songs, opens the folder and queues them all.
    void Queue(frmID3& window, const QList<QPair<QString, int>>& songs)
    {
        for (const auto& song : songs)
            ASSERT_TRUE(tagfiles::MakeSong(folder + QLatin1Char('/') + song.first, song.second)) << song.first.toStdString();
        // The songs have to be on disk before the folder is opened, because AddAll queues what the
        // folder holds. Files that a test put there itself are queued too, even when the song list
        // is empty.
        window.Dir1->setPath(folder);
        window.AddAll();
    }

    // Selects the first queue entry of that name.
    void Select(frmID3& window, const char* name)
    {
        // An exact match, so "one.mp3" does not pick a longer name that contains it. The entry
        // must exist.
        const auto found = window.List1->findItems(QString::fromLatin1(name), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name;
        Select(window, window.List1->row(found.first()));
    }

    // Makes the row current and then calls the click handler directly, since setting the row in
    // code is not a mouse click; the handler reads the file's tag and pictures into the current
    // side.
    void Select(frmID3& window, int row)
    {
        window.List1->setCurrentRow(row);
        window.QueueClick();
    }

    QString Path(const QString& name) const { return folder + QLatin1Char('/') + name; }

    QString folder;
};

bool Has(const QStringList& dump, const QString& line) { return dump.contains(line); }

// Picks the picture lines and drops the four characters "PIC=": "PIC=image/jpeg|p0|ffd8" becomes
// "image/jpeg|p0|ffd8". For a WMA the remainder is just "picture", good for counting alone.
QStringList Pictures(const QStringList& dump)
{
    QStringList pictures;
    for (const QString& line : dump) {
        if (line.startsWith(QStringLiteral("PIC=")))
            pictures << line.mid(4);
    }
    return pictures;
}

} // namespace

TEST_F(ID3Editor, GenreListsHoldTheEditorsOwnSpellings)
{
    frmID3 window;
    for (QComboBox* box : window.cboGenre) {
        // Indices run from 0 to 125. The spellings are fixed on purpose of the test, and others
        // rely on the positions: index 29 has to stay "Jazz Funk" for the update tests.
        ASSERT_EQ(box->count(), 126);
        EXPECT_EQ(box->itemText(0), QStringLiteral("Blues"));
        EXPECT_EQ(box->itemText(29), QStringLiteral("Jazz Funk"));
        EXPECT_EQ(box->itemText(40), QStringLiteral("AlternRock"));
        EXPECT_EQ(box->itemText(67), QStringLiteral("Psychadelic"));
        EXPECT_EQ(box->itemText(100), QStringLiteral("Humour"));
        EXPECT_EQ(box->itemText(123), QStringLiteral("A capella"));
        EXPECT_EQ(box->itemText(125), QStringLiteral("Dance Hall"));
        // A filled combo box shows its first item unless it is reset, and "Blues" would then be
        // written as if it had been chosen.
        EXPECT_TRUE(box->currentText().isEmpty());
    }
}

// The extracted pictures' folders in the program's Temp, and the pictures left in them.
QStringList AttributeScratch()
{
    // A folder is listed by its name and a file as folder/name, so a slash in an entry tells a
    // leftover picture from a folder.
    QStringList found;
    const QDir temp(app::TempFolder());
    for (const QString& folder : temp.entryList({QStringLiteral("attributes*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        found << folder;
        for (const QString& file : QDir(temp.filePath(folder)).entryList(QDir::Files))
            found << folder + QLatin1Char('/') + file;
    }
    return found;
}

TEST_F(ID3Editor, ReadsTheTenFieldsAndUpToSixPicturesWithTheirIndices)
{
    // Taken before the window exists, so that scratch folders of others do not count against this
    // one.
    const QStringList scratchBefore = AttributeScratch();
    // Held by pointer so that the window can be destroyed inside the test and its cleanup checked
    // afterwards.
    auto owned = std::make_unique<frmID3>();
    frmID3& window = *owned;
    // The counts cover no picture, fewer than the six slots, and more than the six slots.
    Queue(window, {{QStringLiteral("a.mp3"), 0}, {QStringLiteral("b.mp3"), 2}, {QStringLiteral("c.mp3"), 8}});
    ASSERT_EQ(window.List1->count(), 3);
    for (const QString& name : {QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3")}) {
        QList<QPair<QString, int>> attributes;
        tagattr::ID3VX component;
        // The same component reads the file on its own and supplies the expected indices, so no
        // number is fixed here. The list must be full when ReadAttributes returns, as the lookups
        // follow straight on.
        QObject::connect(&component, &tagattr::ID3VX::ReadTags,
                         [&](int index, const QString& attribute, int, int, const QString&, const QString&) {
                             attributes.append({attribute, index});
                         });
        component.ReadAttributes(Path(name), 0);
        // Returns the index of the first attribute with that name as text, or an empty string when
        // the file has none.
        const auto indexOf = [&](const char* attribute) {
            for (const auto& a : attributes) {
                if (a.first == QLatin1String(attribute))
                    return QString::number(a.second);
            }
            return QString();
        };
        Select(window, name.toLatin1().constData());
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(window.txtTitle[0]->text(), QStringLiteral("Old Title"));
        EXPECT_EQ(window.txtArtist[0]->text(), QStringLiteral("Old Artist"));
        EXPECT_EQ(window.txtAlbum[0]->text(), QStringLiteral("Old Album"));
        EXPECT_EQ(window.txtYear[0]->text(), QStringLiteral("1999"));
        EXPECT_EQ(window.txtComment[0]->text(), QStringLiteral("Old Comment"));
        EXPECT_EQ(window.txtCopyright[0]->text(), QStringLiteral("Old Copyright"));
        EXPECT_EQ(window.cboGenre[0]->currentText(), QStringLiteral("Goa"));
        // A field keeps its attribute's index as text in the "Tag" property. One that the file
        // lacks, such as the composer here, has an empty property along with an empty box.
        EXPECT_EQ(window.txtTitle[0]->property("Tag").toString(), indexOf("Title"));
        EXPECT_EQ(window.cboGenre[0]->property("Tag").toString(), indexOf("WM/Genre"));
        EXPECT_EQ(window.txtCopyright[0]->property("Tag").toString(), indexOf("Copyright"));
        EXPECT_TRUE(window.txtComposer[0]->text().isEmpty());
        EXPECT_TRUE(window.txtComposer[0]->property("Tag").toString().isEmpty());
    }
    // The last file read has 8 pictures.
    EXPECT_EQ(window.PictureCount, 8);
    for (int k = 1; k <= 6; ++k)
        EXPECT_FALSE(window.PictureOf(window.images[k]).isNull()) << k;
    EXPECT_EQ(window.SelectedPicture, 1);
    EXPECT_FALSE(window.PictureOf(window.imgCover[0]).isNull());
    // No picture file is left; the window's private folder goes with it.
    for (const QString& entry : AttributeScratch())
        EXPECT_TRUE(scratchBefore.contains(entry) || !entry.contains(QLatin1Char('/'))) << entry.toStdString();

    // Back to the file without pictures: nothing left from the last one.
    Select(window, "a.mp3");
    // Count, selection, slots and cover must all be reset by a file without pictures, or a later
    // picture command would act on the previous file's.
    EXPECT_EQ(window.PictureCount, 0);
    EXPECT_EQ(window.SelectedPicture, 0);
    EXPECT_TRUE(window.PictureOf(window.images[1]).isNull());
    EXPECT_TRUE(window.imgCover[0]->property("Tag").toString().isEmpty());
    // Destroying the window removes its private folder, so the listing must equal the one taken at
    // the start.
    owned.reset();
    EXPECT_EQ(AttributeScratch(), scratchBefore);
}

// Walks one song through several updates in a row: fields with replaced pictures, the title alone,
// removal of the pictures, then cover sizes 0 and 300. The steps build on each other, so their
// order matters.
TEST_F(ID3Editor, UpdateFileWritesFieldsAndPicturesInOneGoAndKeepsTheAudio)
{
    app::CoverSize = 150; // the program's cover size, as the converter's setup sets it
    frmID3 window;
    // The counts differ so that 2 pictures afterwards prove a replacement; appending would give 5
    // and doing nothing would leave 3.
    Queue(window, {{QStringLiteral("donor.mp3"), 2}, {QStringLiteral("song.mp3"), 3}});
    const QString song = Path(QStringLiteral("song.mp3"));
    const QByteArray audio = tagfiles::AudioMd5(song);
    // Two failed decodes would give equal empty sums and let the later comparison pass.
    ASSERT_FALSE(audio.isEmpty());

    // Reading the donor fills the current side, and the copy puts its pictures on the new side.
    // The new side survives the selection of another song, which is how pictures and fields travel
    // from file to file.
    Select(window, "donor.mp3");
    window.cmdCopyCover->click(); // the donor's two pictures on the new side, 150x150 files
    // Update File leaves the title alone, so the dump below still has the old one; UpdateTitle
    // writes this text later.
    window.txtTitle[1]->setText(QStringLiteral("New Title"));
    window.txtAlbum[1]->setText(QStringLiteral("New Album"));      // modify
    window.txtComposer[1]->setText(QStringLiteral("New Composer")); // add
    window.txtCopyright[1]->setText(QString());                    // empty written empty
    window.cboGenre[1]->setCurrentIndex(29);
    // Selected last, because the update goes to the entry selected at that moment.
    Select(window, "song.mp3");
    window.cmdUpdate->click();

    const QStringList dump = tagfiles::Dump(song);
    EXPECT_TRUE(Has(dump, QStringLiteral("TIT2=Old Title"))) << dump.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Has(dump, QStringLiteral("TALB=New Album")));
    EXPECT_TRUE(Has(dump, QStringLiteral("TCOM=New Composer")));
    // The genre is the box's text as it stands, not the number of a table name.
    EXPECT_TRUE(Has(dump, QStringLiteral("TCON=Jazz Funk")));
    EXPECT_TRUE(dump.filter(QStringLiteral("TCOP=Old")).isEmpty());
    EXPECT_TRUE(dump.filter(QStringLiteral("TPE1=")).isEmpty()); // the new artist was empty
    const QStringList pictures = Pictures(dump);
    ASSERT_EQ(pictures.size(), 2);
    for (const QString& picture : pictures) {
        // The parts are MIME type, description and the data in hex.
        const QStringList parts = picture.split(QLatin1Char('|'));
        EXPECT_EQ(parts[0], QStringLiteral("image/jpeg"));
        // ID3v2 keeps picture descriptions apart: the tag writer pads a repeated one with a blank.
        EXPECT_EQ(parts[1].trimmed(), QStringLiteral("Cover Comment."));
        // The donor's pictures were 40x30, so this size shows that they were scaled to the cover
        // size in both directions.
        EXPECT_EQ(QImage::fromData(QByteArray::fromHex(parts[2].toLatin1())).size(), QSize(150, 150));
    }
    EXPECT_EQ(tagfiles::AudioMd5(song), audio);
    QByteArray probe;
    EXPECT_EQ(fixtures::Run(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"),
                                                         QStringLiteral("-show_format"), song}, &probe),
              0);
    QByteArray listed;
    // An extra opinion from another tag reader; where the tool is absent or fails, this check is
    // skipped.
    if (fixtures::Run(QStringLiteral("id3v2"), {QStringLiteral("-l"), song}, &listed) == 0) {
        EXPECT_TRUE(listed.contains("New Album"));
    }
    // The current side shows the file as written.
    EXPECT_EQ(window.txtAlbum[0]->text(), QStringLiteral("New Album"));
    EXPECT_EQ(window.PictureCount, 2);

    // Update Title: by index, then by adding to a file without one.
    window.UpdateTitle();
    EXPECT_TRUE(Has(tagfiles::Dump(song), QStringLiteral("TIT2=New Title")));

    // An empty new side removes every picture; the pictures keep their own size at CoverSize 0.
    window.cmdClear->click();
    window.txtAlbum[1]->setText(QStringLiteral("Again"));
    window.UpdateFile();
    EXPECT_TRUE(Pictures(tagfiles::Dump(song)).isEmpty());
    // The cover size off: each picture becomes a JPEG at its own size with the editor's type and
    // description, a PNG of the donor included.
    const QString png = Path(QStringLiteral("wide.png"));
    // 60x20 differs from the donor's 40x30 pictures, so the sizes tell later which picture came
    // from the PNG.
    QImage wide(60, 20, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    ASSERT_TRUE(wide.save(png, "PNG"));
    ASSERT_EQ(fixtures::RunPython(QStringLiteral("import sys\nfrom mutagen.id3 import ID3, APIC\nt=ID3(sys.argv[1])\n"
                                                 "t.add(APIC(encoding=0, mime='image/png', type=3, desc='wide',"
                                                 " data=open(sys.argv[2],'rb').read()))\nt.save()"),
                                  {Path(QStringLiteral("donor.mp3")), png}),
              0);
    // Set before the copy and the update, so that both run with scaling off.
    app::CoverSize = 0;
    Select(window, "donor.mp3");
    window.cmdCopyCover->click();
    Select(window, "song.mp3");
    window.UpdateFile();
    const QStringList own = Pictures(tagfiles::Dump(song));
    ASSERT_EQ(own.size(), 3);
    QList<QSize> sizes;
    for (int i = 0; i < 3; ++i) {
        const QStringList parts = own[i].split(QLatin1Char('|'));
        EXPECT_EQ(parts[0], QStringLiteral("image/jpeg")) << i;
        EXPECT_EQ(parts[1].trimmed(), QStringLiteral("Cover Comment.")) << i;
        const QByteArray data = QByteArray::fromHex(parts[2].toLatin1());
        // These are the first bytes of a JPEG. PNG data passed through under the JPEG type would
        // fail here even though Qt could decode it.
        EXPECT_TRUE(data.startsWith("\xFF\xD8\xFF")) << i;
        sizes << QImage::fromData(data, "JPEG").size();
    }
    // Sizes are counted, not compared by position, so the order of the pictures does not matter.
    EXPECT_EQ(sizes.count(QSize(40, 30)), 2);
    EXPECT_EQ(sizes.count(QSize(60, 20)), 1);

    // Any other size the user sets is the size written.
    app::CoverSize = 300;
    Select(window, "donor.mp3");
    window.cmdCopyCover->click();
    Select(window, "song.mp3");
    window.UpdateFile();
    const QStringList large = Pictures(tagfiles::Dump(song));
    ASSERT_EQ(large.size(), 3);
    // The section from the third part on is the picture data in hex.
    EXPECT_EQ(QImage::fromData(QByteArray::fromHex(large[1].section(QLatin1Char('|'), 2).toLatin1())).size(),
              QSize(300, 300));
    // The cover size is a global and would carry over into the tests that follow.
    app::CoverSize = 0;
}

TEST_F(ID3Editor, APalettePictureKeepsItsColoursAsAJpeg)
{
    frmID3 window;
    Queue(window, {{QStringLiteral("mono.mp3"), 0}});
    const QString song = Path(QStringLiteral("mono.mp3"));
    // One bit per pixel with red and blue as its two colours: columns 0 to 19 are red, 20 to 39
    // blue. Losing the colour table on the way to the JPEG would lose both.
    QImage mono(40, 30, QImage::Format_Mono);
    mono.setColorTable({QColor(Qt::red).rgb(), QColor(Qt::blue).rgb()});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            mono.setPixel(x, y, x < 20 ? 0 : 1);
    const QString png = Path(QStringLiteral("mono.png"));
    ASSERT_TRUE(mono.save(png, "PNG"));
    ASSERT_EQ(fixtures::RunPython(QStringLiteral("import sys\nfrom mutagen.id3 import ID3, APIC\nt=ID3(sys.argv[1])\n"
                                                 "t.add(APIC(encoding=0, mime='image/png', type=3, desc='mono',"
                                                 " data=open(sys.argv[2],'rb').read()))\nt.save()"),
                                  {song, png}),
              0);
    app::CoverSize = 150;
    Select(window, "mono.mp3");
    window.cmdCopyCover->click();
    window.UpdateFile();
    app::CoverSize = 0;
    const QStringList pictures = Pictures(tagfiles::Dump(song));
    ASSERT_EQ(pictures.size(), 1);
    const QImage written = QImage::fromData(QByteArray::fromHex(pictures[0].section(QLatin1Char('|'), 2).toLatin1()));
    ASSERT_EQ(written.size(), QSize(150, 150));
    // Scaling 40 columns to 150 moves the colour edge from 20 to 75. The points at 20 and 130 lie
    // well away from it, where the blend at the edge does not reach.
    for (const QPoint at : {QPoint(20, 75), QPoint(130, 75)}) {
        const QColor colour = written.pixelColor(at);
        const bool left = at.x() < 75;
        // JPEG is lossy, so the channels are held to ranges instead of exact values.
        EXPECT_GT(left ? colour.red() : colour.blue(), 200) << at.x();
        EXPECT_LT(left ? colour.blue() : colour.red(), 60) << at.x();
        EXPECT_LT(colour.green(), 60) << at.x();
    }
}

TEST_F(ID3Editor, TheAddImageDialogListsThePictures)
{
    frmID3 window;
    Queue(window, {{QStringLiteral("a.mp3"), 0}});
    // The contents are no pictures at all, since the test is about which names the dialog's filter
    // would list.
    for (const char* name : {"front.jpg", "BACK.JPG", "other.png"})
        ASSERT_TRUE(fixtures::WriteFile(Path(QString::fromLatin1(name)), "x"));
    Select(window, "a.mp3");
    QStringList filters;
    // Takes the dialog's place: it keeps the filters for the check and leaves the file name empty,
    // so no picture is chosen.
    window.dlg->Answer = [&filters](commondialog::CommonDialog& d, bool) {
        filters = d.NameFilters();
        d.FileName.clear();
    };
    window.AddImage();
    // Upper and lower case endings both have to match; the PNG and the song stay out.
    EXPECT_EQ(fixtures::FilesListedBy(filters, 0, folder), (QStringList{QStringLiteral("BACK.JPG"), QStringLiteral("front.jpg")}));
}

// Tries mouse, keys and wheel on the current side's genre box, which must not change, then repeats
// a key on the new side's box, which must.
TEST_F(ID3Editor, TheCurrentGenreOnlyShowsTheFilesGenre)
{
    frmID3 window;
    window.show();
    Queue(window, {{QStringLiteral("a.mp3"), 0}});
    Select(window, "a.mp3");
    QComboBox* current = window.cboGenre[0];
    ASSERT_EQ(current->currentText(), QStringLiteral("Goa"));
    // Six pixels in from the right edge, where the arrow that opens the list sits.
    QTest::mouseClick(current, Qt::LeftButton, {}, QPoint(current->width() - 6, current->height() / 2));
    EXPECT_FALSE(current->view()->isVisible());
    // An editable combo box has a line edit inside it that can receive input by itself, so both
    // widgets are tried.
    for (QWidget* target : {static_cast<QWidget*>(current), static_cast<QWidget*>(current->lineEdit())}) {
        QTest::keyClick(target, Qt::Key_Down);
        QTest::keyClick(target, Qt::Key_PageDown);
        // An angle of -120 is one wheel notch downwards, which moves an ordinary combo box to its
        // next item.
        QWheelEvent wheel(QPointF(5, 5), current->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &wheel);
    }
    EXPECT_EQ(current->currentText(), QStringLiteral("Goa"));
    // the new side's box is the user's to change
    window.cboGenre[1]->setCurrentIndex(0);
    // From item 0 the same key reaches item 1, which shows that the key does work on a box that is
    // left open to change.
    QTest::keyClick(window.cboGenre[1], Qt::Key_Down);
    EXPECT_EQ(window.cboGenre[1]->currentIndex(), 1);
}

// Runs action with writes past `bytes` failing as on a full disk.
void WithFileSizeLimit(rlim_t bytes, const std::function<void()>& action)
{
    // The old limit is kept for the end; the limit holds for the whole process, so a low one left
    // in place would hit later tests.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and the program can handle it.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Lowering the soft limit alone leaves the hard one, up to which an ordinary user may raise it
    // again.
    limited.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    action();
    // The limit goes back before the signal handling, so there is no moment with the low limit and
    // the deadly signal together.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
}

// Covers a read-only file, a write that breaks off, a batch with one bad file, and a missing
// scratch picture. In the first three the affected song must keep its exact bytes and be named in
// a message.
TEST_F(ID3Editor, AFileThatCannotBeWrittenStaysAsItWasAndIsNamed)
{
    frmID3 window;
    Queue(window, {{QStringLiteral("a.mp3"), 1}, {QStringLiteral("locked.mp3"), 3}, {QStringLiteral("kept.mp3"), 3}});
    window.txtAlbum[1]->setText(QStringLiteral("New Album"));
    window.txtTitle[1]->setText(QStringLiteral("New Title"));

    // Read-only: byte-identical, and each button says so.
    const QString locked = Path(QStringLiteral("locked.mp3"));
    // This needs a user bound by file permissions; root can write to such a file.
    QFile(locked).setPermissions(QFileDevice::ReadOwner);
    const QByteArray before = fixtures::ReadFile(locked);
    Select(window, "locked.mp3");
    QStringList seen;
    {
        // One action for each of the two calls below, in the order their boxes open.
        ModalDriver driver({Answer(QMessageBox::Ok, &seen), Answer(QMessageBox::Ok, &seen)});
        window.UpdateFile();
        window.UpdateTitle();
    }
    const QString named = QStringLiteral("Cannot update file ") + QDir::toNativeSeparators(locked);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Update File: ") + named, QStringLiteral("Update Title: ") + named}));
    EXPECT_EQ(fixtures::ReadFile(locked), before);
    // The failed updates leave the current side showing the file's own three pictures.
    EXPECT_EQ(window.PictureCount, 3);

    // A write that fails half way (a full disk): the song stays whole and is named.
    const QString kept = Path(QStringLiteral("kept.mp3"));
    const QByteArray keptBefore = fixtures::ReadFile(kept);
    Select(window, "kept.mp3");
    seen.clear();
    // The song needs more than 4096 bytes, so a write can begin and then fail. The limit ends with
    // the lambda, so the comparisons below run without it.
    WithFileSizeLimit(4096, [&] {
        ModalDriver driver({Answer(QMessageBox::Ok, &seen)});
        window.UpdateFile();
    });
    EXPECT_EQ(seen, QStringList{QStringLiteral("Update File: Cannot update file ") + QDir::toNativeSeparators(kept)});
    EXPECT_EQ(fixtures::ReadFile(kept), keptBefore);

    // Update All writes the others and counts the one it could not write.
    Select(window, 0);
    seen.clear();
    {
        // Three windows open in turn: the options, the confirmation and the report. The
        // confirmation is answered without being recorded, so seen holds the report alone.
        ModalDriver driver({[](QWidget* w) {
                                // The dialog's parts are found by object name, and a renamed
                                // widget would give a null pointer here.
                                w->findChild<QCheckBox*>(QStringLiteral("chkAlbum"))->setChecked(true);
                                w->findChild<QPushButton*>(QStringLiteral("cmdUpdate"))->click();
                            },
                            Answer(QMessageBox::Ok), Answer(QMessageBox::Ok, &seen)});
        window.UpdateAll();
    }
    // kept.mp3 can be written again now that the limit is gone, which leaves the read-only one of
    // the three.
    EXPECT_EQ(seen, QStringList{QStringLiteral("Update All: 1 of 3 files could not be updated:\n") +
                                QDir::toNativeSeparators(locked)});
    EXPECT_EQ(fixtures::ReadFile(locked), before);
    EXPECT_TRUE(Has(tagfiles::Dump(Path(QStringLiteral("a.mp3"))), QStringLiteral("TALB=New Album")));
    EXPECT_TRUE(Has(tagfiles::Dump(kept), QStringLiteral("TALB=New Album")));

    // A new-side picture whose scratch file is gone: the file keeps its pictures, the fields are written.
    window.txtAlbum[1]->setText(QStringLiteral("Newer Album"));
    Select(window, "kept.mp3");
    window.CopyCover();
    // One of three scratch files is missing, and that is enough for the whole set not to be
    // written: replacing with the remaining two would lose a picture.
    QFile::remove(window.TemPicPath(2));
    window.UpdateFile();
    const QStringList dump = tagfiles::Dump(kept);
    EXPECT_TRUE(Has(dump, QStringLiteral("TALB=Newer Album")));
    EXPECT_EQ(Pictures(dump).size(), 3);
    // The editor gives its own pictures this description, so its absence shows that the three are
    // the song's originals.
    for (const QString& picture : Pictures(dump))
        EXPECT_NE(picture.section(QLatin1Char('|'), 1, 1), QStringLiteral("Cover Comment."));
}

// A picture and an empty file named .mp3 are not made into MP3s: Update All leaves them as they were
// and says why each was not updated. A file gone since it was listed is named without that reason.
TEST_F(ID3Editor, UpdateAllLeavesFilesWithoutMpegAudioAndSaysWhy)
{
    QByteArray png;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    ASSERT_TRUE(fixtures::WriteFile(Path(QStringLiteral("b-picture.mp3")), png));
    ASSERT_TRUE(fixtures::WriteFile(Path(QStringLiteral("c-empty.mp3")), QByteArray()));
    // A proper song at first, so that it is queued like the others; it is deleted after the queue
    // has been filled.
    ASSERT_TRUE(tagfiles::MakeSong(Path(QStringLiteral("d-gone.mp3")), 0));
    frmID3 window;
    Queue(window, {{QStringLiteral("a.mp3"), 0}});
    // Queue makes a.mp3 alone, but adds the three files already in the folder as well. Going by
    // the name's ending, the list accepts the picture and the empty file.
    ASSERT_EQ(window.List1->count(), 4);
    // The entry stays in the queue, so the run meets a path with no file behind it.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("d-gone.mp3"))));
    window.txtAlbum[1]->setText(QStringLiteral("New Album"));
    Select(window, 0);
    QStringList seen;
    {
        ModalDriver driver({[](QWidget* w) {
                                w->findChild<QCheckBox*>(QStringLiteral("chkAlbum"))->setChecked(true);
                                w->findChild<QPushButton*>(QStringLiteral("cmdUpdate"))->click();
                            },
                            Answer(QMessageBox::Ok), Answer(QMessageBox::Ok, &seen)});
        window.UpdateAll();
    }
    // Builds the report line for a file that exists but holds no MP3 audio; the vanished file's
    // line has no such suffix.
    const auto named = [&](const char* name) {
        return QDir::toNativeSeparators(Path(QString::fromLatin1(name))) + QStringLiteral(" (not an MP3 file)");
    };
    // The failed files are listed in queue order, one to a line after the count.
    EXPECT_EQ(seen, QStringList{QStringLiteral("Update All: 3 of 4 files could not be updated:\n") +
                                named("b-picture.mp3") + QLatin1Char('\n') + named("c-empty.mp3") + QLatin1Char('\n') +
                                QDir::toNativeSeparators(Path(QStringLiteral("d-gone.mp3")))});
    EXPECT_EQ(fixtures::ReadFile(Path(QStringLiteral("b-picture.mp3"))), png);
    EXPECT_EQ(fixtures::ReadFile(Path(QStringLiteral("c-empty.mp3"))), QByteArray());
    EXPECT_TRUE(Has(tagfiles::Dump(Path(QStringLiteral("a.mp3"))), QStringLiteral("TALB=New Album")));
}

// A cover too large for the reader (40 MB) is shown nowhere; Update All with the covers left out keeps it
// byte for byte, before the file's own small picture, and writes the album.
TEST_F(ID3Editor, UpdateAllWithoutCoversKeepsAPictureTooLargeToRead)
{
    const QString path = Path(QStringLiteral("large.mp3"));
    ASSERT_TRUE(tagfiles::MakeSong(path, 1));
    // 41,943,040 bytes, left unset here because the loop below fills them all.
    QByteArray cover(40 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < cover.size(); ++i)
        cover.data()[i] = static_cast<char>(i * 7 % 251);
    // An APIC body in front of the data: encoding 0, the type text and its zero, picture type 3,
    // then "large" and its zero, 1 + 10 + 1 + 1 + 5 + 1 = 19 bytes. The length is given because
    // the text contains zeros.
    const QByteArray body = QByteArray("\0image/jpeg\0\x03large\0", 19) + cover;
    {
        // Put first into the tag mutagen wrote (revision 3).
        QByteArray song = fixtures::ReadFile(path);
        // The ten-byte frame header: name, size and two flag bytes. Revision 3 stores a frame's
        // size as a plain big-endian number.
        const QByteArray frame = "APIC" + tagfix::BigEndian(static_cast<quint32>(body.size()), 4) + QByteArray(2, '\0');
        // Bytes 6 to 9 of the file hold the tag's size with seven bits used in each byte, unlike
        // the frame's size above.
        const quint32 size = static_cast<quint32>(id3::DecodeSize(QByteArrayView(song).sliced(6, 4), true));
        // The size leaves out the tag's own ten-byte header but must grow by the new frame with
        // its header, or the reader would end the tag too early. Four bytes replace four, so no
        // offset moves. The sum stays below the 268,435,456 that 28 bits can count to.
        song.replace(6, 4, tagfix::SynchSafe(size + static_cast<quint32>(frame.size() + body.size())));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The new frame goes right after the tag header, so it stands before the frames that
        // mutagen wrote.
        file.write(song.left(10) + frame);
        file.write(body);
        file.write(song.mid(10));
    }
    frmID3 window;
    Queue(window, {});
    window.txtAlbum[1]->setText(QStringLiteral("Large Album"));
    Select(window, 0);
    // The large picture is not counted, so just the small one shows.
    EXPECT_EQ(window.PictureCount, 1);
    {
        // Two actions suffice: a run without failures ends after the confirmation with no report.
        ModalDriver driver({[](QWidget* w) {
                                w->findChild<QCheckBox*>(QStringLiteral("chkAlbum"))->setChecked(true);
                                w->findChild<QPushButton*>(QStringLiteral("cmdUpdate"))->click();
                            },
                            Answer(QMessageBox::Ok)});
        window.UpdateAll();
    }
    QByteArray out;
    // Hashes are printed in place of the data, which as hex from Dump would be over 80 MB of text.
    ASSERT_EQ(
        fixtures::RunPython(QStringLiteral("import sys, hashlib\nfrom mutagen.id3 import ID3\nt = ID3(sys.argv[1])\n"
                                           "print(t['TALB'].text[0], [(p.desc, hashlib.md5(p.data).hexdigest()) "
                                           "for p in t.getall('APIC')])"),
                            {path}, &out),
        0);
    // The start of the line fixes the album, the large picture's exact bytes and the order of the
    // two. The small picture is checked by its description, not its hash.
    EXPECT_TRUE(out.startsWith("Large Album [('large', '" +
                               QCryptographicHash::hash(cover, QCryptographicHash::Md5).toHex() + "'), ('p0', '"))
        << out.toStdString();
}

TEST_F(ID3Editor, WmaFilesAreReadAndWrittenByTheSameNames)
{
    frmID3 window;
    // Clicked before the queue is filled, since this filter shows WMA files and a change of filter
    // empties the queue.
    window.OptFilter[2]->click();
    Queue(window, {{QStringLiteral("song.wma"), 2}});
    ASSERT_EQ(window.List1->count(), 1);
    Select(window, 0);
    EXPECT_EQ(window.txtAlbum[0]->text(), QStringLiteral("Old Album"));
    EXPECT_EQ(window.PictureCount, 2);
    // Copies the file's own fields and pictures to the new side first; the fields left empty there
    // would be written empty, and no pictures there would remove the file's two.
    window.CopyAll();
    window.txtAlbum[1]->setText(QStringLiteral("Wma Album"));
    window.txtComposer[1]->setText(QStringLiteral("Wma Composer"));
    window.cboGenre[1]->setCurrentIndex(29);
    window.UpdateFile();
    const QStringList dump = tagfiles::Dump(Path(QStringLiteral("song.wma")));
    EXPECT_TRUE(Has(dump, QStringLiteral("WM/AlbumTitle=Wma Album"))) << dump.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Has(dump, QStringLiteral("WM/Composer=Wma Composer")));
    EXPECT_TRUE(Has(dump, QStringLiteral("WM/Genre=Jazz Funk")));
    EXPECT_EQ(Pictures(dump).size(), 2);
    // The tone lasts 2 seconds; the bound allows for a codec's rounding but catches lost audio.
    EXPECT_GT(fixtures::ProbeDuration(Path(QStringLiteral("song.wma"))), 1.5);
}

// Runs the batch four times on five songs: two cancelled runs, one from the third entry with two
// fields, and one with no selection and all options ticked.
TEST_F(ID3Editor, UpdateAllWritesFromTheSelectedEntryOn)
{
    frmID3 window;
    QList<QPair<QString, int>> songs;
    for (int i = 1; i <= 5; ++i)
        songs.append({QStringLiteral("s%1.mp3").arg(i), 1});
    Queue(window, songs);
    QList<QByteArray> before;
    for (int i = 1; i <= 5; ++i)
        before << fixtures::ReadFile(Path(QStringLiteral("s%1.mp3").arg(i)));
    window.txtAlbum[1]->setText(QStringLiteral("All Album"));
    window.txtArtist[1]->setText(QStringLiteral("All Artist"));

    // Both Cancels touch nothing.
    Select(window, 2);
    {
        // The first Cancel is in the options dialog; in the next run the options are accepted and
        // the confirmation is cancelled.
        ModalDriver driver({[](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); }});
        window.UpdateAll();
    }
    QStringList seen;
    {
        ModalDriver driver({[](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdUpdate"))->click(); },
                            Answer(QMessageBox::Cancel, &seen)});
        window.UpdateAll();
    }
    // The songs are numbered from 1 and the list from 0.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(fixtures::ReadFile(Path(QStringLiteral("s%1.mp3").arg(i))), before[i - 1]);
    // The skip flags must be cleared after a cancelled run too, or they would leave fields out of
    // the next one.
    EXPECT_EQ(tagtools::UpdateAllSkipYear, 0);

    // Entry 3, album and artist only.
    seen.clear();
    {
        ModalDriver driver({[](QWidget* w) {
                                w->findChild<QCheckBox*>(QStringLiteral("chkAlbum"))->setChecked(true);
                                w->findChild<QCheckBox*>(QStringLiteral("chkArtist"))->setChecked(true);
                                w->findChild<QPushButton*>(QStringLiteral("cmdUpdate"))->click();
                            },
                            Answer(QMessageBox::Ok, &seen)});
        window.UpdateAll();
    }
    ASSERT_EQ(seen.size(), 1);
    // The message counts from 1, so row 2 reads as file no 3.
    EXPECT_TRUE(seen[0].endsWith(QStringLiteral("starting from file no 3"))) << seen[0].toStdString();
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(fixtures::ReadFile(Path(QStringLiteral("s%1.mp3").arg(i))), before[i - 1]);
    for (int i = 3; i <= 5; ++i) {
        const QStringList dump = tagfiles::Dump(Path(QStringLiteral("s%1.mp3").arg(i)));
        EXPECT_TRUE(Has(dump, QStringLiteral("TALB=All Album"))) << i;
        EXPECT_TRUE(Has(dump, QStringLiteral("TPE1=All Artist")));
        // mutagen may turn the older year frame into TDRC when it loads a tag, so either name
        // proves that the year was kept.
        EXPECT_TRUE(Has(dump, QStringLiteral("TYER=1999")) || Has(dump, QStringLiteral("TDRC=1999"))); // left out
        EXPECT_EQ(Pictures(dump).size(), 1);                                                             // left out
    }
    // The run visits rows 2 to 4 and has to come back to the row it started from.
    EXPECT_EQ(window.List1->currentRow(), 2);
    EXPECT_EQ(tagtools::UpdateAllSkipYear, 0);
    EXPECT_EQ(tagtools::UpdateAllSkipAny, 0);

    // Nothing selected: " 0", every file written.
    window.List1->setCurrentRow(-1);
    window.txtAlbum[1]->setText(QStringLiteral("Every Album"));
    seen.clear();
    {
        ModalDriver driver({[](QWidget* w) {
                                w->findChild<QPushButton*>(QStringLiteral("cmdSelectAll"))->click();
                                w->findChild<QPushButton*>(QStringLiteral("cmdUpdate"))->click();
                            },
                            Answer(QMessageBox::Ok, &seen)});
        window.UpdateAll();
    }
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].endsWith(QStringLiteral("file no 0")));
    for (int i = 1; i <= 5; ++i) {
        const QStringList dump = tagfiles::Dump(Path(QStringLiteral("s%1.mp3").arg(i)));
        EXPECT_TRUE(Has(dump, QStringLiteral("TALB=Every Album"))) << i;
        // The title keeps its old text even with all options ticked: Update All does not write it.
        EXPECT_TRUE(Has(dump, QStringLiteral("TIT2=Old Title")));
        EXPECT_TRUE(Pictures(dump).isEmpty()); // an empty new side, written
    }
}

// Adds a picture to one song, copies it to the new side and spreads it over three songs that began
// with 0, 2 and 1 pictures; all three must end with that one.
TEST_F(ID3Editor, WithTheCoverSizeOffEveryFileGetsTheChosenPictureAsAJpegOfItsOwnSize)
{
    app::CoverSize = 0;
    frmID3 window;
    Queue(window, {{QStringLiteral("a.mp3"), 0}, {QStringLiteral("b.mp3"), 2}, {QStringLiteral("c.mp3"), 1}});
    // A picture of another encoder's making.
    const QString chosen = Path(QStringLiteral("chosen.jpg"));
    // One frame of ffmpeg's test pattern at 320x240. The size differs from the songs' own 40x30
    // covers, so the result cannot be one of those.
    ASSERT_EQ(fixtures::Run(QStringLiteral("ffmpeg"),
                            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                             QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=size=320x240"),
                             QStringLiteral("-frames:v"), QStringLiteral("1"), chosen}),
              0);
    const QByteArray bytes = fixtures::ReadFile(chosen);
    ASSERT_FALSE(bytes.isEmpty());
    Select(window, "a.mp3");
    window.dlg->Answer = [&](commondialog::CommonDialog& d, bool) { d.FileName = chosen; };
    // Adds the picture to the selected song and thereby to the current side, from where CopyCover
    // takes it to the new side.
    window.AddImage();
    window.CopyCover();
    window.txtAlbum[1]->setText(QStringLiteral("One Album"));
    Select(window, 0);
    {
        ModalDriver driver({[](QWidget* w) {
                                w->findChild<QCheckBox*>(QStringLiteral("chkAlbum"))->setChecked(true);
                                w->findChild<QCheckBox*>(QStringLiteral("chkCoverImage"))->setChecked(true);
                                w->findChild<QPushButton*>(QStringLiteral("cmdUpdate"))->click();
                            },
                            Answer(QMessageBox::Ok)});
        window.UpdateAll();
    }
    QStringList stored;
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
        const QStringList dump = tagfiles::Dump(Path(QString::fromLatin1(name)));
        const QStringList pictures = Pictures(dump);
        ASSERT_EQ(pictures.size(), 1) << name;
        const QStringList parts = pictures[0].split(QLatin1Char('|'));
        EXPECT_EQ(parts.mid(0, 2), (QStringList{QStringLiteral("image/jpeg"), QStringLiteral("Cover Comment.")})) << name;
        EXPECT_EQ(QImage::fromData(QByteArray::fromHex(parts[2].toLatin1()), "JPEG").size(), QSize(320, 240)) << name;
        // The hex text is kept to compare the three stored pictures at the end: equal text means
        // equal bytes.
        stored << parts[2];
        EXPECT_TRUE(Has(dump, QStringLiteral("TALB=One Album"))) << name;
        EXPECT_TRUE(Has(dump, QStringLiteral("TIT2=Old Title"))) << name;
    }
    // The entry selected before the run is shown again, as written.
    EXPECT_EQ(window.List1->currentRow(), 0);
    EXPECT_EQ(window.txtAlbum[0]->text(), QStringLiteral("One Album"));
    EXPECT_EQ(window.PictureCount, 1);
    EXPECT_EQ(window.PictureOf(window.imgCover[0]).size(), QSize(320, 240));
    // one saved picture for the whole run
    EXPECT_EQ(stored.count(stored.first()), 3);
}

TEST_F(ID3Editor, UpdateAllRefusesAnEmptyQueueOrNothingToWrite)
{
    frmID3 window;
    QStringList seen;
    // There is something to write here, so the refusal that follows is for the empty queue.
    window.txtTitle[1]->setText(QStringLiteral("x"));
    {
        ModalDriver driver({Answer(QMessageBox::Ok, &seen)});
        window.UpdateAll();
    }
    // A queue entry is a pair: the name shown in List1 and the full path at the same row of List2.
    // The song does not exist, which is no matter as the run is refused before any file is opened.
    window.List1->addItem(QStringLiteral("a.mp3"));
    window.List2->addItem(Path(QStringLiteral("a.mp3")));
    window.txtTitle[1]->clear();
    // A composer by itself does not count as information for Update All, so the run is refused.
    window.txtComposer[1]->setText(QStringLiteral("only composer"));
    {
        ModalDriver driver({Answer(QMessageBox::Ok, &seen)});
        window.UpdateAll();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Update All: ID3 Queue Empty"),
                                 QStringLiteral("Update All: No information to update")}));
}

TEST_F(ID3Editor, QueueFollowsTheFolderAndTheFilter)
{
    frmID3 window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Queue(window, {{QStringLiteral("one.mp3"), 0}});
    EXPECT_EQ(window.List1->count(), 1); // a folder of one file is added
    EXPECT_TRUE(window.AddAllDone);
    // AddAllDone blocks a second pass over the same folder, which would otherwise queue the song
    // twice.
    window.AddAll();
    EXPECT_EQ(window.List1->count(), 1);
    // The mixed-case ending has to pass the MP3 filter, while the copy named .wma must not.
    QFile::copy(Path(QStringLiteral("one.mp3")), Path(QStringLiteral("a.Mp3")));
    QFile::copy(Path(QStringLiteral("one.mp3")), Path(QStringLiteral("b.wma")));
    // Leaving the folder and coming back lifts the block and lists the new files.
    window.Dir1->setPath(QDir::tempPath());
    window.Dir1->setPath(folder);
    window.AddAll();
    // The song from the first pass, plus a.Mp3 and one.mp3 from the second. The earlier entry is
    // not looked for, so one.mp3 is queued twice.
    EXPECT_EQ(window.List1->count(), 3);
    EXPECT_TRUE(window.List2->findItems(QStringLiteral("a.Mp3"), Qt::MatchEndsWith).size() == 1);
    EXPECT_EQ(window.List2->item(0)->text(), Path(QStringLiteral("one.mp3")));
    EXPECT_EQ(window.List1->item(0)->text(), QStringLiteral("one.mp3"));

    // Remove Selected keeps the guard; a double click reads, then removes.
    Select(window, "one.mp3");
    window.RemoveSelected();
    // Adds nothing: taking an entry out does not lift the block, so the count stays at two.
    window.AddAll();
    EXPECT_EQ(window.List1->count(), 2);
    const QPoint first = window.List1->visualItemRect(window.List1->item(0)).center();
    QTest::mouseClick(window.List1->viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(window.txtTitle[0]->text(), QStringLiteral("Old Title"));
    // The double click acts on row 0 of both lists; were List2 left alone, names and paths would
    // no longer match.
    QTest::mouseDClick(window.List1->viewport(), Qt::LeftButton, {}, first);
    EXPECT_EQ(window.List1->count(), 1);
    EXPECT_EQ(window.List1->count(), window.List2->count());

    // An empty folder still blocks a second Add All.
    const QString empty = folder + QStringLiteral("/empty");
    QDir().mkpath(empty);
    window.Dir1->setPath(empty);
    window.AddAll();
    EXPECT_TRUE(window.AddAllDone);

    // The filter empties the queue and both sides.
    window.txtAlbum[1]->setText(QStringLiteral("typed"));
    window.Dir1->setPath(folder);
    // The change of filter has to clear the typed text and the queue as well as list the folder's
    // WMA files.
    window.OptFilter[2]->click();
    EXPECT_EQ(window.List1->count(), 0);
    EXPECT_TRUE(window.txtAlbum[1]->text().isEmpty());
    EXPECT_EQ(window.File1->names(), QStringList{QStringLiteral("b.wma")});
}

// Goes through Add, Clear and Save Image in turn, with attention to the cases where the command
// must do nothing.
TEST_F(ID3Editor, PictureButtonsActOnTheSelectedFile)
{
    frmID3 window;
    // Six is the most pictures that Add Image allows; three and one are for the slot left over
    // from a fuller file.
    Queue(window, {{QStringLiteral("six.mp3"), 6}, {QStringLiteral("three.mp3"), 3}, {QStringLiteral("one.mp3"), 1}});

    // Add Image at 6 pictures.
    Select(window, "six.mp3");
    const QByteArray six = fixtures::ReadFile(Path(QStringLiteral("six.mp3")));
    QStringList seen;
    {
        ModalDriver driver({Answer(QMessageBox::Ok, &seen)});
        window.cmdAddImage->click();
    }
    EXPECT_EQ(seen, QStringList{QStringLiteral("Add Image: Maximum 6 Images")});
    EXPECT_EQ(fixtures::ReadFile(Path(QStringLiteral("six.mp3"))), six);

    // Clear Image on slot 2 after reading 3 pictures, then 1: nothing deleted.
    Select(window, "three.mp3");
    Select(window, "one.mp3");
    // Slot 2 held a picture of three.mp3 but is empty for one.mp3. An index left from the first
    // file would make ClearImage delete something in the second.
    QTest::mouseClick(window.images[2], Qt::LeftButton);
    const QByteArray one = fixtures::ReadFile(Path(QStringLiteral("one.mp3")));
    window.ClearImage();
    EXPECT_EQ(fixtures::ReadFile(Path(QStringLiteral("one.mp3"))), one);

    // Add Image, then Clear Image of the added one.
    const QString jpeg = Path(QStringLiteral("added.jpg"));
    fixtures::WriteFile(jpeg, tagfiles::Jpeg(20, 20, 200));
    window.dlg->Answer = [&](commondialog::CommonDialog& d, bool) { d.FileName = jpeg; };
    window.AddImage();
    // The added picture counts at once, next to the song's own, and so sits in slot 2.
    EXPECT_EQ(window.PictureCount, 2);
    QTest::mouseClick(window.images[2], Qt::LeftButton);
    window.ClearImage();
    EXPECT_EQ(window.PictureCount, 1);

    // Save Image: the name rule.
    const struct {
        const char* name;
        const char* written;
    } saves[] = {{"cover.jpg", "cover.jpg"}, {"cover2.JPG", "cover2.jpg"}, {"cover3", "cover3.jpg"},
                 {"cover4.png", "cover4.png.jpg"}};
    for (const auto& save : saves) {
        const QString name = Path(QString::fromLatin1(save.name));
        // The lambda holds name by reference, so it is set again in each pass and used within the
        // same pass.
        window.cdlSave->Answer = [&](commondialog::CommonDialog& d, bool) { d.FileName = name; };
        window.SaveImage();
        EXPECT_FALSE(QImage(Path(QString::fromLatin1(save.written))).isNull()) << save.written;
    }
    // Nothing to save after a file without pictures.
    window.List1->addItem(QStringLiteral("bare"));
    window.List2->addItem(Path(QStringLiteral("missing.mp3")));
    Select(window, "bare");
    const QString none = Path(QStringLiteral("none.jpg"));
    window.cdlSave->Answer = [&](commondialog::CommonDialog& d, bool) { d.FileName = none; };
    window.SaveImage();
    EXPECT_FALSE(QFile::exists(none));
}

// Runs the same steps on an MP3 and a WMA, each with a new window.
TEST_F(ID3Editor, AnEmptyNewGenreIsWrittenAsAnEmptyText)
{
    for (const char* name : {"goa.mp3", "goa.wma"}) {
        SCOPED_TRACE(name);
        frmID3 window;
        const bool wma = QString::fromLatin1(name).endsWith(QLatin1String("wma"));
        // The filter comes before Queue, as changing it empties the queue.
        if (wma)
            window.OptFilter[2]->click();
        Queue(window, {{QString::fromLatin1(name), 0}});
        Select(window, name);
        ASSERT_EQ(window.cboGenre[0]->currentText(), QStringLiteral("Goa"));
        // Brings the file's fields and its genre to the new side, so that the genre is the one
        // thing emptied afterwards.
        window.CopyAll();
        window.cboGenre[1]->setEditText(QString());
        window.UpdateFile();
        const QStringList genres = tagfiles::Dump(Path(QString::fromLatin1(name)))
                                       .filter(QRegularExpression(QStringLiteral("^(TCON|WM/Genre)=")));
        // A missing genre line passes as well as an empty one; what must not remain is text after
        // the equals sign.
        for (const QString& genre : genres)
            EXPECT_TRUE(genre.endsWith(QLatin1Char('='))) << genre.toStdString();
        EXPECT_TRUE(window.cboGenre[0]->currentText().isEmpty()) << window.cboGenre[0]->currentText().toStdString();
    }
}

TEST_F(ID3Editor, CopyButtonsArePicturesLevelWithTheirFields)
{
    frmID3 window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Pairs each copy button with its tooltip, blanks included, and the widget on the new side
    // whose height it must share.
    const struct {
        QPushButton* button;
        const char* tip;
        QWidget* level;
    } copies[] = {
        {window.cmdCopyTitleYear, " Add Title / Year ", window.txtTitle[1]},
        {window.cmdCopyAlbum, " Add Album ", window.txtAlbum[1]},
        {window.cmdCopyArtist, " Add Artist ", window.txtArtist[1]},
        {window.cmdCopyComment, " Add Comment ", window.txtComment[1]},
        {window.cmdCopyOrigArtist, " Add Orig Artist ", window.txtOrigArtist[1]},
        {window.cmdCopyEncodedBy, " Add Encoded By ", window.txtEncodedBy[1]},
        {window.cmdCopyCopyright, " Add Copyright ", window.txtCopyright[1]},
        {window.cmdCopyComposer, " Add Composer ", window.txtComposer[1]},
        {window.cmdCopyGenre, " Add Genre ", window.cboGenre[1]},
        {window.cmdCopyCover, " Add Album Covers ", window.Images2[1]},
        {window.cmdCopyAll, " Add All ", window.Images2[4]},
    };
    // The centre is converted to window coordinates, because positions within different parents
    // cannot be compared.
    const auto centreY = [&window](QWidget* w) { return w->mapTo(&window, w->rect().center()).y(); };
    // Both sizes are worked out before the first resize, so the second is the starting size plus
    // 120 by 160. The rows must stay level when the layout spreads.
    for (const QSize size : {window.size(), window.size() + QSize(120, 160)}) {
        window.resize(size);
        // The layout applies the new size through events, which have to run before positions are
        // read.
        QCoreApplication::processEvents();
        for (const auto& c : copies) {
            SCOPED_TRACE(c.tip);
            EXPECT_TRUE(c.button->text().isEmpty());
            EXPECT_FALSE(c.button->icon().isNull());
            EXPECT_EQ(c.button->toolTip(), QString::fromLatin1(c.tip));
            EXPECT_TRUE(c.button->isVisible());
            // One pixel of slack covers the rounding of centres between even and odd heights.
            EXPECT_NEAR(centreY(c.button), centreY(c.level), 1);
            // the current field of the same pair stands level too
            if (auto* edit = qobject_cast<QLineEdit*>(c.level)) {
                // The two fields of a pair have object names that differ in (1) and (0), which
                // gives the partner. The genre box and the pictures are no line edits and skip
                // this step.
                const QString current = edit->objectName().replace(QStringLiteral("(1)"), QStringLiteral("(0)"));
                EXPECT_NEAR(centreY(edit), centreY(window.findChild<QLineEdit*>(current)), 1);
            }
        }
    }
}
