// The selected file's tag: reading it into the fields, writing the fields back ("Update File"),
// removing every tag ("Delete Tags"), and Copy and Paste of the fields between files. Each operation
// reads the file afresh through its own tag object.
#include "tageditor/frmMain.h"

#include "tageditor/FolderCells.h"
#include "tageditor/TagEditorState.h"

#include "tags/MpegHeader.h"
#include "tags/MultiFrameData.h"
#include "tags/clsID3.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextEdit>
#include <QTreeWidget>

#include <array>

namespace tageditor {

namespace {

// Selects how a box and the tag exchange values. Plain goes through the two member pointers of
// TagBox; the other kinds have null pointers there and need their own case in both reading and
// saving.
enum class Kind { Plain, Genre, ArtistURLs, CommercialURLs };

// Links a box, by object name, to the tag property it shows. One table drives both directions, so
// a field added to it is both read and saved.
struct TagBox {
    const char* box;
    QString (clsID3::*get)() const;
    void (clsID3::*set)(const QString&);
    Kind kind = Kind::Plain;
};

// The fields in the order a file is read into them.
const std::array<TagBox, 38> Boxes = {{
    {"txtTitle", &clsID3::Title, &clsID3::setTitle},
    {"txtArtist", &clsID3::Artist, &clsID3::setArtist},
    {"txtAlbum", &clsID3::Album, &clsID3::setAlbum},
    {"cmbGenre", nullptr, nullptr, Kind::Genre},
    {"txtTrackNumber", &clsID3::TrackNumber, &clsID3::setTrackNumber},
    {"txtYear", &clsID3::Year, &clsID3::setYear},
    {"txtComments", &clsID3::Comments, &clsID3::setComments},
    {"txtLyrics", &clsID3::Lyrics, &clsID3::setLyrics},
    {"txtComposer", &clsID3::Composer, &clsID3::setComposer},
    {"txtBand", &clsID3::Band, &clsID3::setBand},
    {"txtConductor", &clsID3::Conductor, &clsID3::setConductor},
    {"txtInterpretedBy", &clsID3::InterpretedBy, &clsID3::setInterpretedBy},
    {"txtLyricist", &clsID3::Lyricist, &clsID3::setLyricist},
    {"txtOriginalArtist", &clsID3::OriginalArtist, &clsID3::setOriginalArtist},
    {"txtOriginalAlbum", &clsID3::OriginalAlbum, &clsID3::setOriginalAlbum},
    {"txtOriginalFileName", &clsID3::OriginalFileName, &clsID3::setOriginalFileName},
    {"txtOriginalLyricist", &clsID3::OriginalLyricist, &clsID3::setOriginalLyricist},
    {"txtOriginalReleaseYear", &clsID3::OriginalReleaseYear, &clsID3::setOriginalReleaseYear},
    {"txtCopyright", &clsID3::Copyright, &clsID3::setCopyright},
    {"txtFileOwner", &clsID3::FileOwner, &clsID3::setFileOwner},
    {"txtPublisher", &clsID3::Publisher, &clsID3::setPublisher},
    {"txtInternetRadioStationName", &clsID3::InternetRadioStationName, &clsID3::setInternetRadioStationName},
    {"txtInternetRadioStationOwner", &clsID3::InternetRadioStationOwner, &clsID3::setInternetRadioStationOwner},
    {"txtISRC", &clsID3::ISRC, &clsID3::setISRC},
    {"txtLanguages", &clsID3::Languages, &clsID3::setLanguages},
    {"txtArtistURL", nullptr, nullptr, Kind::ArtistURLs},
    {"txtCopyrightInfo", &clsID3::CopyrightInfo, &clsID3::setCopyrightInfo},
    {"txtAudioURL", &clsID3::AudioURL, &clsID3::setAudioURL},
    {"txtCommercialInfo", nullptr, nullptr, Kind::CommercialURLs},
    {"txtAudioSourceURL", &clsID3::AudioSourceURL, &clsID3::setAudioSourceURL},
    {"txtInternetRadioStationURL", &clsID3::InternetRadioURL, &clsID3::setInternetRadioURL},
    {"txtPaymentURL", &clsID3::PaymentURL, &clsID3::setPaymentURL},
    {"txtPublisherURL", &clsID3::PublisherURL, &clsID3::setPublisherURL},
    {"txtEncodedBy", &clsID3::EncodedBy, &clsID3::setEncodedBy},
    {"txtBPM", &clsID3::BeatsPerMinute, &clsID3::setBeatsPerMinute},
    {"cmbKey", &clsID3::InitialKey, &clsID3::setInitialKey},
    {"txtDiscNumber", &clsID3::DiscNumber, &clsID3::setDiscNumber},
    {"txtDiscsTotal", &clsID3::DiscsTotal, &clsID3::setDiscsTotal},
}};

// The fields Copy keeps, in the record's order.
const std::array<const char*, CopiedTagFields> CopiedBoxes = {
    "txtArtist",         "txtAlbum",
    "cmbGenre",          "txtTrackNumber",
    "txtTracksTotal",    "txtYear",
    "txtComments",       "txtComposer",
    "txtBand",           "txtConductor",
    "txtInterpretedBy",  "txtLyricist",
    "txtOriginalArtist", "txtOriginalAlbum",
    "txtOriginalFileName", "txtOriginalLyricist",
    "txtOriginalReleaseYear", "txtCopyright",
    "txtFileOwner",      "txtPublisher",
    "txtInternetRadioStationName", "txtInternetRadioStationOwner",
    "txtISRC",           "txtLanguages",
    "txtCommercialInfo", "txtCopyrightInfo",
    "txtAudioURL",       "txtArtistURL",
    "txtAudioSourceURL", "txtInternetRadioStationURL",
    "txtPaymentURL",     "txtPublisherURL",
    "txtEncodedBy",      "txtBPM",
    "cmbKey",            "txtDiscNumber",
    "txtDiscsTotal",
};

// A missing box or another kind of widget gives an empty text, because each cast then yields null.
// For a combo box the typed text counts, whether or not it is in the list.
QString BoxText(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* text = qobject_cast<const QTextEdit*>(box))
        return text->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(box))
        return combo->currentText();
    return QString();
}

// The counterpart of BoxText; a null box is ignored. setEditText shows the value without looking
// for it in the list, so unlisted genres and keys survive.
void SetBoxText(QWidget* box, const QString& value)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(value);
    else if (auto* text = qobject_cast<QTextEdit*>(box))
        text->setPlainText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->setEditText(value);
}

// Replaces a tag's list of frames with the given values. The list is changed through the shared
// pointer the tag hands out; if there is none, a new list is created and attached first.
void FillList(clsID3& tag, std::shared_ptr<MultiFrameData> (clsID3::*get)() const,
              void (clsID3::*set)(std::shared_ptr<MultiFrameData>), const Collection<QByteArray>& values)
{
    auto list = (tag.*get)();
    if (!list) {
        list = std::make_shared<MultiFrameData>();
        (tag.*set)(list);
    }
    // Emptied first so that the values replace those read from the file instead of following them;
    // an empty collection leaves an empty list.
    list->Clear();
    for (int n = 1; n <= values.Count(); ++n)
        list->Add(*values.Item(n));
}

// The pointer is the hourglass while the file is written, unless a caller already shows it.
class BusyPointer {
public:
    BusyPointer()
    {
        // If another pointer is already set, m_set stays false and the destructor leaves that
        // pointer to whoever set it.
        if (QApplication::overrideCursor())
            return;
        m_set = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Lets the new pointer appear before the write blocks the event loop. User input is held
        // back, so a second click cannot start another operation meanwhile.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~BusyPointer()
    {
        if (m_set)
            QApplication::restoreOverrideCursor();
    }
    // A copy would restore the pointer a second time, so copying is ruled out.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool m_set = false;
};

} // namespace

// Searches the "Advanced" page only, and for line edits only; the result is null if the name is
// not there.
QLineEdit* frmMain::field(const char* name) const
{
    return Frame2[1]->findChild<QLineEdit*>(QLatin1String(name));
}

// Column 0 holds the file name, which is joined to the listed folder. An empty result means that
// no row is selected, and callers have to test for it.
QString frmMain::selectedPath() const
{
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (selected.isEmpty())
        return QString();
    return QDir(m_ListedFolder).filePath(selected.first()->text(0));
}

void frmMain::tell(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

// Reads the selected file into the fields and brings its row up to date. The saving and removing
// commands end by calling it too, so the dialog shows what the file then holds. The argument is
// unused; the selection decides.
void frmMain::ListView1_ItemClick(QTreeWidgetItem* /*row*/)
{
    if (TagEditorMode == 1 || TagEditorMode == 2)
        return; // the list holds titles, not files
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem* row = selected.first();
    const QString path = selectedPath();
    if (!QFileInfo(path).isFile()) {
        // Deleting the item also takes it out of the list, so a file that has vanished loses its
        // row and the fields stay as they were.
        delete row; // the selected row, wherever the focus is
        return;
    }
    clsID3 tag;
    tag.setFileName(path);
    // Has to be set before ShowVersionFields, which decides by it which rows to show.
    TagVersion = tag.ID3RevisionV2();
    ShowVersionFields();

    for (const TagBox& b : Boxes) {
        QWidget* box = findChild<QWidget*>(QLatin1String(b.box));
        switch (b.kind) {
        case Kind::Plain:
            SetBoxText(box, (tag.*b.get)());
            break;
        case Kind::Genre:
            SetBoxText(box, GenreText(tag.GenreID(), tag.Genre()));
            break;
        case Kind::ArtistURLs:
            LoadFrameItems(ArtistURLNavigator(), tag.ArtistURL());
            break;
        case Kind::CommercialURLs:
            LoadFrameItems(CommercialInfoNavigator(), tag.CommercialInfo());
            break;
        }
    }
    LoadFrameItems(AlbumArtNavigator(), tag.AttachedPictures());

    // The row follows the file; opening it also records its play time and bit rate for the lookup.
    const QString cells[] = {tag.Title(),
                             tag.Artist(),
                             tag.Album(),
                             GenreText(tag.GenreID(), tag.Genre()),
                             tag.TrackNumber(),
                             tag.TracksTotal(),
                             tag.Year(),
                             DurationText(tag.Length(), true),
                             BitRateText(tag.BitRate(), tag.Encoding(), true),
                             tag.Comments()};
    bool changed = false;
    bool resort = false;
    // Columns 1 to 10 match cells 0 to 9; column 0, the file name, is left alone.
    for (int column = 1; column <= 10; ++column) {
        if (row->text(column) == cells[column - 1])
            continue;
        row->setText(column, cells[column - 1]);
        changed = true;
        // Sorting again is needed only if the column the list is sorted by has changed.
        resort = resort || SortKey == column;
    }
    if (resort) {
        // The flag is true for this one call only, and SortListView is given a number one higher
        // than the column in SortKey.
        KeepSortOrder = true;
        SortListView(SortKey + 1);
        KeepSortOrder = false;
    }
    // Sorting may have carried the row out of view.
    if (changed)
        ListView1->scrollToItem(ListView1->currentItem());
}

// Reads the file into a fresh tag, lays the fields, URL lists and pictures over it and writes it
// back. After a success the file is read again, so the fields show what was actually stored.
void frmMain::Command2_Click()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    clsID3 tag;
    tag.setFileName(path); // what the fields do not set, the tracks total among it, stays as read
    for (const TagBox& b : Boxes) {
        const QWidget* box = findChild<QWidget*>(QLatin1String(b.box));
        switch (b.kind) {
        case Kind::Plain:
            (tag.*b.set)(BoxText(box));
            break;
        case Kind::Genre:
            tag.setGenre(BoxText(box));
            // The id is derived from the genre as the tag now returns it, so setGenre has to come
            // first.
            tag.setGenreID(clsID3::ToGenreID(tag.Genre()));
            break;
        case Kind::ArtistURLs:
            // The URLs come from the whole list kept for the navigator, not from the text in the
            // box.
            FillList(tag, &clsID3::ArtistURL, &clsID3::setArtistURL, ArtistURLList);
            break;
        case Kind::CommercialURLs:
            FillList(tag, &clsID3::CommercialInfo, &clsID3::setCommercialInfo, CommercialInfoURLList);
            break;
        }
    }
    // The frames have to be up to date before they are handed to the tag below.
    for (int n = 1; n <= AlbumArtList.Count(); ++n)
        StorePictureFrame(n);
    tag.setAttachedPictures(AlbumArtFrames);
    bool written = false;
    {
        // The inner block ends the busy pointer before any message box opens.
        const BusyPointer busy;
        written = tag.UpdateID3Tags();
    }
    if (!written) {
        // The edits stay in the fields, so that nothing typed is lost.
        tell(QStringLiteral("Could not write the tag to ") + QFileInfo(path).fileName() + NotMp3Note(path));
        return;
    }
    ListView1_ItemClick(ListView1->currentItem());
}

void frmMain::Command3_Click()
{
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Remove Tags"),
                         QStringLiteral("Permanently remove all tags from this file?"),
                         QMessageBox::Ok | QMessageBox::Cancel, this);
    if (question.exec() != QMessageBox::Ok)
        return;
    // Taken after the question has been answered, so the path belongs to the row selected at that
    // moment.
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    clsID3 tag;
    tag.setFileName(path);
    bool removed = false;
    {
        const BusyPointer busy;
        removed = tag.DeleteID3Tags();
    }
    if (!removed) {
        tell(QStringLiteral("Could not remove the tags from ") + QFileInfo(path).fileName());
        return;
    }
    // Reading the file again replaces the old values in the fields with what is left after the
    // removal.
    ListView1_ItemClick(ListView1->currentItem());
}

// Keeps the texts in CopiedTag, one slot for each entry of CopiedBoxes; title and lyrics are not
// among them. The picture travels separately, through the system clipboard.
void frmMain::cmdCopyID3_Click()
{
    for (size_t i = 0; i < CopiedBoxes.size(); ++i)
        CopiedTag[i] = BoxText(findChild<QWidget*>(QLatin1String(CopiedBoxes[i])));
    cmdCopy_Click();
}

// Fills the fields only; the file changes when Command2_Click runs. A field that was empty when
// copied empties its box here.
void frmMain::cmdPasteID3_Click()
{
    // The URL boxes take the values through their change rule, as typing would.
    for (size_t i = 0; i < CopiedBoxes.size(); ++i)
        SetBoxText(findChild<QWidget*>(QLatin1String(CopiedBoxes[i])), CopiedTag[i]);
    // Takes whatever image the clipboard holds by now, and leaves the current picture alone if
    // there is none.
    DoPaste();
}

} // namespace tageditor
