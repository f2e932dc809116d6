#pragma once
// The CD burner window "Create CD": converts the player's play list to WAV files in the CD work folder
// through the player's recorder, counts them against the disc's capacity, asks what to do when the disc
// is full, and burns them as audio tracks. While the disc burns the window is hidden and the player
// window shows the progress; the writer's events finish the job, eject the disc and start the next one
// when the list spreads over several discs.
//
// The job is a chain of steps driven by the recorder's and the writer's events: no step waits inside
// another. GUI thread.

#include "burner/AudioBurner.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <array>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

namespace player {
class frmPlayerMain;
}

namespace cdburner {

class BurnConversions;

class frmCDBurner : public QDialog {
    Q_OBJECT
public:
    // Disc-full thresholds: one MiB below each nominal size.
    static constexpr double Capacity650 = 680525824;
    static constexpr double Capacity700 = 732954624;
    static constexpr double Capacity800 = 837812224;

    // `conversions` replaces the player's recorder (tests); the window takes it over.
    explicit frmCDBurner(player::frmPlayerMain& player, BurnConversions* conversions = nullptr,
                         QWidget* parent = nullptr);
    ~frmCDBurner() override;

    // The load step: the writers, the capacity, the questions and the job's song list. False when the job
    // ended there (empty list, Cancel); the window is then closed.
    bool Form_Load();

    // ---- The job (frmCDBurnerJob.cpp) ----
    void StartConvert();
    // Waits for the running conversion: the recorder's end sets BurnConvertDone, which leads to ConvertDone.
    void WaitForEnd();
    void ConvertDone();
    void cmdOptOK_Click();
    void Image1_Click();

    // The job's state, one set per opening.
    QStringList SongPaths; // entry i - 1 for play-list entry i
    QStringList WavNames;
    int CurrentSong = 0;
    double CapacityBytes = Capacity700;
    double ConvertedBytes = 0;
    int FullChoice = 0; // 1 stop, 2 burn what is converted, 3 burn and go on with another disc
    int ResumeSong = 0;
    bool JobStarted = false;
    int AnimFrame = 0;
    // The first and last songs of the disc being filled.
    int DiscFirstSong = 1;

    // The WAV file of a song (1-based) in the CD work folder.
    QString WavPath(int song) const;

    // ---- Controls ----
    QFrame* PanelCDBurner = nullptr;
    QComboBox* cboCDDrive = nullptr;
    QRadioButton* opt650 = nullptr;
    QRadioButton* opt700 = nullptr;
    QRadioButton* opt800 = nullptr;
    QProgressBar* PBCDCap = nullptr;
    QLabel* lblBurnProgress = nullptr;
    QFrame* PanelOption = nullptr;
    QLabel* lblOptions = nullptr;
    std::array<QRadioButton*, 3> optCD{};
    QButtonGroup* optCDGroup = nullptr;
    QPushButton* cmdOptOK = nullptr;
    QToolButton* Image1 = nullptr;
    QTimer* tmrCD = nullptr;
    std::array<QLabel*, 3> CDFrames{}; // CD1, CD2, CD3
    burner::AudioBurner* AudioBurner1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void setCapacity(double bytes, int barMaximum);
    void convertSong();
    void showFullDisc();
    void burnDisc();
    void endJob();
    void message(const QString& caption, const QString& text, int style);
    void tmrCD_Timer();
    void burnProgress(qint64 done, qint64 total);
    void sessionClosing();
    void burnFinished();
    void burnError();
    void stopBurnDisplay();

    player::frmPlayerMain& m_player;
    BurnConversions* m_conversions = nullptr;
    bool m_waiting = false; // a conversion is running and its end is awaited
    bool m_ended = false;   // the job ended: late events change nothing
    int m_discLastSong = 0; // the last song the disc being filled takes
};

} // namespace cdburner
