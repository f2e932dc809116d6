#include "editor/frmDialog2.h"

#include "app/AppFolder.h"
#include "app/RuntimeText.h"
#include "app/SharedState.h"
#include "app/Wait.h"
#include "editor/EditorState.h"
#include "editor/EditorTags.h"
#include "editor/EncoderSettings.h"
#include "id3component/ID3TagComponent.h"
#include "tags/GenreTable.h"
#include "mixer/BWMixer.h"
#include "recorder/ActiveSoundRecorder.h"
#include "slider/Slider.h"
#include "wavplayer/NCTWavPlayer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

namespace editor {

namespace {

// mm:ss with at least two digits each; minutes past 99 keep all their digits.
QString MinutesSeconds(qint64 minutes, qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}

// Whole seconds rounded half to even, as minutes and seconds.
QString RoundedTime(double seconds)
{
    const qint64 whole = app::RoundHalfEven(static_cast<float>(seconds));
    return MinutesSeconds(whole / 60, whole % 60);
}

// Seconds with the fraction cut off, as minutes and seconds.
QString CutTime(double seconds)
{
    const qint64 minutes = static_cast<qint64>(seconds / 60);
    return MinutesSeconds(minutes, static_cast<qint64>(seconds - 60.0 * minutes));
}

} // namespace

int frmDialog2::FormatsDelayMs = 2000;

frmDialog2::frmDialog2(QWidget* parent, recorder::ActiveSoundRecorder* playerRecorder, WindowState* state)
    : QDialog(parent), Run(state ? *state : m_ownState), m_playerRecorder(playerRecorder)
{
    buildWindow();
    setLamp(Qt::darkGray);
    connect(tmrFormatsDelay, &QTimer::timeout, this, [this] {
        tmrFormatsDelay->stop();
        Run.FormatsReady = true;
    });
    connect(tmrImgLoad, &QTimer::timeout, this, &frmDialog2::OnLoadTick);
    connect(tmrPlayTime, &QTimer::timeout, this, &frmDialog2::OnPlayTimeTick);
    connect(NCTWavPlayer1, &wavplayer::NCTWavPlayer::PlayDone, this, &frmDialog2::OnPlayDone);
    connect(NCTWavPlayer1, &wavplayer::NCTWavPlayer::PlayStateChanged, this, [this] {
        Run.Paused = NCTWavPlayer1->isPaused();
        UpdateStatusBar();
    });
    connect(NCTWavPlayer1, &wavplayer::NCTWavPlayer::RecordGainChanged, this,
            [this] { VUGain->setValue(static_cast<int>((65535 - NCTWavPlayer1->RecordGain()) / 655.35)); });
    connect(NCTWavPlayer1, &wavplayer::NCTWavPlayer::Progress, this, &frmDialog2::OnProgress);
    connect(NCTWavPlayer1, &wavplayer::NCTWavPlayer::SelectionChanged, this, &frmDialog2::ShowSelection);
    connect(NCTWavPlayer1, &wavplayer::NCTWavPlayer::OutputLevel, VUVolume, &QProgressBar::setValue);
    connect(NCTWavPlayer1, &wavplayer::NCTWavPlayer::InputLevel, VUGain, &QProgressBar::setValue);
    // raised by the user and by code that changes the box alike
    connect(Check6, &QCheckBox::toggled, this, [this](bool on) { NCTWavPlayer1->AutoGainControl = on; });
    connect(ActiveSoundRecorder1, &recorder::ActiveSoundRecorder::ConvertDone, this, &frmDialog2::onConvertDone);
    // an open's conversion decodes on the recorder's worker: the bar follows it
    connect(ActiveSoundRecorder1, &recorder::ActiveSoundRecorder::LoadProgress, this, [this](int percent) {
        if (isOpening())
            ProgressBar1->setValue(percent);
    });
    connect(Mixer, &mixer::BWMixer::ControlChanged, this,
            [](int, int, const QString& name, int line, int control, int, int value) {
                if (name.contains(QLatin1String("MasterVolume")))
                    MasterVolumeIds = {line, control, value};
            });
    connect(Volume, &QSlider::valueChanged, this, [this] {
        Mixer->SetVolume(MasterVolumeIds[0], MasterVolumeIds[1], 0, Volume->Value());
        VUVolume->setValue(Volume->value());
    });
    StatusPanels[3]->installEventFilter(this);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] {
        // nothing happens when the page is missing
        if (QFileInfo::exists(HelpFile))
            QDesktopServices::openUrl(QUrl::fromLocalFile(HelpFile));
    });
    runLoad();
}

frmDialog2::~frmDialog2() = default;

void frmDialog2::runLoad()
{
    EditorStartFolder = app::StartFolder;
    HelpFile = app::ProgramFile(QStringLiteral("help/editor.html"));
    // the genre numbers the editor reads are named before the converter was ever opened, too
    genres::InitGenre();
    ActiveSoundRecorder1->Init(this, 0, -1);
    // The recorder builds its format list meanwhile; events (paint, timers) run during the wait.
    Run.FormatsReady = false;
    tmrFormatsDelay->start(FormatsDelayMs);
    if (!app::WaitUntil([this] { return Run.FormatsReady; }, -1)) {
        // another wait is running and waits are not nested: the list is there already
        tmrFormatsDelay->stop();
        Run.FormatsReady = true;
    }
    mnuEncoding->setEnabled(true);
    InitMP3EncoderOptions();
    SetMP3Defaults();
    InitWMAEncoder();
    SetWMADefaults();
    SetAACDefaults();
    SetWAVDefaults();
    id3component::TagComponent().StartupSwitch = true;
    LoadConfig();

    NCTWavPlayer1->WorkFolder = app::AppFolder();
    // the blocks of the undo history wait in this instance's working folder, which goes with it
    NCTWavPlayer1->setBlockFolder(workFolder());
    if (!NCTWavPlayer1->OutputDeviceOk()) {
        const int count = NCTWavPlayer1->OutputDeviceCount();
        NCTWavPlayer1->OutputDeviceIndex = 0;
        for (int i = 1; i <= count; ++i) {
            NCTWavPlayer1->OutputDeviceIndex = i;
            if (NCTWavPlayer1->OutputDeviceOk())
                break;
            NCTWavPlayer1->OutputDeviceIndex = 0;
        }
    }
    NCTWavPlayer1->AutoGainControl = true;
    if (!NCTWavPlayer1->InputDeviceOk()) {
        const int count = NCTWavPlayer1->InputDeviceCount();
        NCTWavPlayer1->InputDeviceIndex = 0;
        for (int i = 1; i <= count; ++i) {
            NCTWavPlayer1->InputDeviceIndex = i;
            if (NCTWavPlayer1->InputDeviceOk())
                break;
            NCTWavPlayer1->InputDeviceIndex = 0;
        }
    }
    PickMicrophoneLine();
    // a punch-in of an earlier showing is still armed: the button offers the punch-out
    if (Run.PunchArmed == 1) {
        cmdPunchInOut->setText(QStringLiteral("Punch Out"));
        lblStart->setText(QString::number(Run.PunchIn));
    }
    NCTWavPlayer1->setRecordGain(Gain->value() * 655.35);
    ResetEditorStatus();
    NCTWavPlayer1->setPlaybackVolume(Volume->value() * 655.35);
    // Open reports the master control before it returns, so the ids are there for GetVolume
    Mixer->Open();
    if (Mixer->isOpen()) {
        const QSignalBlocker quiet(Volume);
        Volume->setValue(Mixer->GetVolume(MasterVolumeIds[0], MasterVolumeIds[1], 0));
        VUVolume->setValue(Volume->value());
    }
}

void frmDialog2::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    for (slider::Slider* s : {Volume, Gain, SlAmpInc, SlAmpDec, SlNormalize, SlEchoDelay, SlEchoAmp, SlStretch})
        s->setVisible(true);
}

void frmDialog2::closeEvent(QCloseEvent* event)
{
    if (!m_tornDown && !SaveChangesFirst()) {
        event->ignore();
        return;
    }
    tearDown();
    event->accept();
}

void frmDialog2::done(int result)
{
    // Escape ends the dialog without a close event: it asks and tears down the same way
    if (!m_tornDown && !SaveChangesFirst())
        return;
    tearDown();
    QDialog::done(result);
}

void frmDialog2::tearDown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    SaveConfig();
    ActiveSoundRecorder1->ConvertStop();
    unsetCursor();
    if (ResetConverterPointer)
        ResetConverterPointer();
    NCTWavPlayer1->Close();
}

// ---- Status ----

void frmDialog2::UpdateStatusBar()
{
    StatusPanels[0]->setText(NCTWavPlayer1->FormatText());
    StatusPanels[1]->setText(QStringLiteral("nSamples: %1").arg(NCTWavPlayer1->SampleCount()));
    StatusPanels[4]->setText(QStringLiteral("Time:") +
                             RoundedTime(NCTWavPlayer1->SamplesToSeconds(NCTWavPlayer1->SampleCount())));
    ShowSelection();
    // without a file the window has its own name, never a file it no longer holds
    setWindowTitle(app::CurrentOutputFile.isEmpty() ? QStringLiteral("Audio Editor")
                                                    : QStringLiteral("Audio Edit - File: ") + app::CurrentOutputFile);
    setBusyCaption(QString());
    ProgressBar1->setValue(0);
    VUGain->setValue(Gain->value());
    unsetCursor();
}

void frmDialog2::ShowSelection()
{
    StatusPanels[2]->setText(QStringLiteral("StartPos: %1").arg(NCTWavPlayer1->SelectionStart()));
    StatusPanels[3]->setText(QStringLiteral("EndPos: %1").arg(NCTWavPlayer1->SelectionEnd()));
    // a click without a drag places the cursor: the box shows where
    const long long at = NCTWavPlayer1->SelectionActive() ? NCTWavPlayer1->SelectionStart()
                                                          : NCTWavPlayer1->CursorPosition();
    lblPosn->setText(RoundedTime(NCTWavPlayer1->SamplesToSeconds(at)));
}

void frmDialog2::setBusyCaption(const QString& caption)
{
    QPalette colours = lblProgress->palette();
    colours.setColor(QPalette::Window, caption.isEmpty() ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xFF, 0xFF, 0xC0));
    lblProgress->setPalette(colours);
    lblProgress->setText(caption.isEmpty() ? QStringLiteral("Progress") : caption);
}

void frmDialog2::ResetEditorStatus()
{
    Check6->setChecked(NCTWavPlayer1->AutoGainControl);
    Run.Paused = false;
    ClearInfo();
    for (QLabel* panel : StatusPanels)
        panel->clear();
}

void frmDialog2::ClearInfo()
{
    NCTWavPlayer1->InfoStrings = QStringList(15, QString());
    ClearID();
}

void frmDialog2::PickMicrophoneLine()
{
    const int count = NCTWavPlayer1->InputLineCount();
    if (count < 0)
        return;
    int remembered = NCTWavPlayer1->InputLineIndex;
    for (int i = 0; i <= count; ++i) {
        if (NCTWavPlayer1->InputLineName(i).toLower().contains(QLatin1String("mic")))
            remembered = i;
    }
    NCTWavPlayer1->InputLineIndex = remembered;
}

void frmDialog2::OnProgress(int percent)
{
    if (percent > 100 || percent < 0)
        return;
    ProgressBar1->setValue(percent);
    // the yield lets the window paint during a command; commands that arrive meanwhile are refused by
    // runCommand
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
}

void frmDialog2::OnLoadTick()
{
    Run.LoadFrame = (Run.LoadFrame + 1) % 8;
    imgLoadAni->setText(QString(QChar(0x25CF)));
    imgLoadAni->setStyleSheet(QStringLiteral("color: hsv(%1, 200, 200); font-size: 16pt;").arg(Run.LoadFrame * 45));
    Run.LoadSeconds += 0.125f;
    lblTime->setText(CutTime(Run.LoadSeconds));
}

void frmDialog2::OnPlayTimeTick()
{
    lblPosn->setText(CutTime(NCTWavPlayer1->SamplesToSeconds(NCTWavPlayer1->CursorPosition())));
}

bool frmDialog2::eventFilter(QObject* watched, QEvent* event)
{
    // a double-click on the selection-end panel types a new end
    if (watched == StatusPanels[3] && event->type() == QEvent::MouseButtonDblClick) {
        NCTWavPlayer1->setSelectionEnd(static_cast<long long>(
            app::Val(inputBox(QStringLiteral("Enter End Pos"), QStringLiteral("End Pos"), QString()))));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Boxes ----

QString frmDialog2::inputBox(const QString& prompt, const QString& title, const QString& def)
{
    QString answer;
    if (AskText)
        return AskText(prompt, title, def, answer) ? answer : QString();
    bool ok = false;
    answer = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, def, &ok);
    return ok ? answer : QString();
}

bool frmDialog2::SaveChangesFirst()
{
    if (!NCTWavPlayer1->Modified())
        return true;
    const QString title = QStringLiteral("Audio Editor");
    const QString text = QStringLiteral("Save changes?");
    int answer = QMessageBox::Cancel;
    if (AskYesNoCancel) {
        answer = AskYesNoCancel(title, text);
    } else {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        this);
        answer = box.exec();
    }
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    SaveWaveAs();
    return !NCTWavPlayer1->Modified();
}

void frmDialog2::message(const QString& title, const QString& text)
{
    if (Tell) {
        Tell(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this);
    box.exec();
}

void ShowEditor(QWidget* owner, recorder::ActiveSoundRecorder* playerRecorder)
{
    // the window object's state lives for the run; each showing builds and loads the window anew
    static frmDialog2::WindowState state;
    if (owner)
        owner->setCursor(Qt::WaitCursor);
    frmDialog2 window(owner, playerRecorder, &state);
    if (owner)
        owner->unsetCursor();
    window.exec();
}

} // namespace editor
