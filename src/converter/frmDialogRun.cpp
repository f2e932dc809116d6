// The converter window's run: start checks, the decode of inputs the server cannot read, one entry's
// conversion, its wait, the advance, Stop, the stall timers and the end of a run. Every step returns to
// the event loop; the server's and the recorder's signals and the timers post the next one.
#include "converter/CompletionSound.h"
#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/RunEntries.h"
#include "converter/ServerRoutines.h"
#include "converter/TagCarryOver.h"
#include "converter/TrackFilter.h"
#include "converter/frmDialog.h"
#include "converter/frmNormalise.h"

#include "app/AppFolder.h"
#include "app/RuntimeText.h"
#include "app/SharedState.h"
#include "app/Twips.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "filepick/CheckWMA.h"
#include "filepick/PickerHooks.h"
#include "filepick/SkinButton.h"
#include "player/dialogs/frmMessage.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"
#include "recorder/ActiveSoundRecorder.h"
#include "tagattr/AsfAttributes.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTime>
#include <QTimer>

#include <optional>
#include <utility>

namespace converter {

using filepick::MessageIcon;
using player::OutputFolder;

namespace {

QString TempWav()
{
    return app::ProgramFile(QStringLiteral("Temp.wav"));
}

void Tell(QWidget* parent, const QString& text, const QString& title, MessageIcon icon)
{
    if (filepick::ShowPickerMessage)
        filepick::ShowPickerMessage(parent, text, title, icon);
}

} // namespace

// ---- Start ----

void frmDialog::btnStartConversion_Click()
{
    if (Formats.Chosen() == OutputFormat::APE) {
        Tell(this, QStringLiteral("APE Monkey Audio format for CD conversion only"), QStringLiteral("APE Format Selected"),
             MessageIcon::Information);
        return;
    }
    const int row = lstQueue->currentRow();
    if (row > 0) {
        player::Message(QStringLiteral("Convert"), QStringLiteral("Begin converting from file no ") + QString::number(row + 1),
                        1, this);
        if (player::MessageAnswer == 1)
            return;
    }
    ConversionFailed = 0;
    // The run goes on from the event loop: the end of the run puts the pointer back.
    setCursor(Qt::BusyCursor);
    btnStartConversion->setEnabled(false);
    cmdConvert_Click();
    if (m_state == RunState::Idle && !RunWorking())
        unsetCursor();
}

void frmDialog::cmdConvert_Click()
{
    PanelHide->show();
    BeginConversion();
}

void frmDialog::BeginConversion()
{
    if (OutputFolder.isEmpty()) {
        Tell(this, QStringLiteral("Select a folder for the file"), QStringLiteral("Convert"), MessageIcon::Information);
        PanelHide->hide();
        btnStartConversion->setEnabled(true);
        return;
    }
    const auto refuse = [this](const QString& text, const QString& title) {
        Tell(this, text, title, MessageIcon::Exclamation);
        bntQuit->setEnabled(true);
        bntQuit->show();
        btnStartConversion->setEnabled(lstQueue->count() > 0);
        PanelHide->hide();
    };
    bntQuit->setEnabled(false);
    bntQuit->hide();
    if (lstQueue->count() == 0) {
        refuse(QStringLiteral("Conversion Queue Empty"), QStringLiteral("Convert"));
        lblCurrentFileName->clear();
        return;
    }
    lblFileNo->setText(QStringLiteral("1"));
    // A start request during a run (a decode included) is the stop request.
    if (m_state != RunState::Idle) {
        AbortConversion = 1;
        if (DecodeWaiting == 1)
            DecodeAbortRequested = 1;
        // Every encode running ahead ends now, not when the current entry lets go.
        if (m_ahead)
            m_ahead->clear();
        postRunStep();
        return;
    }
    if (CheckOK() == 0) {
        refuse(QStringLiteral("Output format not selected"), QStringLiteral("Output Format"));
        return;
    }

    // What an earlier run may have left behind goes now, so that a failed run cannot spoil this one.
    ConversionFailed = 0;
    AbortConversion = 0;
    RestartItem = 0;
    DecodeWaiting = 0;
    DecodeAbortRequested = 0;
    DecodedItemName.clear();
    TempWavFile.clear();
    MirrorSourceFile.clear();
    m_stopLines.clear();
    lblaac->hide();
    ProgressConvert->show();

    // The player's song counter shows the run's progress; it gets its own text and colours back at the end.
    if (QLabel* songs = m_player ? m_player->Thetxt.value(2) : nullptr) {
        m_counterText = songs->text();
        m_counterPalette = songs->palette();
    }
    LstPosn = std::max(0, lstQueue->currentRow());
    lstQueue->setCurrentRow(LstPosn);
    m_report.Begin(lstQueue->count() - LstPosn);
    if (ConvertingCD == 1)
        m_report.Disc(app::RipFailures);
    m_outputs.Clear();
    // No output of the run takes the place of a file the run converts, before that file's turn or after.
    for (int row = LstPosn; row < lstFullFileName->count(); ++row)
        m_outputs.AddSource(RowText(lstFullFileName, row));
    m_entryFailed = false;
    lblCurrentFileName->setText(RowText(lstQueue, LstPosn));
    QFile::remove(app::ProgramFile(QStringLiteral("AAC.jpg")));
    UpdateID();
    btnAbort->show();
    FileName = RowText(lstFullFileName, LstPosn);
    QueueItemFile = ConvertingCD == 1 ? QString() : FileName;
    beginAhead();
    planAhead();
    const QString extension = ExtensionOf(FileName);
    if (InDecodeList(extension) && !ReadsItself(Formats.Chosen()))
        startDecode();
    else
        DoConversion();
}

OutputClaim frmDialog::claimOf(int row)
{
    return {&m_outputs, row, RowText(lstFullFileName, row)};
}

// ---- Decode first ----

void frmDialog::startDecode()
{
    const QString extension = ExtensionOf(FileName);
    lblaac->setText(QStringLiteral("Preparing ") + extension + QStringLiteral(" ....."));
    lblaac->show();
    showBusy(true);
    flgConvert = -1;
    TempWavFile = TempWav();
    DecodedItemName = WithoutExtension(RowText(lstQueue, LstPosn));
    MirrorSourceFile = FileName;
    recorder::ActiveSoundRecorder* recorder = runRecorder();
    if (!recorder) {
        failEntry(audioconvert::NCTAudioConvert3::ErrEncoder);
        return;
    }
    recorder->EncodeFormat = 1;
    m_state = RunState::Decoding;
    DecodeWaiting = 1;
    RestartItem = 0;
    // Cleared before the start, so that a completion however quick is never lost.
    app::RecorderDone = 0;
    ErrorCode = recorder->ConvertFile(44100, 2, 16, TempWavFile, FileName);
    if (ErrorCode != 0)
        failEntry(ErrorCode);
}

recorder::ActiveSoundRecorder* frmDialog::runRecorder()
{
    recorder::ActiveSoundRecorder* recorder = m_player ? m_player->ActiveSoundRecorder1 : nullptr;
    if (recorder && !m_recorderConnected) {
        // The recorder raises its end event from the event loop, never inside the call that started the
        // job; the player's handler, connected first, has set RecorderDone by the time this one runs.
        connect(recorder, &recorder::ActiveSoundRecorder::ConvertDone, this, &frmDialog::recorderDone);
        m_recorderConnected = true;
    }
    return recorder;
}

void frmDialog::recorderDone(int code)
{
    if (m_state == RunState::Decoding)
        decodeDone(code);
    else if (m_state == RunState::Encoding) {
        // A failed job reports its code with its end: the entry fails rather than counting as done.
        if (code != 0)
            ErrorCode = code;
        postRunStep();
    }
}

void frmDialog::decodeDone(int code)
{
    if (RestartItem == 1) {
        // A stalled decode is done again for the same entry, never handed on as another entry's file.
        RestartItem = 0;
        startDecode();
        return;
    }
    DecodeWaiting = 0;
    lblaac->hide();
    showBusy(false);
    setBars(100, 100);
    if (DecodeAbortRequested == 1) {
        DecodeAbortRequested = 0;
        AbortConversion = 1;
    }
    // A decode that reports success but wrote nothing fails the entry as well.
    if (code == 0 && QFileInfo(TempWavFile).size() == 0)
        code = audioconvert::NCTAudioConvert3::ErrSourceUnreadable;
    if (code != 0 && AbortConversion != 1) {
        failEntry(code);
        return;
    }
    m_state = RunState::Idle;
    DoConversion();
}

// ---- One entry ----

void frmDialog::DoConversion()
{
    FileName = TempWavFile.isEmpty() ? RowText(lstFullFileName, LstPosn) : TempWavFile;
    if (!FileName.isEmpty())
        QueueItemFile = FileName;
    if (ConvertingCD == 1) {
        // The setting keeps that end afterwards.
        ConvertEndPos = EntryEndPos();
        QueueItemFile.clear();
    }
    if (AudioConvert1) {
        AudioConvert1->StartPercent = ConvertStartPos;
        AudioConvert1->EndPercent = ConvertEndPos;
    }
    if (FileName.isEmpty() || LstPosn >= lstQueue->count() || AbortConversion == 1) {
        endRun();
        return;
    }
    const QString display = RowText(lstQueue, LstPosn);
    bool numbered = false;
    const int track = (TempWavFile.isEmpty() ? display : TempWavFile).left(2).toInt(&numbered);
    if (numbered && AudioConvert1) {
        AudioConvert1->OutputTags.Track = track;
        CurrentTrackNumber = track;
    }
    // Each ripped track its own title; a file run keeps what its source gives.
    if (ConvertingCD == 1 && AudioConvert1)
        if (const std::optional<QString> title = RippedTrackTitle(LstPosn, numbered ? track : 0))
            AudioConvert1->OutputTags.Title = *title;
    const QFileInfo file(FileName);
    if (!file.exists() || !file.fileName().contains(QLatin1Char('.'))) {
        // A run that goes on after errors reports the entry and takes the next.
        if (ContinueOnError == 1) {
            failEntry(file.exists() ? audioconvert::NCTAudioConvert3::ErrSourceUnreadable
                                    : audioconvert::NCTAudioConvert3::ErrSourceMissing);
            return;
        }
        // The run ends here: nothing further is converted or converted back.
        Tell(this, QStringLiteral("Invalid input file name: ") + FileName, QString(), MessageIcon::Exclamation);
        restoreIdle();
        unwindRoutines();
        return;
    }
    FileString = ConvertingCD == 1 ? display : WithoutExtension(display);
    if (!TempWavFile.isEmpty())
        lblCurrentFileName->setText(display);
    if (ConvertingCD != 1) {
        QFile::remove(app::ProgramFile(QStringLiteral("AAC.jpg")));
        UpdateID();
    }
    // A ripped track is filtered in place before it is converted, when any filter is on.
    if (ConvertingCD == 1 && AnyFilterChosen()) {
        showRunProgress(100);
        ProgressTotal->repaint();
        FilterTargetFile = FileName;
        // The player and an open CD window are redrawn without the CD window loading again.
        app::QuietRipCDLoad = 1;
        if (m_player)
            m_player->RefreshForm();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("frmRipCD"))
                window->repaint();
        app::QuietRipCDLoad = 0;
        frmNormalise(*NCTWavPlayer1, this).exec();
    }
    ErrorCode = 0;
    cmdConvert->setText(QStringLiteral("Cancel"));
    flgConvert = -1;
    lblFileNo->setText(QString::number(LstPosn + 1));
    // Work planned for entries the run has passed (a plan that did not come true) ends here.
    if (m_ahead)
        m_ahead->dropUpTo(LstPosn - 1);
    dispatch();
}

bool frmDialog::dispatch()
{
    const OutputFormat format = Formats.Chosen();
    if (ReadsItself(format)) {
        startEncode(format);
        return true;
    }
    const ServerRoutine* routine = RoutineOf(format);
    if (!routine || !AudioConvert1) {
        failEntry(audioconvert::NCTAudioConvert3::ErrEncoder);
        return false;
    }
    ConvertPercent = 0;
    m_started = false;
    RestartItem = 0;
    StallTick = 0;
    TmrEndConvert->start();
    m_state = RunState::Converting;
    ShowEvent(QStringLiteral("Start ConvertTo") + QLatin1String(routine->tag));
    m_stopLines.push_back(routine->tag);
    startRoutine(routine->format);
    return true;
}

// ---- The wait: one pass per event ----

void frmDialog::postRunStep()
{
    if (m_stepPosted)
        return;
    m_stepPosted = true;
    QMetaObject::invokeMethod(this, &frmDialog::runStep, Qt::QueuedConnection);
}

void frmDialog::runStep()
{
    m_stepPosted = false;
    if (m_state == RunState::Encoding) {
        encodeStep();
        return;
    }
    if (m_state != RunState::Converting)
        return;
    if (ErrorCode != 0) {
        failEntry(ErrorCode);
        return;
    }
    if (ConvertPercent > 0)
        m_started = true;
    if ((m_started && ConvertPercent == 0) || ConvertPercent == 100 || AbortConversion == 1) {
        if (AbortConversion != 1)
            m_report.Converted();
        finishItem();
        return;
    }
    if (RestartItem == 1) {
        RestartItem = 0;
        m_skipSourceTags = true;
        --LstPosn; // the advance brings it back to the same row
        finishItem();
        return;
    }
    if (flgConvert == 0) {
        m_state = RunState::Idle;
        return;
    }
    showRunProgress(ConvertPercent);
}

void frmDialog::showRunProgress(double itemPercent)
{
    const int rows = lstQueue->count();
    const int row = lstQueue->currentRow();
    setBars(itemPercent, rows > 0 ? 100.0 / rows * row : 0);
    if (m_player)
        if (QLabel* songs = m_player->Thetxt.value(2))
            songs->setText(QStringLiteral("Convert %1/%2").arg(rows).arg(row));
}

void frmDialog::failEntry(int code)
{
    m_state = RunState::Idle;
    DecodeWaiting = 0;
    TmrEndConvert->stop();
    markEntryFailed(code, QStringLiteral("Error %1 - File cannot be converted").arg(code));
    finishItem();
}

void frmDialog::markEntryFailed(int code, const QString& errorBox)
{
    // A protected file is told by its own bytes (a WMA file with the rights marker), never by its name.
    const QString entry = RowText(lstFullFileName, LstPosn);
    const bool protectedFile = tagattr::AsfAttributes::IsAsf(entry) && filepick::CheckWMA(entry) == 1;
    ShowEvent(m_report.Failed(entry, protectedFile ? QStringLiteral("protected WMA file") : FailureReason(code)));
    m_entryFailed = true;
    ErrorCode = 0;
    // The closing steps move on to the next entry, once.
    if (ContinueOnError == 1)
        return;
    if (!protectedFile)
        Tell(this, errorBox, QString(), MessageIcon::None);
    else if (filepick::ShowProtectedNotice)
        filepick::ShowProtectedNotice(this);
    AbortConversion = 1;
    ConversionFailed = -1;
    flgConvert = 0;
    btnStartConversion->setEnabled(true);
    bntQuit->setEnabled(true);
    bntQuit->show();
    lblCurrentFileName->clear();
}

void frmDialog::finishItem()
{
    m_state = RunState::Idle;
    TmrEndConvert->stop();
    if (AbortConversion != 1 && !std::exchange(m_entryFailed, false))
        Tags->CarryOver(m_skipSourceTags, CurrentTrackNumber, AudioConvert1 ? AudioConvert1->OutputTags.Title : QString());
    m_skipSourceTags = false;
    QFile::remove(TempWav());
    setBars(100, 100);
    ++LstPosn;
    if (LstPosn < lstQueue->count()) {
        lstQueue->setCurrentRow(LstPosn);
        lblCurrentFileName->setText(RowText(lstQueue, LstPosn));
        lblFileNo->setText(QString::number(LstPosn + 1));
    }
    if (AudioConvert1)
        AudioConvert1->RunActive = true;
    advance();
}

void frmDialog::advance()
{
    ConvertSourceFile.clear();
    TempWavFile.clear();
    if (ConversionFailed != 0) {
        CompleteError();
        return;
    }
    planAhead();
    FileName = RowText(lstFullFileName, LstPosn);
    const QString extension = ExtensionOf(FileName);
    // After a stop the next entry is not decoded: the run ends at once. Only the first entry of an AAC,
    // M4A or MP4 run goes to the encoder undecoded.
    if (AbortConversion != 1 && InDecodeList(extension))
        startDecode();
    else
        DoConversion();
}

// ---- Stop, server events, stall timers ----

void frmDialog::btnAbort_Click()
{
    unsetCursor();
    if (m_state == RunState::Idle)
        return;
    btnStartConversion->setEnabled(true);
    if (DecodeWaiting == 1) {
        DecodeAbortRequested = 1;
        lblaac->setText(QStringLiteral("Aborting....."));
    }
    cmdConvert_Click();
}

void frmDialog::AudioConvert1_Error(int Code)
{
    ErrorCode = Code;
    if (AudioConvert1)
        AudioConvert1->Stop();
    postRunStep();
}

void frmDialog::AudioConvert1_ConvertBlock(int Percent)
{
    ConvertPercent = Percent;
    if (Percent > 0)
        StallTick = 0;
    if (Percent == 99) {
        m_workAt99 = AudioConvert1 ? AudioConvert1->WorkDone() : 0;
        tmr99->start();
    }
    postRunStep();
}

void frmDialog::tmr99_Timer()
{
    if (ConvertPercent != 99 || !AudioConvert1) {
        tmr99->stop();
        return;
    }
    // Held at 99 by a source longer than its header says, the server is still converting; or it is
    // finishing its output, which a busy disk can make slow. Either way it is watched for another tick,
    // never ended while it works.
    const qint64 work = AudioConvert1->WorkDone();
    if (AudioConvert1->IsBusy() && (work != m_workAt99 || AudioConvert1->IsFinishing())) {
        m_workAt99 = work;
        return;
    }
    tmr99->stop();
    // Stalled: the server is replaced. The entry is done only when its output was complete; otherwise it
    // failed, and the run says so.
    const bool complete = AudioConvert1->Stop();
    Reset();
    if (complete)
        ConvertPercent = 100;
    else
        ErrorCode = audioconvert::NCTAudioConvert3::ErrStalled;
    postRunStep();
}

void frmDialog::TmrEndConvert_Timer()
{
    if (ConvertPercent == 0) {
        if (StallTick == 1) {
            RestartItem = 1;
            StallTick = 0;
        } else {
            StallTick = 1;
        }
    }
    postRunStep();
}

void frmDialog::Reset()
{
    if (!AudioConvert1)
        return;
    // The new server takes the old one's settings: a server without them would write other formats.
    audioconvert::NCTAudioConvert3* stalled = AudioConvert1;
    stalled->disconnect(this);
    stalled->Stop();
    AudioConvert1 = new audioconvert::NCTAudioConvert3(this);
    AudioConvert1->CopySettingsFrom(*stalled);
    connectServer();
    stalled->deleteLater();
}

void frmDialog::connectServer()
{
    AudioConvert1->SetAhead(m_ahead.get());
    connect(AudioConvert1, &audioconvert::NCTAudioConvert3::Error, this, &frmDialog::AudioConvert1_Error);
    connect(AudioConvert1, &audioconvert::NCTAudioConvert3::ConvertBlock, this,
            &frmDialog::AudioConvert1_ConvertBlock);
}

// ---- End of a run ----

void frmDialog::setBars(double itemPercent, double queuePercent)
{
    const auto width = [](QWidget* bar, double percent) {
        const int full = bar->parentWidget()->width();
        bar->resize(static_cast<int>(full * std::clamp(percent, 0.0, 100.0) / 100.0), bar->height());
    };
    width(ProgressConvert, itemPercent);
    width(ProgressTotal, queuePercent);
}

void frmDialog::restoreIdle()
{
    m_state = RunState::Idle;
    flgConvert = 0;
    TmrEndConvert->stop();
    tmr99->stop();
    if (AudioConvert1)
        AudioConvert1->Stop();
    endAhead();
    QFile::remove(TempWav());
    setBars(100, 100);
    cmdConvert->setText(QStringLiteral("Convert Now!"));
    AbortConversion = 0;
    DecodeWaiting = 0;
    DecodeAbortRequested = 0;
    lblaac->hide();
    showBusy(false);
    unsetCursor();
    btnStartConversion->setEnabled(lstQueue->count() > 0);
    btnAbort->hide();
    bntQuit->setEnabled(true);
    bntQuit->show();
    PanelHide->hide();
    if (ConverterHidden != 0) {
        ConverterHidden = 0;
        show();
    }
    if (QLabel* songs = m_player ? m_player->Thetxt.value(2) : nullptr; songs && !m_counterText.isNull()) {
        songs->setText(m_counterText);
        songs->setPalette(m_counterPalette);
        m_counterText = QString();
    }
    emit RunEnded();
}

void frmDialog::endRun()
{
    const bool aborted = AbortConversion == 1;
    restoreIdle();
    if (PlayDoneSound == 1)
        PlaySound();
    const QString outcome = aborted ? QStringLiteral("Conversion aborted") : QStringLiteral("Conversion complete");
    QString text;
    if (ConvertingCD == 1) {
        text = outcome + QStringLiteral(", files saved in ") + OutputFolder + QStringLiteral("\r\n");
        ConvertingCD = 0;
        QueueItemFile.clear();
        if (AudioConvert1)
            AudioConvert1->RunActive = false;
    } else if (SameFolderAsSource == 1) {
        text = outcome + QStringLiteral(". Files saved in same folders as original files");
    } else {
        text = outcome + QStringLiteral(". Files saved in ") + OutputFolder;
    }
    // What the run did, when it is not simply everything; a run that converted nothing saved nothing.
    if (!aborted && m_report.NoneConverted()) {
        text = m_report.FailedRunText();
    } else if (aborted || m_report.AnyFailed()) {
        if (!text.endsWith(QLatin1Char('\n')))
            text += QStringLiteral("\r\n");
        text += m_report.Summary();
    }
    lblCurrentFileName->clear();
    lblTotFiles->clear();
    lblFileNo->clear();
    Tell(this, text, QStringLiteral("Audio Converter"), MessageIcon::Information);
    unwindRoutines();
}

void frmDialog::CompleteError()
{
    restoreIdle();
    if (PlayDoneSound == 1)
        PlaySound();
    DecodedItemName.clear();
    TempWavFile.clear();
    MirrorSourceFile.clear();
    QString text = QStringLiteral("Conversion aborted, files saved in ") + OutputFolder;
    if (ConvertingCD == 1) {
        text += QStringLiteral("\r\n");
        ConvertingCD = 0;
        QueueItemFile.clear();
        if (AudioConvert1)
            AudioConvert1->RunActive = false;
    }
    // Which file ended the run, and why.
    if (m_report.AnyFailed()) {
        if (!text.endsWith(QLatin1Char('\n')))
            text += QStringLiteral("\r\n");
        text += m_report.Summary();
    }
    Tell(this, text, QStringLiteral("Velbrook"), MessageIcon::Information);
    SaveConfig();
    Form_Load();
    unwindRoutines();
}

void frmDialog::unwindRoutines()
{
    // Each routine announced its start; their stops come after the run's end, the first entry's last.
    std::vector<const char*> lines;
    lines.swap(m_stopLines);
    for (auto tag = lines.rbegin(); tag != lines.rend(); ++tag)
        ShowEvent(QStringLiteral("Stop ConvertTo") + QLatin1String(*tag));
}

void frmDialog::PlaySound()
{
    MMControl->Play(app::ProgramFile(QStringLiteral("Complete.wav")));
}

void frmDialog::showBusy(bool busy)
{
    ProgressConvert->setVisible(!busy);
    Scroller->setVisible(busy);
    if (busy)
        tmrGraphic->start();
    else
        tmrGraphic->stop();
}

void frmDialog::tmrGraphic_Timer()
{
    double left = app::Tw(Scroller->x()) + 240;
    if (left > 4000)
        left = -1590;
    app::SetLeftTwips(Scroller, left);
}

void frmDialog::ShowEvent(const QString& text)
{
    viewEvent->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("  ") + text);
}

} // namespace converter
