// The splitter's transport, play position, selection labels, set-as-split buttons, volume knob and the
// Edit menu; and the wiring of every command of the window to its handler.

#include "splitter/frmSplitter.h"

#include "app/Twips.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace splitter {

namespace {
// Must stay spelled like the ZeroTime of the Stored Splits code: cmdStore_Click compares the
// selection labels with that text to refuse an empty selection.
const QString ZeroTime = QStringLiteral("00:00:00.000");

// A picture button shows `down` while pressed and `up` after.
void PressLook(SplitterImage* button, Picture down, Picture up)
{
    // The lambdas hold copies of the button pointer and the picture, so they stay valid after this
    // call. The button is also the context object, so Qt drops both connections when it is
    // destroyed.
    QObject::connect(button, &SplitterImage::MouseDown, button, [button, down](int) { button->setPicture(down); });
    QObject::connect(button, &SplitterImage::MouseUp, button, [button, up] { button->setPicture(up); });
}
} // namespace

// Call it once, after the actions, buttons and timers have been created: a second call would
// connect everything again, and one click would run its handler twice. The Stored Splits buttons
// are wired in buildStoredSplits instead.
void frmSplitter::connectCommands()
{
    connect(mnuFileLoad, &QAction::triggered, this, &frmSplitter::mnuFileLoad_Click);
    connect(mnuFileNew, &QAction::triggered, this, &frmSplitter::mnuFileNew_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmSplitter::mnuFileExit_Click);
    connect(mnuZoomIn, &QAction::triggered, this, &frmSplitter::mnuZoomIn_Click);
    connect(mnuZoomOut, &QAction::triggered, this, &frmSplitter::mnuZoomOut_Click);
    connect(mnuZoomToFullWaveform, &QAction::triggered, this, &frmSplitter::mnuZoomToFullWaveform_Click);
    connect(mnuEditPasteInsert, &QAction::triggered, this, &frmSplitter::mnuEditPasteInsert_Click);
    connect(mnuEditPasteMix, &QAction::triggered, this, &frmSplitter::mnuEditPasteMix_Click);
    connect(mnuEditDeleteSel, &QAction::triggered, this, &frmSplitter::mnuEditDeleteSel_Click);
    connect(mnuEditReduceToSel, &QAction::triggered, this, &frmSplitter::mnuEditReduceToSel_Click);
    connect(mnuEditSelectAll, &QAction::triggered, this, &frmSplitter::mnuEditSelectAll_Click);
    connect(mnuEditRemoveSel, &QAction::triggered, this, &frmSplitter::mnuEditRemoveSel_Click);
    connect(mnuFileExport, &QAction::triggered, this, &frmSplitter::mnuFileExport_Click);
    connect(mnuSaveFile, &QAction::triggered, this, &frmSplitter::mnuSaveFile_Click);
    connect(mnuToolsAppendSound, &QAction::triggered, this, &frmSplitter::mnuToolsAppendSound_Click);
    connect(mnuToolsInsertSilence, &QAction::triggered, this, &frmSplitter::mnuToolsInsertSilence_Click);

    connect(btnPlay, &SplitterImage::Click, this, &frmSplitter::btnPlay_Click);
    connect(BtnOffsetPlay, &SplitterImage::Click, this, &frmSplitter::BtnOffsetPlay_Click);
    connect(btnPause, &SplitterImage::Click, this, &frmSplitter::btnPause_Click);
    connect(btnBack, &SplitterImage::Click, this, &frmSplitter::btnBack_Click);
    connect(cmdSetGraphicStart, &SplitterImage::Click, this, &frmSplitter::cmdSetGraphicStart_Click);
    connect(cmdSetGraphicEnd, &SplitterImage::Click, this, &frmSplitter::cmdSetGraphicEnd_Click);
    // btnPlay and btnPause get no press look, because their pictures show the playback state and
    // are set by the OnPlayback handlers.
    PressLook(btnBack, Picture::GoBackDown, Picture::GoBack);
    PressLook(BtnOffsetPlay, Picture::PlaySelectedDown, Picture::PlaySelected);
    PressLook(cmdSetGraphicStart, Picture::RoundDown, Picture::RoundUp);
    PressLook(cmdSetGraphicEnd, Picture::RoundDown, Picture::RoundUp);
    connect(btnVolume, &SplitterImage::MouseDown, this, &frmSplitter::btnVolume_MouseDown);
    connect(btnVolume, &SplitterImage::MouseMove, this, &frmSplitter::btnVolume_MouseMove);
    connect(btnVolume, &SplitterImage::MouseUp, this, &frmSplitter::btnVolume_MouseUp);

    connect(TimerMenuEnabler, &QTimer::timeout, this, &frmSplitter::TimerMenuEnabler_Timer);
    connect(TimerReload, &QTimer::timeout, this, &frmSplitter::TimerReload_Timer);
    connect(TimerDisplayWaveform, &QTimer::timeout, this, &frmSplitter::TimerDisplayWaveform_Timer);
    connect(tmrLoading, &QTimer::timeout, this, &frmSplitter::tmrLoading_Timer);
    connect(tmrPlaying, &QTimer::timeout, this, &frmSplitter::tmrPlaying_Timer);
    connect(tmrDelay, &QTimer::timeout, this, &frmSplitter::tmrDelay_Timer);
}

// ---- Transport ----

void frmSplitter::btnPlay_Click()
{
    // PlaybackState is 0 when stopped, 1 when playing and 2 when paused, so this button also stops
    // a paused sound. The state is not changed here; the OnPlayback handlers do that.
    if (PlaybackState != 0)
        ActiveSoundRecorder1->Editor.Stop();
    else
        ActiveSoundRecorder1->Editor.PlayRange(PlayStartPos, -1);
}

void frmSplitter::BtnOffsetPlay_Click()
{
    int flag = 0;
    int start = 0;
    int end = 0;
    // The range is asked of the waveform and not taken from SelStartMs and SelEndMs, which
    // OnSelectionChanged does not update.
    ActiveSoundRecorder1->Waveform.GetSelection(flag, start, end);
    if (flag == 1)
        ActiveSoundRecorder1->Editor.PlayRange(start, end);
}

void frmSplitter::btnPause_Click()
{
    if (PlaybackState == 1)
        ActiveSoundRecorder1->Editor.Pause();
    else
        ActiveSoundRecorder1->Editor.Resume();
}

void frmSplitter::btnBack_Click()
{
    // Equal start and end shrink the selection to a single position at 0 ms, while flag 1 still
    // passes it as a selection.
    SelStartMs = 0;
    SelEndMs = 0;
    ActiveSoundRecorder1->Waveform.SetSelection(1, SelStartMs, SelEndMs);
}

void frmSplitter::tmrPlaying_Timer()
{
    // The text is more than display: cmdSetGraphicStart_Click and cmdSetGraphicEnd_Click copy it
    // into the selection labels, so it has to keep a form that ToMillisec reads.
    lblPlayPos->setText(ActiveSoundRecorder1->Editor.PositionText(1, 1));
}

void frmSplitter::OnPlaybackStarted()
{
    PlaybackState = 1;
    // The timer refreshes the position text from here until OnPlaybackStopped; a pause leaves it
    // running.
    tmrPlaying->start();
    btnPlay->setPicture(Picture::Playing);
    btnPause->setPicture(Picture::Pause);
}

void frmSplitter::OnPlaybackPaused()
{
    PlaybackState = 2;
    btnPause->setPicture(Picture::Paused);
}

void frmSplitter::OnPlaybackStopped()
{
    PlaybackState = 0;
    // The last position text stays in lblPlayPos, so the two set buttons still have a value to
    // copy after playback has ended.
    tmrPlaying->stop();
    btnPlay->setPicture(Picture::Play);
    btnPause->setPicture(Picture::Pause);
}

// ---- Selection ----

void frmSplitter::OnSelectionChanged(int flag, int startMs, int endMs)
{
    // Without a selection the three labels go back to zero, while PlayStartPos keeps its last
    // value.
    if (flag != 1) {
        for (QLabel* label : {LabelSelectionBegin, LabelSelectionEnd, LabelSelectionDuration})
            label->setText(ZeroTime);
        return;
    }
    LabelSelectionBegin->setText(ActiveSoundRecorder1->FormatTime(startMs, 1, 1));
    // btnPlay_Click plays from this position. A selection from 5000 to 8000 ms sets it to 5000 and
    // shows a duration of 3000 ms.
    PlayStartPos = startMs;
    LabelSelectionEnd->setText(ActiveSoundRecorder1->FormatTime(endMs, 1, 1));
    LabelSelectionDuration->setText(ActiveSoundRecorder1->FormatTime(endMs - startMs, 1, 1));
}

void frmSplitter::cmdSetGraphicStart_Click()
{
    LabelSelectionBegin->setText(lblPlayPos->text());
    // The label text is the source of the number, so what is shown and what is selected agree. The
    // end is set equal to the start, which leaves a single position until an end is chosen.
    SelStartMs = ToMillisec(LabelSelectionBegin->text());
    SelEndMs = SelStartMs;
    ActiveSoundRecorder1->Waveform.SetSelection(1, SelStartMs, SelEndMs);
}

void frmSplitter::cmdSetGraphicEnd_Click()
{
    LabelSelectionEnd->setText(lblPlayPos->text());
    // The start is read back from its label, so it is kept whether it came from
    // cmdSetGraphicStart_Click or from OnSelectionChanged; only the end moves to the play
    // position.
    SelStartMs = ToMillisec(LabelSelectionBegin->text());
    SelEndMs = ToMillisec(LabelSelectionEnd->text());
    ActiveSoundRecorder1->Waveform.SetSelection(1, SelStartMs, SelEndMs);
}

// ---- Volume knob ----

void frmSplitter::btnVolume_MouseDown(int cursorX)
{
    // cursorX has to be measured in the same coordinates as the knob's x(), not from the knob
    // itself, which moves during the drag. The offset keeps the knob from jumping to the cursor
    // when the drag starts.
    VolumeGrabOffset = cursorX - btnVolume->x(); // the knob's left edge in pixels
    btnVolume->setPicture(Picture::KnobDown);
    VolumeDragging = -1;
}

void frmSplitter::btnVolume_MouseMove(int cursorX)
{
    // -1 means a drag is under way and 0 that there is none; moves without a pressed button are
    // ignored.
    if (VolumeDragging != -1)
        return;
    // One number serves as the knob's left edge in pixels and as the volume, both 0 to 100. A knob
    // at 40 grabbed at 46 has offset 6; moving the cursor to 76 gives 70, so the left edge is 1050
    // twips at 15 per pixel and the volume is 70.
    const int v = std::clamp(cursorX - VolumeGrabOffset, 0, 100);
    app::SetLeftTwips(btnVolume, v * 15);
    ActiveSoundRecorder1->SetPlaybackVolume(0, v);
}

void frmSplitter::btnVolume_MouseUp()
{
    VolumeDragging = 0;
    btnVolume->setPicture(Picture::KnobUp);
}

// ---- Edit menu ----

void frmSplitter::mnuEditPasteInsert_Click() { pasteClipboard(3); }

void frmSplitter::mnuEditPasteMix_Click() { pasteClipboard(2); }

void frmSplitter::pasteClipboard(int loadMode)
{
    int flag = 0;
    int start = 0;
    int end = 0;
    ActiveSoundRecorder1->Waveform.GetSelection(flag, start, end);
    // At the selection's start, or the sound's start without a selection.
    const int at = flag == 1 ? start : 0;
    // Mode 3 inserts and mode 2 mixes, and each has its own position setting.
    if (loadMode == 3)
        ActiveSoundRecorder1->SetInsertPosition(at);
    else
        ActiveSoundRecorder1->SetMixPosition(at);
    // Position and mode must both be set before the paste, which receives neither as an argument.
    ActiveSoundRecorder1->SetLoadMode(loadMode);
    if (ActiveSoundRecorder1->PasteFromClipboard(44100, 2, 16, QString()) != 0)
        message(QStringLiteral("Cannot paste from system clipboard"));
}

void frmSplitter::mnuEditDeleteSel_Click()
{
    int flag = 0;
    int start = 0;
    int end = 0;
    ActiveSoundRecorder1->Waveform.GetSelection(flag, start, end);
    if (flag == 0)
        return;
    // Delete first, then drop the selection: its old limits would otherwise mark different sound,
    // since what followed the range has moved up.
    ActiveSoundRecorder1->Editor.DeleteRange(start, end);
    ActiveSoundRecorder1->Waveform.SetSelection(0, 0, 0);
}

void frmSplitter::mnuEditReduceToSel_Click()
{
    int flag = 0;
    int start = 0;
    int end = 0;
    ActiveSoundRecorder1->Waveform.GetSelection(flag, start, end);
    if (flag == 0)
        return;
    // The selection can be cleared before the cut because start and end are already held in local
    // copies.
    ActiveSoundRecorder1->Waveform.SetSelection(0, 0, 0);
    ActiveSoundRecorder1->Editor.ReduceToRange(start, end);
}

void frmSplitter::mnuEditSelectAll_Click()
{
    // Passing -1 as the end spares this handler from knowing the sound's length.
    ActiveSoundRecorder1->Waveform.SetSelection(1, 0, -1);
}

void frmSplitter::mnuEditRemoveSel_Click()
{
    // Flag 0 drops the selection only; the sound itself is untouched, unlike in
    // mnuEditDeleteSel_Click.
    ActiveSoundRecorder1->Waveform.SetSelection(0, 0, -1);
}

} // namespace splitter
