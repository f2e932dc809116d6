// frmID3: reading the selected file's tag, writing the new one, and the pictures.
#include "tagtools/frmID3.h"

#include "app/SharedState.h"
#include "commondialog/CommonDialog.h"
#include "player/state/PlayerState.h"
#include "tagattr/ID3VX.h"
#include "tags/MpegHeader.h"
#include "tags/TagValues.h"
#include "tagtools/TagToolsState.h"
#include "tagtools/frmUpdateAll.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>

#include <functional>

namespace tagtools {
namespace {

const QString PictureName = QStringLiteral("WM/Picture");
const QString PictureMime = QStringLiteral("image\\jpg");
const QString PictureDescription = QStringLiteral("Cover Comment.");
constexpr int TextType = 1;

// Drops the one enclosing character at each end of a value; a shorter value is empty.
QString StripEnds(const QString& value) { return value.size() > 2 ? value.mid(1, value.size() - 2) : QString(); }

// The "Tag" property on a current-side control holds, as text, the index of the attribute it was
// read from. An empty Tag means the last read found no such attribute, which is what decides
// between add and modify in FieldRule.
QString TagOf(const QWidget* control) { return control->property("Tag").toString(); }

} // namespace

// Deleting the old object also drops its signal connections, so both handlers have to be connected
// again here. The object reports what it reads through these two signals while a read call runs;
// GetTag2 and ReadIndices use the results as soon as the call returns.
void frmID3::NewTagObject()
{
    delete cTags;
    cTags = new tagattr::ID3VX(this);
    cTags->SetGenreAsText(true); // the genre box's text is written as it stands
    connect(cTags, &tagattr::ID3VX::ReadTags, this,
            [this](int wIndex, const QString& sName, int, int, const QString& sType, const QString& sValue) {
                // The signal delivers the type before the value, while ReadTag takes the value
                // first.
                ReadTag(wIndex, sName, sValue, sType);
            });
    connect(cTags, &tagattr::ID3VX::ReadBinaryTags, this,
            [this](int wIndex, int, const QString& name, const QString& file, const QString&, const QString&, int) {
                ReadBinaryTag(wIndex, name, file);
            });
}

// Shows a decoded picture on a label, scaled to fit, and ends any pending state. The "picture"
// property keeps the unscaled image, so copying and saving never work from the thumbnail.
void frmID3::ShowPicture(QLabel* label, const QImage& picture)
{
    const QImage shown = label->property("picture").value<QImage>();
    // Copies of one QImage share a cache key, so equal keys mean the same picture without
    // comparing pixels. A pending label has to go on even when both images are null, or its
    // pending flag would stay set.
    if (!label->property("pending").toBool() && shown.isNull() == picture.isNull() &&
        shown.cacheKey() == picture.cacheKey())
        return; // already shown
    label->setProperty("pending", false);
    label->setProperty("picture", picture);
    if (picture.isNull()) {
        label->clear();
        return;
    }
    // Every re-read shows the same pictures again: each is scaled once per label size.
    const QSize size = label->size() - QSize(2, 2);
    // The size is part of the key because the same picture is drawn both as a thumbnail and in the
    // large view.
    const auto key = std::make_tuple(picture.cacheKey(), size.width(), size.height());
    auto scaled = m_Scaled.find(key);
    if (scaled == m_Scaled.end()) {
        // Emptying the whole map at 32 entries keeps memory bounded. Labels hold their own
        // pixmaps, so nothing on screen is lost.
        if (m_Scaled.size() >= 32)
            m_Scaled.clear();
        scaled = m_Scaled
                     .emplace(key, QPixmap::fromImage(picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)))
                     .first;
    }
    label->setPixmap(scaled->second);
}

// Records a picture's bytes on the label and puts off decoding. The label is then in one of three
// states: empty, pending (bytes known, not decoded) or shown; PictureOf moves it from pending to
// shown.
void frmID3::ShowLater(QLabel* label, const PictureSource& source)
{
    // The old bytes and state must be taken before SetSource overwrites them, as the comparison
    // below needs both.
    const PictureSource shown = SourceOf(label);
    const bool showing = label->property("pending").toBool() || !label->property("picture").value<QImage>().isNull();
    SetSource(label, source);
    // Equal bytes that are neither pending nor shown belong to a picture that did not decode;
    // those go through the pending path again.
    if (shown.bytes == source.bytes && (showing || source.bytes.isEmpty()))
        return; // the same picture
    label->setProperty("picture", QImage());
    label->setProperty("pending", !source.bytes.isEmpty());
    label->clear();
    // One queued call serves all labels: a read that changes six thumbnails and the large view
    // posts ShowPending once.
    if (!source.bytes.isEmpty() && !m_DrawPosted) {
        m_DrawPosted = true;
        QMetaObject::invokeMethod(this, &frmID3::ShowPending, Qt::QueuedConnection);
    }
}

void frmID3::ShowPending()
{
    // Cleared before the drawing starts, so a ShowLater from here on can post a new call.
    m_DrawPosted = false;
    for (QLabel* label : images)
        if (label)
            PictureOf(label);
    PictureOf(imgCover[0]);
}

// The one way to ask for a label's picture. Reading the "picture" property directly would give a
// null image for a label still pending.
QImage frmID3::PictureOf(QLabel* label)
{
    if (label->property("pending").toBool())
        ShowPicture(label, Decoded(SourceOf(label).bytes));
    return label->property("picture").value<QImage>();
}

QImage frmID3::Decoded(const QByteArray& bytes)
{
    // The same bytes decode to the same picture: a picture shown in two places is decoded once.
    if (const auto known = m_Decoded.constFind(bytes); known != m_Decoded.cend())
        return known.value();
    // The cache is dropped whole at 16 pictures. Images held by labels stay valid, because QImage
    // shares its data by reference count.
    if (m_Decoded.size() >= 16)
        m_Decoded.clear();
    const QImage picture = QImage::fromData(bytes);
    m_Decoded.insert(bytes, picture);
    return picture;
}

// Reads a file into the current side in two passes. ReadAttributes reports the texts and whether
// there are pictures, through ReadTag; only if there are some does ReadBinaryAttributes deliver
// them, through ReadBinaryTag. Both handlers only collect, and the controls are set afterwards
// from what was collected.
void frmID3::GetTag2(const QString& path, bool pictures)
{
    SelectedPicture = 0;
    PictureCount = 0;
    HasPictures = false;

    // A WMA file is read in place: nothing here locks it.
    m_Read.clear();
    m_ReadSources.fill({});
    m_IndicesOnly = !pictures;
    cTags->ReadAttributes(path, 0);
    m_IndicesOnly = false;
    if (HasPictures && pictures)
        cTags->ReadBinaryAttributes(path, 0, QStringLiteral("Current"));
    // With the second pass left out, ReadBinaryTag never runs to select the first picture, so it
    // is done here from the count.
    if (!pictures)
        SelectedPicture = PictureCount > 0 ? 1 : 0;

    // Each field and picture takes what was read, else empty; a control is touched only where that changes
    // it (a song read again mostly shows what it showed).
    for (QWidget* field : std::initializer_list<QWidget*>{cboGenre[0], txtTitle[0], txtArtist[0], txtAlbum[0],
                                                          txtYear[0], txtComment[0], txtOrigArtist[0], txtEncodedBy[0],
                                                          txtCopyright[0], txtComposer[0], imgCover[0]}) {
        // A field the file lacks has no entry and yields two empty strings, which clears the
        // previous song's text and Tag.
        const auto read = m_Read.value(field);
        if (auto* edit = qobject_cast<QLineEdit*>(field); edit && edit->text() != read.first)
            edit->setText(read.first);
        if (field->property("Tag").toString() != read.second)
            field->setProperty("Tag", read.second);
    }
    if (const QString genre = m_Read.value(cboGenre[0]).first; cboGenre[0]->currentText() != genre)
        cboGenre[0]->setEditText(genre);
    // The pictures are decoded when the window next draws or a button needs them.
    for (int k = 1; pictures && k <= 6; ++k)
        ShowLater(images[k], m_ReadSources[k]);
    if (pictures)
        ShowLater(imgCover[0], m_ReadSources[1]); // the large view shows the first

    // Sets the shared year, comment and genre from the side that will hold after an update of all
    // files: a skip flag of 1 keeps the current side (index 0), anything else takes the new side
    // (index 1).
    if (UpdateAllSkipAny == 1) {
        const auto side = [](int skip) { return skip == 1 ? 0 : 1; };
        tags::TagYear = txtYear[side(UpdateAllSkipYear)]->text();
        tags::TagComment = txtComment[side(UpdateAllSkipComment)]->text();
        QComboBox* genre = cboGenre[side(UpdateAllSkipGenre)];
        tags::TagGenre = genre->itemText(genre->currentIndex());
    }
}

// Refreshes only the Tags and the picture count, leaving the shown texts alone. It is needed
// because adding or deleting an attribute shifts the indices of others, and the next step of the
// update would otherwise hit the wrong attribute.
void frmID3::ReadIndices(const QString& path)
{
    PictureCount = 0;
    HasPictures = false;
    m_Read.clear();
    m_IndicesOnly = true;
    cTags->ReadAttributes(path, 0);
    m_IndicesOnly = false;
    for (QWidget* field : std::initializer_list<QWidget*>{cboGenre[0], txtTitle[0], txtArtist[0], txtAlbum[0],
                                                          txtYear[0], txtComment[0], txtOrigArtist[0], txtEncodedBy[0],
                                                          txtCopyright[0], txtComposer[0], imgCover[0]})
        field->setProperty("Tag", m_Read.value(field).second);
}

// Handles one attribute of a read. When a name occurs more than once the last one wins, since each
// entry replaces the one before it.
void frmID3::ReadTag(int wIndex, const QString& sName, const QString& sValue, const QString& sType)
{
    if (sName == PictureName && sType == QLatin1String("BINARY")) {
        HasPictures = true;
        // Pictures are counted here only when the binary pass is not going to run; otherwise
        // ReadBinaryTag counts them, and doing both would count each twice. The cover's Tag ends
        // up as the index of the last picture.
        if (m_IndicesOnly) {
            ++PictureCount;
            m_Read[imgCover[0]].second = QString::number(wIndex);
        }
    }
    const struct {
        const char* name;
        QWidget* control;
    } fields[] = {
        {"Title", txtTitle[0]},
        {"WM/Year", txtYear[0]},
        {"WM/AlbumTitle", txtAlbum[0]},
        {"Author", txtArtist[0]},
        {"Description", txtComment[0]},
        {"WM/Genre", cboGenre[0]},
        {"WM/OriginalArtist", txtOrigArtist[0]},
        {"WM/EncodedBy", txtEncodedBy[0]},
        {"Copyright", txtCopyright[0]},
        {"WM/Composer", txtComposer[0]},
    };
    for (const auto& field : fields) {
        // The value arrives with one enclosing character at each end: a five-character value gives
        // the three in the middle, and a two-character one gives an empty text.
        if (sName == QLatin1String(field.name))
            m_Read[field.control] = {StripEnds(sValue), QString::number(wIndex)};
    }
}

frmID3::PictureSource frmID3::SourceOf(const QLabel* label)
{
    return {label->property("pictureBytes").toByteArray()};
}

void frmID3::SetSource(QLabel* label, const PictureSource& source)
{
    label->setProperty("pictureBytes", source.bytes);
}

// Takes in one picture that the binary pass has put into a file, and removes that file once it is
// read.
void frmID3::ReadBinaryTag(int wIndex, const QString& name, const QString& file)
{
    if (name != PictureName)
        return;
    // Counted before the checks, so the slot number follows the picture's position in the tag even
    // when its file is absent. Pictures past the sixth are counted but get no slot.
    ++PictureCount;
    if (!QFileInfo::exists(file))
        return;
    if (PictureCount <= 6) {
        QFile in(file);
        if (in.open(QIODevice::ReadOnly))
            m_ReadSources[PictureCount] = {in.readAll()};
    }
    m_Read[imgCover[0]].second = QString::number(wIndex);
    if (PictureCount <= 6)
        PictureIndex[PictureCount] = wIndex;
    SelectedPicture = 1;
    QFile::remove(file);
}

// Wraps the steps in begin and commit. If BeginUpdate fails, the steps do not run and the display
// stays as it is. If a step or the commit fails, the update is cancelled.
bool frmID3::Update(const QString& path, const std::function<bool()>& steps, bool show)
{
    if (path.isEmpty() || cTags->BeginUpdate(path) != 0)
        return false;
    const bool written = steps() && cTags->CommitUpdate() == 0;
    if (!written)
        cTags->CancelUpdate();
    // A failed update is read again even with show off, because its steps may have moved the Tags
    // and count to a state the file never reached.
    if (show || !written)
        GetTag2(path); // the file as it now is
    return written;
}

// Writes one text field. With Tag "4" it modifies attribute 4; with an empty Tag it adds a new
// attribute under the given name. It relies on the Tags matching the update's present state, and
// restores that match before returning.
bool frmID3::FieldRule(QWidget* current, const QString& newText, const QString& name, const QString& path)
{
    const QString tag = TagOf(current);
    const int status = tag.isEmpty() ? cTags->AddAttribute(path, 0, name, TextType, newText, 0)
                                     : cTags->ModifyAttribute(path, 0, tag.toInt(), TextType, newText, 0);
    // A value changed into another keeps every attribute where it was; one added or emptied moves those
    // after it.
    if (tag.isEmpty() || newText.isEmpty() || status != 0)
        ReadIndices(path);
    return status == 0;
}

// Replaces all the file's pictures with those of the new side. If the new side is empty, the file
// ends up with none. PictureCount and the cover's Tag must come from a read of this same file.
bool frmID3::PictureStep(const QString& path)
{
    // A new-side picture without its file from the last SavePics: keep the file's pictures rather than
    // write another song's.
    for (int k = 1; k <= 6; ++k) {
        // Returning true skips only the pictures; the text fields of the same update are still
        // written.
        if (!PictureOf(Images2[k]).isNull() && !(m_Saved[k] && QFileInfo::exists(TemPicPath(k))))
            return true;
    }
    // The count is copied because ReadIndices changes PictureCount in each round. With three
    // pictures, a loop against the live count would stop after two deletions.
    const int n = PictureCount;
    for (int i = 0; i < n; ++i) {
        // The cover's Tag names the last picture, so deletion runs from the back: with pictures at
        // 3 and 5, first 5, then after the new read 3.
        const QString tag = TagOf(imgCover[0]);
        if (tag.isEmpty() || cTags->DeleteAttribute(path, 0, tag.toInt()) != 0)
            return false;
        ReadIndices(path);
    }
    // Empty slots are passed over, so filled slots 1 and 3 are written one after the other.
    for (int k = 1; k <= 6; ++k) {
        if (PictureOf(Images2[k]).isNull())
            continue;
        const int status =
            cTags->AddBinaryAttribute(path, 0, PictureName, TemPicPath(k), PictureMime, PictureDescription, 0);
        ReadIndices(path);
        if (status != 0)
            return false;
    }
    return true;
}

// The title is not among the rows; UpdateTitle writes it alone. A skip flag of 1 leaves the field
// in the file untouched, while an empty new text without the flag is still written.
bool frmID3::WriteNewTag(const QString& path, bool show)
{
    if (path.isEmpty())
        return true; // nothing selected names no file
    const auto steps = [&] {
        // The first step that fails ends the run, and Update then cancels the steps before it too.
        if (UpdateAllSkipCovers != 1 && !PictureStep(path))
            return false;
        const struct {
            QWidget* current;
            QString text;
            const char* name;
            int skip;
        } rows[] = {
            {txtYear[0], txtYear[1]->text(), "WM/Year", UpdateAllSkipYear},
            {txtAlbum[0], txtAlbum[1]->text(), "WM/AlbumTitle", UpdateAllSkipAlbum},
            {txtArtist[0], txtArtist[1]->text(), "Author", UpdateAllSkipArtist},
            {txtComment[0], txtComment[1]->text(), "Description", UpdateAllSkipComment},
            {cboGenre[0], cboGenre[1]->currentText(), "WM/Genre", UpdateAllSkipGenre},
            {txtOrigArtist[0], txtOrigArtist[1]->text(), "WM/OriginalArtist", UpdateAllSkipOrigArtist},
            {txtEncodedBy[0], txtEncodedBy[1]->text(), "WM/EncodedBy", UpdateAllSkipEncodedBy},
            {txtCopyright[0], txtCopyright[1]->text(), "Copyright", UpdateAllSkipCopyright},
            {txtComposer[0], txtComposer[1]->text(), "WM/Composer", UpdateAllSkipComposer},
        };
        for (const auto& row : rows) {
            if (row.skip != 1 && !FieldRule(row.current, row.text, QLatin1String(row.name), path))
                return false;
        }
        return true;
    };
    return Update(path, steps, show);
}

void frmID3::UpdateFile()
{
    const QString path = SelectedPath();
    setCursor(Qt::WaitCursor);
    const bool written = WriteNewTag(path, true);
    unsetCursor();
    if (!written)
        NotWritten(QStringLiteral("Update File"), {path}, 1);
}

void frmID3::UpdateTitle()
{
    const QString path = SelectedPath();
    // Update returns false for an empty path, which would be reported as a failed write, so the
    // case ends here.
    if (path.isEmpty())
        return;
    if (!Update(path, [&] { return FieldRule(txtTitle[0], txtTitle[1]->text(), QStringLiteral("Title"), path); }))
        NotWritten(QStringLiteral("Update Title"), {path}, 1);
}

void frmID3::NotWritten(const QString& title, const QStringList& paths, int tried)
{
    // Callers may pass an empty list after a run without failures; no box appears then.
    if (paths.isEmpty())
        return;
    // A file that holds no MPEG audio is refused before any write; the user is told why.
    const auto named = [](const QString& path) { return QDir::toNativeSeparators(path) + NotMp3Note(path); };
    QString text;
    if (tried == 1) {
        text = QStringLiteral("Cannot update file ") + named(paths.first());
    } else {
        // A long run names the first few and counts the rest, so the box still fits on the screen.
        constexpr int kNamed = 10;
        // With 12 failures in 25 files the box says "12 of 25", lists ten names and ends with "and
        // 2 more".
        text = QStringLiteral("%1 of %2 files could not be updated:").arg(paths.size()).arg(tried);
        for (int i = 0; i < std::min<int>(kNamed, paths.size()); ++i)
            text += QLatin1Char('\n') + named(paths[i]);
        if (paths.size() > kNamed)
            text += QStringLiteral("\nand %1 more").arg(paths.size() - kNamed);
    }
    Message(text, title, QMessageBox::Warning);
}

// Checks the queue and the new texts, lets the user choose fields, asks for confirmation, then
// reads and writes each entry from the selected one to the end. A file that fails is noted and the
// run goes on.
void frmID3::UpdateAll()
{
    bool anyText = false;
    // Only these five texts count; a genre or a picture alone does not start a run.
    for (QLineEdit* box : {txtTitle[1], txtAlbum[1], txtArtist[1], txtComment[1], txtYear[1]})
        anyText = anyText || !box->text().isEmpty();
    const QString title = QStringLiteral("Update All");
    if (List1->count() == 0) {
        Message(QStringLiteral("ID3 Queue Empty"), title, QMessageBox::Warning);
        return;
    }
    if (!anyText) {
        Message(QStringLiteral("No information to update"), title, QMessageBox::Warning);
        return;
    }
    {
        frmUpdateAll fields(this);
        fields.exec();
    }
    if (UpdateAllCancelled == 1) {
        // The cancel flag is reset as it is consumed, so it cannot end the next run.
        UpdateAllCancelled = 0;
        return;
    }
    // Rows count from 0 and the message from 1, so row 2 reads "file no 3". With nothing selected,
    // start is -1 and the message shows 0.
    const int start = SelectedPath().isEmpty() ? -1 : List1->currentRow();
    // The number as text with its leading blank: " 3".
    QMessageBox confirm(QMessageBox::NoIcon, title,
                        QStringLiteral("All files in ID3 queue will be changed to the New ID3 information, "
                                       "starting from file no ") +
                            QString::number(start + 1),
                        QMessageBox::Ok | QMessageBox::Cancel, this);
    if (confirm.exec() != QMessageBox::Ok) {
        ClearUpdateAllFlags();
        return;
    }
    setCursor(Qt::WaitCursor);
    Updating->show();
    Updating->repaint();
    QStringList notWritten;
    int tried = 0;
    for (int i = start; i < List1->count(); ++i) {
        // A start of -1 spends its first round here without counting as tried, then the loop
        // covers the whole queue from row 0.
        if (i < 0) {
            List1->setCurrentRow(-1);
            continue; // nothing selected names no file
        }
        List1->setCurrentRow(i);
        const QString path = SelectedPath();
        // Read as by a click on the entry; no file's pictures but the last are ever shown, so they are
        // counted, not taken out.
        if (!path.isEmpty())
            GetTag2(path, false);
        ++tried;
        if (!WriteNewTag(path, false)) // the next entry's read replaces what this one's would show
            notWritten << path;
    }
    unsetCursor();
    Updating->hide();
    List1->setCurrentRow(start);
    // The skip flags are read for every file, so they may be cleared only after the loop. The
    // report comes last, when cursor, selection and display are already back.
    ClearUpdateAllFlags();
    QueueClick();
    NotWritten(title, notWritten, tried);
}

QString frmID3::TemPicPath(int k) const
{
    // The number is padded to two digits: slot 3 gives TemPic03.jpg. The scratch folder must exist
    // by then.
    return m_Scratch->filePath(QStringLiteral("TemPic%1.jpg").arg(k, 2, 10, QLatin1Char('0')));
}

void frmID3::SavePics()
{
    for (int k = 1; k <= 6; ++k) {
        const QString file = TemPicPath(k);
        // The old file goes first, so an empty slot or a failed save cannot leave an earlier
        // song's picture behind for PictureStep to find.
        QFile::remove(file);
        m_Saved[k] = false;
        const QImage picture = PictureOf(Images2[k]);
        if (picture.isNull())
            continue;
        // full colour first: a palette picture (a 1-bit PNG) would be scaled and stored as a dither pattern
        const QImage colour = picture.convertToFormat(QImage::Format_RGB32);
        // A cover size above 0 gives a square and ignores the proportions: at 300, a 600 by 400
        // picture becomes 300 by 300.
        const QImage sized = app::CoverSize > 0 ? colour.scaled(app::CoverSize, app::CoverSize, Qt::IgnoreAspectRatio,
                                                                Qt::SmoothTransformation)
                                                : colour;
        m_Saved[k] = sized.save(file, "JPEG");
    }
}

bool frmID3::NewSideHasPicture()
{
    for (int k = 1; k <= 6; ++k) {
        if (!PictureOf(Images2[k]).isNull())
            return true;
    }
    return !PictureOf(imgCover[1]).isNull();
}

// Copies all current pictures, empty slots included, to the new side. SavePics must follow, since
// PictureStep writes from the slot files and not from the labels.
void frmID3::CopyCover()
{
    ShowPicture(imgCover[1], PictureOf(imgCover[0]));
    for (int k = 1; k <= 6; ++k)
        ShowPicture(Images2[k], PictureOf(images[k]));
    SavePics();
}

void frmID3::CopyAll()
{
    for (auto* pair : {&txtYear, &txtAlbum, &txtArtist, &txtComment, &txtOrigArtist, &txtEncodedBy, &txtCopyright,
                       &txtComposer})
        (*pair)[1]->setText((*pair)[0]->text());
    cboGenre[1]->setEditText(cboGenre[0]->currentText());
    CopyCover();
    txtTitle[1]->setText(txtTitle[0]->text());
}

// The slot files are left alone: PictureStep looks at them only for slots that show a picture.
// After this, an update that includes covers removes the file's pictures.
void frmID3::Clear()
{
    for (auto* pair : {&txtTitle, &txtYear, &txtAlbum, &txtArtist, &txtComment, &txtOrigArtist, &txtEncodedBy,
                       &txtCopyright, &txtComposer})
        (*pair)[1]->clear();
    cboGenre[1]->setEditText(QString());
    ShowPicture(imgCover[1], QImage());
    for (int k = 1; k <= 6; ++k)
        ShowPicture(Images2[k], QImage());
}

void frmID3::AddImage()
{
    // The count comes from the last read of the selected file.
    if (PictureCount >= 6) {
        Message(QStringLiteral("Maximum 6 Images"), QStringLiteral("Add Image"), QMessageBox::Information);
        return;
    }
    const QString path = SelectedPath();
    dlg->Filter = QStringLiteral("JPEG Picture Files (*.jpg))|*.jpg");
    dlg->InitDir = QFileInfo(path).absolutePath();
    dlg->FileName.clear();
    dlg->ShowOpen();
    if (dlg->FileName.isEmpty() || path.isEmpty())
        return;
    const QString picture = dlg->FileName;
    if (!Update(path, [&] {
            return cTags->AddBinaryAttribute(path, 0, PictureName, picture, PictureMime, PictureDescription, 0) == 0;
        }))
        NotWritten(QStringLiteral("Add Image"), {path}, 1);
    // If the new side holds pictures, it is matched to the current side just read again. Otherwise
    // a later Update File would put the older set back over the added picture.
    if (NewSideHasPicture())
        CopyCover();
}

void frmID3::ClearImage()
{
    const QString path = SelectedPath();
    // Only slots 1 to 6 have a kept index, so with eight pictures in the file the upper limit is
    // still 6. A selection out of range only reads the file again.
    if (SelectedPicture >= 1 && SelectedPicture <= std::min(PictureCount, 6)) {
        const int index = PictureIndex[SelectedPicture];
        if (!path.isEmpty() && !Update(path, [&] { return cTags->DeleteAttribute(path, 0, index) == 0; }))
            NotWritten(QStringLiteral("Clear Image"), {path}, 1);
    } else if (!path.isEmpty()) {
        GetTag2(path);
    }
    if (NewSideHasPicture())
        CopyCover();
}

void frmID3::SaveImage()
{
    cdlSave->InitDir = player::OutputFolder;
    cdlSave->FileName.clear();
    cdlSave->Filter = QStringLiteral("*.JPG");
    cdlSave->ShowSave();
    const QString name = cdlSave->FileName;
    const QImage picture = PictureOf(imgCover[0]);
    // Without a current picture nothing is written: anything else would be another song's cover.
    if (name.isEmpty() || picture.isNull())
        return;
    // Four characters are cut, the extension and its dot: "cover.JPG" and "cover" both become
    // "cover.jpg".
    const QString stem = name.right(3).toUpper() == QLatin1String("JPG") ? name.left(name.size() - 4) : name;
    picture.save(stem + QStringLiteral(".jpg"), "JPEG");
}

} // namespace tagtools
