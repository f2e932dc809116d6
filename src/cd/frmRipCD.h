#pragma once
// The CD window: the drive list, the disc's tracks with their ticks, the disc poll, the CD database
// titles and cover, the rip-folder panel, and the hand-over to the extract window. It reads the disc
// through the player window's recorder and owns no audio code. The window exists only while the
// converter's CD path shows it; CdWindow() finds it without creating it. GUI thread only.

#include "cd/CheckBackoff.h"

#include <QDialog>
#include <QImage>
#include <QMap>
#include <QPointer>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;
class QTreeWidget;
namespace commondialog {
class CommonDialog;
}
class SkinButton;

namespace player {
class frmPlayerMain;
}
namespace pictureviewer {
class PictureViewer;
}
namespace recorder {
class ActiveSoundRecorder;
}

namespace cdwin {

class frmRipCD : public QDialog {
    Q_OBJECT
public:
    frmRipCD(player::frmPlayerMain& player, QWidget* parent = nullptr);
    ~frmRipCD() override;

    // Columns of lvwTracks.
    enum Column { ColCheck = 0, ColTrack, ColStart, ColEnd, ColLength, ColType };

    // ---- Life (frmRipCD.cpp) ----
    void Form_Load();
    void Form_Activate();
    // Rebuilds the track list of the drive selected in cboDevices.
    void ReadTracks();
    void Timer1_Timer();
    void tmrGetCD_Timer();
    void tmrFlash_Timer();
    void Command1_Click(); // select all
    void Command2_Click(); // remove all
    void lvwTracks_Click();
    void cmdExtract_Click();
    void Command3_Click(); // close
    // Tick track `track` (1-based) on or off; data rows are unticked by the next selection action.
    void SetTicked(int track, bool on);
    bool Ticked(int track) const;
    int TrackRows() const;
    QString Cell(int track, Column column) const;
    int DriveIndex() const;
    QString StatusText(int panel) const; // panels 1 and 2

    // ---- Rip folder, wizard and info line (frmRipCDPanels.cpp) ----
    void Suggest();
    void SetPanel();
    void Toggle();
    void DisableButtons();
    void EnableButtons();
    void optFolder_Click(int Index);
    void Image7_Click();
    void cmdAuto_Click();
    void cmdManual_Click();
    void cmdPanelClose_Click();
    void cmdChangeDir_Click();
    void cmdContinue_Click();
    void btnInfo_Click();
    void ShowStatusFolder();

    // ---- CD database (frmRipCDCddb.cpp) ----
    void cmdCDDB_Click();
    // The answer while the window shows (the player window hands it over).
    void CddbInfoReady(int drive, int status);
    void FillNamedTracksList(int drive);
    void Split(int drive);

    // ---- Cover (frmRipCDCover.cpp) ----
    // The recorder's cover event: status 2 = the picture file of CddbCoverPicture is ready.
    void CddbCoverReady(int drive, int status);
    // A cover chosen elsewhere (the tag editor's cover search): shown, the cover buttons on.
    void CoverChosen(const QImage& picture);
    void cmdFindCover_Click();
    void cmdSaveCover_Click();
    void cmdFullSize_Click();
    void cmdPrintCover_Click();
    // The cover shown in PicAlbum; null while the empty cover stands there.
    const QImage& Cover() const { return m_cover; }
    void ShowEmptyCover();

    // Controls by design name.
    QComboBox* cboDevices = nullptr;
    QTreeWidget* lvwTracks = nullptr;
    QStatusBar* sbrStatus = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* PicAlbum = nullptr;
    QLabel* lblAlbumName = nullptr;
    QLabel* lblArtist = nullptr;
    QFrame* PanelFolder = nullptr;
    QFrame* PanelWaiting = nullptr;
    QFrame* PanelWizard = nullptr;
    QMap<int, QRadioButton*> optFolder;
    QLabel* lblMainFolder = nullptr;
    QLabel* imgAlbum = nullptr;
    QLabel* imgArtistAlbum = nullptr;
    QPushButton* Image7 = nullptr;
    QPushButton* cmdAuto = nullptr;
    QPushButton* cmdManual = nullptr;
    QPushButton* cmdPanelClose = nullptr;
    QPushButton* cmdContinue = nullptr;
    SkinButton* Command1 = nullptr;
    SkinButton* Command2 = nullptr;
    SkinButton* cmdExtract = nullptr;
    SkinButton* cmdCDDB = nullptr;
    SkinButton* cmdChangeDir = nullptr;
    SkinButton* cmdFindCover = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* imgFind = nullptr;
    QPushButton* btnInfo = nullptr;
    QLabel* Label3 = nullptr; // "CDDB"
    QMap<int, QLabel*> Image;   // the CD database icons Image3 .. Image6
    QPushButton* cmdSaveCover = nullptr;
    QPushButton* cmdPrintCover = nullptr;
    QPushButton* cmdFullSize = nullptr;
    pictureviewer::PictureViewer* Pic = nullptr;
    commondialog::CommonDialog* cdlSave = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* tmrGetCD = nullptr;
    QTimer* tmrFlash = nullptr;

    // Window variables.
    int TracksStale = 0;
    int FlashFindCover = 0;
    int FlashPhase = 0;
    int FlashTicks = 0;
    int NoConnectionCount = 0;
    CheckBackoff CddbCheck;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildButtons();
    void buildCoverColumn();
    void buildPanels();
    void connectControls();
    void setStatus(int panel, const QString& text);
    void untickDataRows();
    void startFlash(int findCover);
    // Asks the recorder whether the CD database is reachable, paced by CddbCheck.
    void pollCddbCheck();
    void setCoverButtons(bool enabled);

    player::frmPlayerMain& m_player;
    recorder::ActiveSoundRecorder& m_recorder;
    QImage m_cover;
    QMap<QObject*, QString> m_helpTexts;
    QLabel* m_status1 = nullptr;
    QLabel* m_status2 = nullptr;
};

// The CD window while it exists; null otherwise. Never creates it.
frmRipCD* CdWindow();
// Loads the CD window over `owner` and shows it modally; returns when it has been unloaded.
void ShowRipCD(QWidget* owner, player::frmPlayerMain& player);

} // namespace cdwin
