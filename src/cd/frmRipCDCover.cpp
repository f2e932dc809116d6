// The CD window's album cover: the recorder's cover event, Find Cover, Save Album Cover, and the
// full-size and printable views.
#include "cd/frmRipCD.h"

#include "cd/CdHooks.h"
#include "cd/CoverFiles.h"
#include "cd/frmCover.h"
#include "cd/frmFullSize.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "commondialog/CommonDialog.h"
#include "pictureviewer/PictureViewer.h"
#include "player/state/PlayerState.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QLabel>
#include <QPushButton>

namespace cdwin {

void frmRipCD::CddbCoverReady(int drive, int status)
{
    // Other status values leave the present cover and its flag untouched.
    if (status != 2)
        return;
    const QImage picture = LoadCoverPicture(m_recorder.CddbCoverPicture(drive, status));
    if (!IsRealCover(picture)) {
        ShowEmptyCover();
        // With the flag at 0, cmdFindCover_Click writes no picture unless its search sets the flag
        // again.
        app::CDCoverFound = 0;
        return;
    }
    CoverChosen(picture);
    SaveCoverJpeg(picture, app::ProgramFile(QStringLiteral("CoverPhoto")), app::CoverSize);
}

// Makes a picture the current cover: m_cover, the label, the buttons and the flag change together.
// A null picture keeps the earlier cover.
void frmRipCD::CoverChosen(const QImage& picture)
{
    if (picture.isNull())
        return;
    m_cover = picture;
    PicAlbum->setPixmap(QPixmap::fromImage(picture));
    setCoverButtons(true);
    app::CDCoverFound = 1;
}

void frmRipCD::cmdFindCover_Click()
{
    if (ShowCoverSearch)
        ShowCoverSearch(this);
    // Also passes for a cover found before this click, which is then saved from m_cover.
    if (app::CDCoverFound != 1)
        return;
    // Re-encoded through the window's own picture control, as every saved cover is.
    Pic->setPicture(m_cover);
    // A CoverSize of zero or below keeps the picture's own size.
    if (app::CoverSize > 0)
        Pic->Resize(app::CoverSize, app::CoverSize);
    SaveCoverJpeg(Pic->Picture(), app::ProgramFile(QStringLiteral("NewPhoto")), 0);
    // Empties the control again; m_cover still holds the picture.
    Pic->setPicture(QImage());
}

void frmRipCD::cmdSaveCover_Click()
{
    // Created on first use and then kept; the window is its parent.
    if (!cdlSave)
        cdlSave = new commondialog::CommonDialog(this);
    cdlSave->InitDir = player::OutputFolder;
    cdlSave->FileName = app::AlbumTitle;
    cdlSave->Filter = QStringLiteral("*.JPG|*.JPG");
    cdlSave->ShowSave();
    // FileName carries the suggested album title in and the chosen name out; an empty one ends
    // without saving.
    const QString chosen = cdlSave->FileName;
    if (chosen.isEmpty())
        return;
    SaveCoverJpeg(m_cover, CoverBaseName(chosen), 0);
}

void frmRipCD::cmdFullSize_Click()
{
    frmFullSize view(m_cover, this);
    view.exec();
}

void frmRipCD::cmdPrintCover_Click()
{
    frmCover cover(*this, this);
    cover.exec();
}

} // namespace cdwin
