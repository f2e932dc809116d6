// Start-up of the player window: the Load steps in their fixed order, the built-in defaults, the first
// run, the command line, and the timers tmrInitDelay and tmrPlay.
#include "player/window/frmPlayerMain.h"

#include "app/AppFolder.h"
#include "app/Settings.h"
#include "app/SharedState.h"
#include "app/Twips.h"
#include "engine/Amp3dj.h"
#include "filepick/PickerState.h"
#include "player/playlist/DefaultList.h"
#include "player/playlist/PlayListView.h"
#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

namespace player {

namespace {

const char* const EffectSounds[18] = {
    "Cheer.mp3",
    "Goal.mp3",
    "FemaleTurnItUp.mp3",
    "MaleLetsGo.mp3",
    "Swoosh1.mp3",
    "Rejected.mp3",
    "BrassFanfareChords.mp3",
    "BrassFanfareMinor.mp3",
    "BrassFanfareOcts.mp3",
    "SpaceZap2.mp3",
    "FemaleComeOnFast.mp3",
    "MaleKeepRockin.mp3",
    "DJScratch2.mp3",
    "DJScratch3.mp3",
    "DJScratch4.mp3",
    "DJScratch5.mp3",
    "DJScratch7.mp3",
    "DJScratch9.mp3",
};

constexpr int FirstRunScreenHeight = 11520; // 768 pixels
constexpr int FirstRunWindowWidth = 15360;

// The file named on the command line: enclosing double quotes are removed; a command line shorter than
// three characters names nothing.
QString commandLineFile(const QString& commandLine)
{
    if (commandLine.size() < 3)
        return QString();
    QString file = commandLine;
    if (file.startsWith(QLatin1Char('"')) && file.endsWith(QLatin1Char('"')))
        file = file.mid(1, file.size() - 2);
    return file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
}

} // namespace

void frmPlayerMain::Form_Load()
{
    SliderSound = 1;
    SliderSoundLevel = 4;
    EarlyStop = 0;
    EarlyStopCount = 3;
    BPMOrderFastest = 1;

    const QString folder = app::AppFolder();
    for (int i = 0; i < 18; ++i)
        ClipFiles[i] = folder + QLatin1Char('/') + QLatin1String(EffectSounds[i]);
    GetClipNames();

    StartingUp = -1;
    HelpFile = app::MapFixedPath(QStringLiteral("C:\\Program Files\\Korvane\\Korvane.chm"));

    ManualBeatWindow = 4000;
    Thetxt[7]->setText(QString::number(ManualBeatWindow / 1000));

    app::CacheFolder();
    ListStyle = 2;
    filepick::IgnoreSmallFiles = 2;
    ActiveSoundRecorder1->Init(this, 0, -1);

    // The start-up wait: the rest runs from the timer's tick, with the event loop free meanwhile.
    InitDelayDone = 0;
    tmrInitDelay->start();
}

void frmPlayerMain::continueLoad()
{
    ActiveSoundRecorder1->CddbCheckConnection();

    PlayStats.clear();
    AppFolder = app::AppFolder();

    setupEngine();
    GetDefaults();

    LoadStats();
    InitClips();
    LoadPlayerConfig();

    m_firstRun = !QFileInfo::exists(PlayerConfigPath());
    if (m_firstRun)
        sizeFirstRun();
    else
        restoreSize();

    SpeedPitchPaths = QStringList{QString()};
    SpeedPitchSpeeds = QStringList{QString()};
    SpeedPitchPitches = QStringList{QString()};
    LoadSpeedPitch();

    if (SavedWindowState == 2)
        showMaximized();
    else
        show();
    repaint();

    if (m_firstRun) {
        Message(QStringLiteral("First time use"), QStringLiteral("Check for updates when program starts?"), 1);
        if (MessageAnswer == 1)
            CheckUpdates = 0;
    }

    if (DefaultMusicFolder.isEmpty()) {
        // offer a folder that is there: the music folder, made when missing, else the home folder
        DefaultMusicFolder = app::MyMediaFolder();
        if (!QDir().mkpath(DefaultMusicFolder))
            DefaultMusicFolder = QDir::homePath();
        app::StartFolder = DefaultMusicFolder;
        OutputFolder = app::StartFolder;
        ChosenOutputFolder = OutputFolder;
        Message(QStringLiteral("Default Folder"),
                QStringLiteral("The default folder for your audio files is ") +
                    QDir::toNativeSeparators(DefaultMusicFolder) + QStringLiteral(" - Do you want to change it?"),
                1);
        if (MessageAnswer == 0) {
            SetDirForMusicFolder = 1;
            ShowSetDir();
            SetDirForMusicFolder = 0;
            ChosenOutputFolder = OutputFolder;
        }
    }
    // The proposed music folder is made when missing, so that every window that starts there (the
    // converter's output, the pickers, the CD window's album folders) finds a folder.
    if (DefaultMusicFolder == app::MyMediaFolder())
        QDir().mkpath(DefaultMusicFolder);
    app::StartFolder = DefaultMusicFolder;

    Amp3dj1->Stop(0);
    Amp3dj1->Stop(1);

    FillClipList();

    if (!QFileInfo::exists(PlayerConfigPath()))
        ShowToolTips();

    const QString file = commandLineFile(app::CommandLine);
    const bool noCommandLine = app::CommandLine.isEmpty();
    if (noCommandLine && CheckUpdates == 1)
        tmrPlay[1]->start();
    if (noCommandLine)
        Wizard();

    if (!file.isEmpty()) {
        CommandLineFile = file;
        FirstListLoad = 1;
        filepick::PickedFiles = QStringList{file};
        AnalyseBPM = 1;
        AddFileToPlayList(0, ListView1, [this] {
            const int row = ListSelectedRow();
            DeckAListIndex = row - 1;
            Thetxt[3]->setText(ListSubItem(row, 2));
            IsOffset(Thetxt[3]->text(), 0);
        });
    } else {
        if (QFileInfo::exists(DefaultListFile()))
            LoadDefaultPlayList(0, ListView1);
        Thetxt[2]->setText(QString::number(ListRowCount()) + QStringLiteral(" Songs"));
    }

    if (BeatMatchOn == 1)
        btnRound[5]->setPicture(17);
    StartingUp = 0;
    ActiveSoundRecorder1->CdEnable(1);
}

void frmPlayerMain::GetDefaults()
{
    FillGenres();
    StatsRange = 0;
    LoadStatsRange();
    AutoMixStartOffset = 2;
    BeatMatchStartOffset = 35;
    FadeButtonStartOffset = 4;
    DeckAVolume = static_cast<int>(std::lround(Amp3dj1->GetVolume(0)));
    app::SetLeftTwips(btnVolume[0], DeckAVolume * 15.0);
    app::SetLeftTwips(btnVolume[1], DeckAVolume * 15.0);
    AutoPlay = 1;
    AutoFade = 1;
    BeatMatchOn = 0;
    Amp3dj1->PositionUnit = Amp3dj::UnitPercent;
    Amp3dj1->SetPositionTrigger(0, 1, 85);
    Amp3dj1->SetPositionTrigger(1, 2, 85);
    Amp3dj1->SetPositionTrigger(0, 3, 95);
    Amp3dj1->SetPositionTrigger(1, 4, 95);
    EQFrequencies = {80, 95, 110, 125, 187, 250, 375, 500, 750, 1000, 1500, 2000, 3000, 4000, 6000, 8000, 12000, 14000};
    EQBoost = 4;
    InitEQ();
    LoadPreset(EQPresetIndex);
    SetSliders();
    lblBoost->setText(QString::number(EQBoost - 4));
    SetEQ();
    Amp3dj1->PlayListReset(0);
    Amp3dj1->PlayListReset(2);
}

QSize frmPlayerMain::screenSizePixels() const
{
    if (m_screenSize.isValid())
        return m_screenSize;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(app::Px(14850), app::Px(11520));
}

void frmPlayerMain::restoreSize()
{
    // Both were saved from normalGeometry(): the client area, without the window system's frame, so they
    // go back through setGeometry() (move() would place the frame there, one title bar higher each start).
    const QSize size = app::Settings().value(QStringLiteral("Player/Size")).toSize();
    if (!size.isValid())
        return;
    setGeometry(QRect(app::Settings().value(QStringLiteral("Player/Position"), geometry().topLeft()).toPoint(), size));
}

void frmPlayerMain::sizeFirstRun()
{
    const QSize screen = screenSizePixels();
    const double screenHeight = app::Tw(screen.height());
    if (screenHeight == FirstRunScreenHeight) {
        SavedWindowState = 2;
    } else if (screenHeight > FirstRunScreenHeight) {
        // The window's outer size; the frame takes what the layout rules count for it.
        const QSize outer(app::Px(FirstRunWindowWidth), app::Px(FirstRunScreenHeight));
        const QSize frame = outerSizeTwips() - QSize(app::Tw(width()), app::Tw(height()));
        resize(outer - QSize(app::Px(frame.width()), app::Px(frame.height())));
        move((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
    }
}

void frmPlayerMain::tmrPlay_Timer(int Index)
{
    if (LogoFrame == 0)
        LogoFrame = 100;
    switch (Index) {
    case 0:
        tmrPlay[0]->stop();
        // Presses deck A's Play: the same handler a release of the button runs.
        emit btnPlay->MouseUp(0, 0, 0, 0);
        break;
    case 1:
        tmrPlay[1]->stop();
        StartUpdateCheck();
        break;
    case 2:
        Image17->setPicture(LogoFrame);
        ++LogoFrame;
        if (LogoFrame == 107) {
            tmrPlay[2]->stop();
            Image17->setPicture(99);
            LogoFrame = 0;
        }
        break;
    case 3:
        tmrPlay[2]->start();
        break;
    default:
        break;
    }
}

} // namespace player
