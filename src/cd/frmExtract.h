#pragma once
// The extract window: rips the tracks ticked in the CD window, one after another, into WAV files in the
// CD work folder through the player window's recorder, shows the progress of the track and of the run,
// and leaves the results (QueuedTrackNumbers, RippedTrackFiles, RipFailures, the album fields) for the
// converter's CD path. It also sets up the ripping library's control CDA for the drive, but never rips with it.
// GUI thread only.

#include <QDialog>
#include <QMap>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStatusBar;
class SkinButton;

namespace player {
class frmPlayerMain;
}
namespace quillon {
class cQuillon;
}
namespace recorder {
class ActiveSoundRecorder;
}

namespace cdwin {

class frmRipCD;

class frmExtract : public QDialog {
    Q_OBJECT
public:
    frmExtract(frmRipCD& cdWindow, player::frmPlayerMain& player, QWidget* parent = nullptr);
    ~frmExtract() override;

    // ---- The run (frmExtract.cpp) ----
    // Activation: a full one when the window shows, steps 1 to 3 only on the return from the more-info
    // window.
    void Form_Activate();
    void cmdGo_Click();
    // Rips the first ticked track whose number is at least Start.
    void RipTrack(int Start);
    void RipDone();
    void UpdateProgress();
    void cmdCancel_Click();
    void Disable();
    // The component's failure: the question whether to rip the standard way.
    void CDA_Error(int Number, const QString& Description);
    bool Running() const { return m_running; }
    QString StatusText(int panel) const;

    // ---- Settings (frmExtractSettings.cpp) ----
    void Filters();
    void CheckFilters();
    void DoFileNameSample();
    void InitGenre();
    void chkCDDBFileName_Click(int Index);
    void chkFilters_Click(int Index);
    void cmdMoreInfo_Click();

    // Controls by design name.
    QLabel* lblFilename = nullptr;
    QLineEdit* txtFilename = nullptr;
    QLabel* lblFilters = nullptr;
    QLabel* lblEncType = nullptr;
    QCheckBox* chkAddCover = nullptr;
    SkinButton* cmdGo = nullptr;
    SkinButton* cmdCancel = nullptr;
    QLineEdit* txtYear = nullptr;
    QLineEdit* txtAlbum = nullptr;
    QLineEdit* txtArtist = nullptr;
    QLineEdit* txtComment = nullptr;
    QComboBox* cboGenre = nullptr;
    SkinButton* cmdMoreInfo = nullptr;
    QMap<int, QCheckBox*> chkCDDBFileName;
    QLabel* lblCDDBFileName = nullptr;
    QMap<int, QCheckBox*> chkFilters;
    QLabel* lblTrackProg = nullptr;
    QProgressBar* prgTrack = nullptr;
    QLabel* lblTotProg = nullptr;
    QProgressBar* prgTotal = nullptr;
    QStatusBar* sbrTime = nullptr;
    quillon::cQuillon* CDA = nullptr;

    // Window variables.
    int TracksDone = 0;
    int CurrentTrack = 0;
    int StartTrack = 0;
    bool MoreInfoPending = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void build();
    void buildAlbumFrame();
    void buildSettingsFrames();
    void buildProgress();
    void setStatus(int panel, const QString& text);
    int firstTickedFrom(int start) const;
    void finishRun();
    // The name-part boxes from CDDBFileNameParts, title always on.
    void showNameParts();

    frmRipCD& m_cd;
    recorder::ActiveSoundRecorder& m_recorder;
    QStringList m_genres;
    // What the genre box showed for the CD database's genre; a box left so gives that genre at Go.
    QString m_cddbGenreShown;
    QLabel* m_status1 = nullptr;
    QLabel* m_status2 = nullptr;
    bool m_running = false;
    bool m_closing = false;
};

// The extract window while it exists; null otherwise.
frmExtract* ExtractWindow();
// Shows the extract window modally over the CD window.
void ShowExtract(frmRipCD& cdWindow, player::frmPlayerMain& player);

} // namespace cdwin
