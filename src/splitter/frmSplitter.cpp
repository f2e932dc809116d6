/*
 * Runs the splitter window around one sound recorder: start-up, loading, redrawing the waveform
 * and closing. Work moves on by signals and timers. The end of a load or edit starts TimerReload,
 * whose tick picks the analysis detail and starts the analysis; the end of the analysis starts
 * TimerDisplayWaveform, which shows the result. These stages share the busy cursor, status line,
 * sliding picture and percent bar, so each one takes over or clears what the stage before it left.
 */
#include "splitter/frmSplitter.h"

#include "app/LoadedWindows.h"
#include "app/Twips.h"
#include "app/Wait.h"
#include "commondialog/CommonDialog.h"
#include "recorder/ActiveSoundRecorder.h"
#include "splitter/SplitterHooks.h"
#include "splitter/SplitterRules.h"
#include "tagattr/ID3VX.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>

namespace splitter {

// These values are static, so they belong to no single window and outlive each one. The delay must
// be set before a window is constructed, because the constructor uses it.
int frmSplitter::StartupDelayMs = 2000;
int frmSplitter::PlayStartPos = 0;
int frmSplitter::SelStartMs = 0;
int frmSplitter::SelEndMs = 0;
QString frmSplitter::SoundBaseName;

namespace {
const QString ZeroTime = QStringLiteral("00:00:00.000");
} // namespace

frmSplitter::frmSplitter(QWidget* owner) : QDialog(owner)
{
    // The order matters: the widgets and the recorder must exist before signals are connected to
    // them and before Init is called.
    buildWindow();
    ActiveSoundRecorder1 = new recorder::ActiveSoundRecorder(this);
    connectRecorder();
    connectCommands();

    cTags = new tagattr::ID3VX(this);
    m_nCurrDeviceIndex = 0;
    m_nCurrChannelIndex = -1;
    ActiveSoundRecorder1->Init(this, m_nCurrDeviceIndex, m_nCurrChannelIndex);
    // The recorder settles during the wait; the menu enabler already ticks. The window shows only after
    // the whole start-up.
    FormatsDelayDone = 0;
    connect(tmrFormatsDelay, &QTimer::timeout, this, [this] {
        tmrFormatsDelay->stop();
        FormatsDelayDone = 1;
    });
    // The wait below ends when this timer's handler sets FormatsDelayDone to 1.
    tmrFormatsDelay->start(StartupDelayMs);
    TimerMenuEnabler->start();
    if (!app::WaitUntil([this] { return FormatsDelayDone == 1; }, -1)) {
        // another wait is running and waits are not nested: go on at once
        tmrFormatsDelay->stop();
        FormatsDelayDone = 1;
    }
    finishStartup();
}

frmSplitter::~frmSplitter()
{
    // The analysis worker reads the sound that the waveform view (a child of this window) holds; a load
    // still under way would put its sound there.
    ActiveSoundRecorder1->Editor.Close();
}

void frmSplitter::finishStartup()
{
    ActiveSoundRecorder1->EncodeFormat = 1;
    // The volume found at start-up is remembered, because unloadWindow puts it back when the
    // window closes.
    StartVolume = ActiveSoundRecorder1->GetPlaybackVolume(0);
    // Each volume step moves the knob by 15 twips, so a volume of 80 puts it at 1200.
    app::SetLeftTwips(btnVolume, StartVolume * 15);
    ActiveSoundRecorder1->SetPlaybackVolume(0, StartVolume);
    InitGenre();

    recorder::RecorderSpectrum& spectrum = ActiveSoundRecorder1->Spectrum;
    spectrum.Create(PicSpec);
    spectrum.DisplayFlag = 0;
    spectrum.DisplayMode = 2;
    spectrum.DisplayScale = 1;
    spectrum.Show(1);
    PicSpec->setStyleSheet(QStringLiteral("background: rgb(66, 87, 102);"));

    // The geometry is relative to Picture1's parent, so the waveform view is created in that same
    // parent to cover the same place.
    const QRect place = Picture1->geometry();
    ActiveSoundRecorder1->Waveform.Create(Picture1->parentWidget(), place.left(), place.top(), place.width(),
                                          place.height());
    recorder::WaveformDisplaySettings settings;
    // The current options are read first, so that the fields not set below keep their values.
    ActiveSoundRecorder1->Waveform.GetDisplayOptions(settings);
    settings.BackColor = 0x005B00;      // RGB(0, 91, 0)
    settings.WaveColor = 0xE2E2E2;      // RGB(226, 226, 226)
    settings.GridColor = 0;
    settings.SelectionColor = 0;
    settings.ScaleColor = 0xD1D1D1;     // RGB(209, 209, 209)
    ActiveSoundRecorder1->Waveform.SetDisplayOptions(settings);

    // The hook is optional. It gets this window's owner, the same widget whose loaded windows are
    // unloaded on closing.
    if (LoadConverterWindow)
        LoadConverterWindow(parentWidget());
}

void frmSplitter::connectRecorder()
{
    recorder::ActiveSoundRecorder* r = ActiveSoundRecorder1;
    connect(r, &recorder::ActiveSoundRecorder::LoadStarted, this, &frmSplitter::OnLoadStarted);
    connect(r, &recorder::ActiveSoundRecorder::LoadProgress, this, &frmSplitter::OnLoadProgress);
    connect(r, &recorder::ActiveSoundRecorder::ConvertDone, this, &frmSplitter::OnConvertDone);
    connect(r, &recorder::ActiveSoundRecorder::EditStarted, this, &frmSplitter::OnEditStarted);
    connect(r, &recorder::ActiveSoundRecorder::EditDone, this, &frmSplitter::OnEditDone);
    connect(r, &recorder::ActiveSoundRecorder::RecordingStopped, this, &frmSplitter::OnRecordingStopped);
    connect(r, &recorder::ActiveSoundRecorder::WaveformAnalysisStarted, this, &frmSplitter::OnAnalysisStarted);
    connect(r, &recorder::ActiveSoundRecorder::WaveformAnalysisProgress, this, &frmSplitter::OnAnalysisProgress);
    connect(r, &recorder::ActiveSoundRecorder::WaveformAnalysisDone, this, &frmSplitter::OnAnalysisDone);
    connect(r, &recorder::ActiveSoundRecorder::RangeChanged, this, &frmSplitter::OnRangeChanged);
    connect(r, &recorder::ActiveSoundRecorder::DurationChanged, this, &frmSplitter::OnDurationChanged);
    connect(r, &recorder::ActiveSoundRecorder::PlaybackStarted, this, &frmSplitter::OnPlaybackStarted);
    connect(r, &recorder::ActiveSoundRecorder::PlaybackPaused, this, &frmSplitter::OnPlaybackPaused);
    connect(r, &recorder::ActiveSoundRecorder::PlaybackStopped, this, &frmSplitter::OnPlaybackStopped);
    // Playback that is stopped and playback that reaches its end share one handler.
    connect(r, &recorder::ActiveSoundRecorder::PlaybackDone, this, &frmSplitter::OnPlaybackStopped);
    connect(r, &recorder::ActiveSoundRecorder::SelectionChanged, this, &frmSplitter::OnSelectionChanged);
    connect(r, &recorder::ActiveSoundRecorder::ExportDone, this, &frmSplitter::OnExportDone);
}

// ---- Shared helpers ----

int frmSplitter::ToMillisec(const QString& text)
{
    // The namespace must be named, or the call would find this method again and never return.
    return splitter::ToMillisec(text);
}

void frmSplitter::resetTimeLabels()
{
    for (QLabel* label : {LabelSelectionBegin, LabelSelectionEnd, LabelSelectionDuration, LabelTotalDuration})
        label->setText(ZeroTime);
}

void frmSplitter::startProgress()
{
    // Neither this nor stopProgress touches ProgressPosition, so the picture goes on from where it
    // last stood.
    tmrLoading->start();
    imgProg->show();
}

void frmSplitter::stopProgress()
{
    tmrLoading->stop();
    imgProg->hide();
}

void frmSplitter::setBusy(bool busy)
{
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void frmSplitter::setStatus(const QString& text)
{
    lblStatus->setText(text);
    // Painted at once, so the text shows even if the caller keeps the event loop waiting.
    lblStatus->repaint();
}

QMessageBox::StandardButton frmSplitter::message(const QString& text, QMessageBox::StandardButtons buttons,
                                                 const QString& title, QMessageBox::Icon icon)
{
    const QString caption = title.isEmpty() ? QApplication::applicationDisplayName() : title;
    // When set, MessageAnswer supplies the reply and no box opens; runDialog does the same for
    // dialogs with DialogAnswer.
    if (MessageAnswer)
        return MessageAnswer(text, caption, buttons, icon);
    QMessageBox box(icon, caption, text, buttons, this);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

int frmSplitter::runDialog(QDialog& dialog)
{
    return DialogAnswer ? DialogAnswer(dialog) : dialog.exec();
}

// ---- File and Zoom ----

void frmSplitter::mnuFileLoad_Click()
{
    // The question comes only when there is a sound to lose. Any answer but Yes returns before
    // anything has changed.
    if (ActiveSoundRecorder1->Editor.Duration() > 0 &&
        message(QStringLiteral("A recording session is actually in memory: do you want to create a new one?"),
                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Marks an ordinary load, so that OnLoadStarted doesn't show the joining status.
    JoiningFile = 0;
    // The old sound is closed before a file is chosen, so cancelling the file dialog leaves the
    // window without a sound.
    closeSound();
    resetTimeLabels();
    dlgCommonDialog->DialogTitle = QStringLiteral("Preload a sound file");
    dlgCommonDialog->Filter = SoundFileFilter();
    // Cleared first, because an empty name afterwards is how a cancelled dialog is recognised.
    dlgCommonDialog->FileName.clear();
    dlgCommonDialog->ShowOpen();
    const QString path = dlgCommonDialog->FileName;
    if (path.isEmpty())
        return;
    SoundBaseName = splitter::SoundBaseName(path);
    setStatus(QStringLiteral("Loading file..."));
    setBusy(true);
    startProgress();
    convertIntoEditor(path);
}

void frmSplitter::convertIntoEditor(const QString& path)
{
    // Kept for OnConvertDone, which needs the path for its message if the conversion fails later.
    m_loadingPath = path;
    ActiveSoundRecorder1->SetLoadMode(1);
    // The recorder decodes the file straight into its editor: no scratch file is written.
    m_loading = ActiveSoundRecorder1->ConvertFile(44100, 2, 16, QString(), path) == 0;
    // The conversion did not start, so the busy display the caller switched on is taken down here.
    if (!m_loading) {
        endLoadIndication();
        message(QStringLiteral("Cannot load file ") + path);
    }
}

void frmSplitter::endLoadIndication()
{
    setStatus(QString());
    setBusy(false);
    stopProgress();
    ProgressBar1->hide();
}

void frmSplitter::closeSound()
{
    // Closing the editor ends a load under way, which reports nothing more: its busy state ends here.
    ActiveSoundRecorder1->Editor.Close();
    // Only a load under way owns the busy display, so closing an idle sound leaves the status line
    // alone.
    if (m_loading) {
        m_loading = false;
        endLoadIndication();
    }
}

void frmSplitter::mnuFileNew_Click()
{
    closeSound();
    resetTimeLabels();
}

void frmSplitter::mnuFileExit_Click()
{
    close();
}

void frmSplitter::mnuZoomIn_Click()
{
    ActiveSoundRecorder1->Waveform.ZoomIn();
}

void frmSplitter::mnuZoomOut_Click()
{
    ActiveSoundRecorder1->Waveform.ZoomOut();
}

void frmSplitter::mnuZoomToFullWaveform_Click()
{
    ActiveSoundRecorder1->Waveform.ZoomFull();
}

// ---- The reload cycle ----

void frmSplitter::OnLoadStarted()
{
    // An ordinary load has already set its status in mnuFileLoad_Click; a join sets it here.
    if (JoiningFile == -1) {
        setStatus(QStringLiteral("Joining file..."));
        setBusy(true);
        startProgress();
    }
    resetTimeLabels();
}

void frmSplitter::OnLoadProgress(int percent)
{
    // The load's own share of the bar: the status line keeps saying what is loaded.
    if (!ProgressBar1->isHidden() && ProgressBar1->value() == percent)
        return;
    // The first percentage replaces the sliding picture with the bar. The test above also looks at
    // whether the bar is hidden, since a value left from an earlier run may equal the new one.
    stopProgress();
    ProgressBar1->setValue(percent);
    ProgressBar1->show();
}

void frmSplitter::OnConvertDone(int result)
{
    m_loading = false;
    if (result == 0) {
        // The busy state is left on after a good load; the analysis that follows clears it.
        TimerReload->start();
    } else {
        // A conversion that failed leaves nothing running: say which file, and clear the busy state.
        endLoadIndication();
        message(QStringLiteral("Cannot load file ") + m_loadingPath);
    }
    LabelTotalDuration->setText(ActiveSoundRecorder1->Editor.DurationText(1, 1));
}

void frmSplitter::OnEditStarted()
{
    setStatus(QStringLiteral("Editing..."));
    setBusy(true);
    startProgress();
}

void frmSplitter::OnEditDone(int, int result)
{
    setBusy(false);
    stopProgress();
    // Only a result of 1 starts the reload; with any other the shown waveform and total time stay.
    if (result != 1)
        return;
    TimerReload->start();
    LabelTotalDuration->setText(ActiveSoundRecorder1->FormatTime(ActiveSoundRecorder1->Editor.Duration(), 1, 1));
    LabelTotalDuration->repaint();
}

void frmSplitter::OnRecordingStopped(int reason)
{
    // Reason 1 needs no action. Any other is reported with the recorder's last error, and whatever
    // sound the editor holds is then reloaded.
    if (reason == 1)
        return;
    message(QStringLiteral("Recording failed with LastError ") + QString::number(ActiveSoundRecorder1->LastError()));
    TimerReload->start();
}

void frmSplitter::TimerReload_Timer()
{
    // Stopped at once, so that each start gives a single reload.
    TimerReload->stop();
    const int d = ActiveSoundRecorder1->Editor.Duration();
    if (d == 0) {
        ActiveSoundRecorder1->Editor.Close();
        resetTimeLabels();
        return;
    }
    // The design yields to the event loop here; the rest runs as the loop's next turn.
    QTimer::singleShot(0, this, [this] {
        // The length is read again because the sound may have been closed or changed before this
        // turn of the loop.
        const int length = ActiveSoundRecorder1->Editor.Duration();
        if (length == 0)
            return;
        recorder::WaveformDisplaySettings settings;
        ActiveSoundRecorder1->Waveform.GetDisplayOptions(settings);
        // The detail goes in before Analyze is called; a sound of 60000 ms gets 103.
        settings.LengthCode = LengthCode(length);
        ActiveSoundRecorder1->Waveform.SetDisplayOptions(settings);
        ActiveSoundRecorder1->Waveform.Analyze();
    });
}

void frmSplitter::OnAnalysisStarted()
{
    setStatus(QStringLiteral("Status: Analyzing waveform..."));
    setBusy(true);
    // Set back to 0 before showing, so the bar doesn't open on the last run's value;
    // OnAnalysisProgress also compares against it.
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    ProgressBar1->repaint();
}

void frmSplitter::OnAnalysisProgress(int percent)
{
    // Repeated percentages are dropped to save needless repaints.
    if (ProgressBar1->value() == percent)
        return;
    setStatus(QStringLiteral("Analyzing waveform... ") + QString::number(percent) + QStringLiteral("%"));
    stopProgress();
    ProgressBar1->setValue(percent);
    ProgressBar1->repaint();
}

void frmSplitter::OnAnalysisDone()
{
    // The waveform is shown from the timer's tick, not from inside the recorder's signal. The
    // status text stays until then.
    TimerDisplayWaveform->start();
    ProgressBar1->hide();
    setBusy(false);
}

void frmSplitter::TimerDisplayWaveform_Timer()
{
    TimerDisplayWaveform->stop();
    setStatus(QString());
    setBusy(false);
    ActiveSoundRecorder1->Waveform.ShowRange(0, -1);
}

void frmSplitter::OnRangeChanged(int startMs, int)
{
    // Follows the start of the range reported by the recorder; the other argument is not used.
    PlayStartPos = startMs;
}

void frmSplitter::OnDurationChanged(int ms)
{
    LabelTotalDuration->setText(ActiveSoundRecorder1->FormatTime(ms, 1, 1));
    LabelTotalDuration->repaint();
}

void frmSplitter::tmrLoading_Timer()
{
    // Only the left edge moves. ProgressStep also advances ProgressPosition for the next tick.
    imgProg->move(ProgressStep(ProgressPosition), imgProg->y());
}

void frmSplitter::TimerMenuEnabler_Timer()
{
    recorder::ActiveSoundRecorder* r = ActiveSoundRecorder1;
    // The menus are worked out afresh on every tick from the recorder's state, so the code that
    // changes the sound, clipboard or selection need not update them.
    const bool hasSound = r->Editor.Duration() > 0;
    if (r->ClipboardHasSound()) {
        mnuEditPaste->setEnabled(true);
        // With a sound loaded, plain paste becomes the append mode and the insert and mix items
        // appear; without one, a single Paste is enough.
        mnuEditPaste->setText(hasSound ? QStringLiteral("Paste in '&Append mode'") : QStringLiteral("&Paste"));
        mnuEditPasteInsert->setVisible(hasSound);
        mnuEditPasteMix->setVisible(hasSound);
    } else {
        mnuEditPaste->setEnabled(false);
        mnuEditPasteInsert->setVisible(false);
        mnuEditPasteMix->setVisible(false);
        mnuEditPaste->setText(QStringLiteral("Paste"));
    }
    int flag = 0;
    int start = 0;
    int end = 0;
    r->Waveform.GetSelection(flag, start, end);
    // These commands work on a selection, so they follow its flag and not the mere presence of a
    // sound.
    for (QAction* item : {mnuEditCut, mnuEditCopy, mnuEditDeleteSel, mnuEditReduceToSel, mnuEditRemoveSel})
        item->setEnabled(flag == 1);
    for (QAction* item : {mnuEditSelectAll, mnuToolsInsertSilence, mnuFileExport, mnuSaveFile})
        item->setEnabled(hasSound);
    mnuZoom->setEnabled(hasSound);
    for (QAction* item : mnuZoom->actions())
        item->setEnabled(hasSound);
}

// ---- Closing ----

void frmSplitter::unloadWindow()
{
    // Every way out (Exit, the close button, Esc) ends here, once.
    if (m_closed)
        return;
    // Set before the work below, so that a call arriving during it returns at once. The close
    // button needs this too: closeEvent runs this method, and the base class then goes on to
    // done().
    m_closed = true;
    stopExportRun();
    ActiveSoundRecorder1->ConvertStop();
    // Undoes any volume change made while the window was open.
    ActiveSoundRecorder1->SetPlaybackVolume(0, StartVolume);
    ActiveSoundRecorder1->Editor.Stop();
    app::UnloadLoadedWindows(parentWidget());
}

void frmSplitter::done(int result)
{
    // Accepting and rejecting both end in done(), so Esc is covered here while close() comes
    // through closeEvent.
    unloadWindow();
    QDialog::done(result);
}

void frmSplitter::closeEvent(QCloseEvent* event)
{
    unloadWindow();
    QDialog::closeEvent(event);
}

void ShowSplitter(QWidget* owner)
{
    if (owner)
        owner->setCursor(Qt::WaitCursor);
    {
        // The constructor runs the whole start-up, including its wait, so the owner's wait cursor
        // is set before it. The inner block destroys the window before that cursor is removed.
        frmSplitter window(owner);
        window.exec();
    }
    if (owner)
        owner->unsetCursor();
}

} // namespace splitter
