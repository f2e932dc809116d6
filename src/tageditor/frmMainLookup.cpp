// The cover search: the lookup chain from Command6 or cmdGetit through the connection window, the
// candidate list and the album-art download, and the cover panel's Save Cover or Select.
#include "tageditor/frmMain.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "app/Twips.h"
#include "commondialog/CommonDialog.h"
#include "lookup/LookupState.h"
#include "lookup/frmAlbumArtDL.h"
#include "lookup/frmConnecting.h"
#include "lookup/frmSelection.h"
#include "savefile/SaveFile.h"
#include "tageditor/TagEditorState.h"
#include "tags/modImageType.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextEdit>
#include <QTreeWidget>

namespace tageditor {

namespace {

// Writes `text` into the field of that design name, whatever kind of box it is.
void SetField(QWidget& window, const char* name, const QString& text)
{
    QWidget* field = window.findChild<QWidget*>(QLatin1String(name));
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else if (auto* box = qobject_cast<QTextEdit*>(field))
        box->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(field))
        combo->setEditText(text);
}

// A name the user typed gets ".jpg" unless it already ends in a JPEG extension, in any letter case.
QString JpegName(const QString& chosen)
{
    const QString lower = chosen.toLower();
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg")))
        return chosen;
    return chosen + QStringLiteral(".jpg");
}

} // namespace

void frmMain::Command6_Click()
{
    LookupChain();
}

void frmMain::cmdGetit_Click()
{
    LookupChain();
}

modWMRetrieval::MetadataQuery frmMain::LookupQuery() const
{
    modWMRetrieval::MetadataQuery q;
    const QTreeWidgetItem* row = ListView1->currentItem();
    q.fileName = row ? row->text(0) : QString();
    q.length = lookup::LookupLength;
    q.bitRate = lookup::LookupBitRate;
    if (TagEditorMode != 0) {
        // The cover searches ask for the album being searched, whatever the boxes hold.
        q.title = q.fileName;
        q.artist = app::AlbumArtist;
        q.album = app::AlbumTitle;
        return q;
    }
    q.title = txtTitle->text();
    q.artist = txtArtist->text();
    q.album = txtAlbum->text();
    if (const auto* band = findChild<QLineEdit*>(QStringLiteral("txtBand")))
        q.band = band->text();
    q.track = txtTrackNumber->text();
    return q;
}

void frmMain::LookupChain()
{
    lookup::LookupRunning = true;
    lookup::LookupDone = false;
    {
        lookup::frmConnecting connecting(this, LookupQuery());
        connecting.exec();
    }
    if (!lookup::LookupDone)
        return;
    lookup::LookupDone = false;
    {
        lookup::frmSelection selection(this, [this](const lookup::Candidate& c) { WriteCandidate(c); });
        selection.exec();
    }
    if (lookup::LookupDone) {
        // No candidate: the connection window, without a lookup, says "Data not found.".
        lookup::LookupDone = false;
        lookup::LookupRunning = false;
        lookup::frmConnecting notice(this, {});
        notice.exec();
        return;
    }
    if (!lookup::LookupChosen)
        return;
    {
        lookup::frmAlbumArtDL download(this, [this](const QByteArray& picture) { LoadAlbumArt(picture); });
        download.exec();
    }
    // A panel from an earlier lookup goes when this one brought no picture.
    ShowCoverPanel(!ShownArt().isNull());
}

void frmMain::WriteCandidate(const lookup::Candidate& c)
{
    // In the candidate list's order, the two URL navigators and the pictures among the fields.
    SetField(*this, "txtTitle", c.Title);
    SetField(*this, "txtArtist", c.Artist);
    SetField(*this, "txtAlbum", c.Album);
    SetField(*this, "cmbGenre", c.Genre);
    if (txtTrackNumber->text().isEmpty())
        SetField(*this, "txtTrackNumber", c.TrackNumber);
    SetField(*this, "txtTracksTotal", {});
    SetField(*this, "txtYear", c.Year);
    for (const char* name : {"txtComments", "txtLyrics"})
        SetField(*this, name, {});
    SetField(*this, "txtComposer", c.Composer);
    SetField(*this, "txtBand", c.AlbumArtist);
    SetField(*this, "txtConductor", c.Conductor);
    for (const char* name : {"txtInterpretedBy", "txtLyricist", "txtOriginalArtist", "txtOriginalAlbum",
                             "txtOriginalFileName", "txtOriginalLyricist", "txtOriginalReleaseYear", "txtCopyright",
                             "txtFileOwner"})
        SetField(*this, name, {});
    SetField(*this, "txtPublisher", c.Publisher);
    for (const char* name :
         {"txtInternetRadioStationName", "txtInternetRadioStationOwner", "txtISRC", "txtLanguages"})
        SetField(*this, name, {});
    // The navigators are emptied through their loader: blanking a box would only edit its shown item.
    LoadFrameItems(CommercialInfoNavigator(), nullptr);
    for (const char* name : {"txtCopyrightInfo", "txtAudioURL"})
        SetField(*this, name, {});
    LoadFrameItems(ArtistURLNavigator(), nullptr);
    for (const char* name : {"txtAudioSourceURL", "txtInternetRadioStationURL", "txtPaymentURL", "txtPublisherURL",
                             "txtEncodedBy", "txtBPM", "cmbKey", "txtDiscNumber", "txtDiscsTotal"})
        SetField(*this, name, {});
    // A candidate with a cover leaves the pictures for the download; one without leaves none.
    if (lookup::LargeCoverParams.isEmpty())
        LoadAlbumArt({});
}

void frmMain::LoadAlbumArt(const QByteArray& picture)
{
    // The downloaded picture becomes the picture navigator's only one, a front cover, so that Update
    // File writes it as the tag's only picture; no usable picture empties the navigator.
    auto frames = std::make_shared<MultiFrameData>();
    const QString type = modImageType::DetectImageType(picture, TagVersion);
    if (!picture.isEmpty() && type != modImageType::UnsupportedImageType()) {
        // Format name, a NUL after a MIME type, front cover, empty description, the picture.
        QByteArray frame = type.toLatin1();
        if (TagVersion > 2)
            frame += '\0';
        frame += '\x03';
        frame += '\0';
        frame += picture;
        frames->Add(frame, std::nullopt, std::nullopt, true);
    }
    LoadFrameItems(AlbumArtNavigator(), frames);
}

QImage frmMain::ShownArt() const
{
    return imgArt->isHidden() ? QImage() : imgArt->pixmap().toImage();
}

void frmMain::ShowCoverPanel(bool shown)
{
    QWidget* host = shown ? PanelCover : Frame2[2];
    if (picArt->parentWidget() != host) {
        picArt->setParent(host);
        if (shown)
            app::SetTwips(picArt, 990, 390, 2655, 2655);
        else
            app::SetTwips(picArt, 0, 0, 2655, 2655);
        picArt->show();
    }
    PanelCover->setVisible(shown);
    if (shown)
        PanelCover->raise();
}

void frmMain::cmdSaveImage_Click()
{
    // What the panel shows now: the found cover, or what was loaded or pasted over it. Nothing shown,
    // nothing saved or handed back.
    const QImage picture = ShownArt();
    if (picture.isNull())
        return;
    if (TagEditorMode == 2 || TagEditorMode == 1) {
        CoverHandedBack = picture;
        if (TagEditorMode == 2)
            TagEditorMode = 3;
        accept();
        return;
    }
    dlg->InitDir = m_ListedFolder;
    dlg->Filter = QStringLiteral("*.JPG|*.JPG");
    dlg->DialogTitle.clear();
    dlg->FileName.clear();
    dlg->ShowSave();
    if (!dlg->FileName.isEmpty())
        SaveCover(picture, JpegName(dlg->FileName));
    ShowCoverPanel(false);
}

bool frmMain::SaveCover(const QImage& picture, const QString& path)
{
    // Through a temporary file beside the target: a failed write leaves any older file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "jpeg");
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)))
        return false; // the uncommitted file goes with its object
    return savefile::Commit(file).ok();
}

} // namespace tageditor
