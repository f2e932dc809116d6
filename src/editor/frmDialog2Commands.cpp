// The toolbar's dispatch, the editing commands and effects, and the transport with punch in and out.
#include "editor/frmDialog2.h"

#include "app/RuntimeText.h"
#include "slider/Slider.h"
#include "wavplayer/NCTWavPlayer.h"

#include <QLabel>
#include <QProgressBar>
#include <QMap>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace editor {

namespace {

// Turns toolbar keys, clicks and slider positions into calls on NCTWavPlayer1, which does the work
// on the sound. Effects and clipboard commands pass through runCommand, whose m_busy flag admits
// one operation at a time. The transport handlers share Run: Paused chooses between resuming and
// playing afresh, while PunchIn and PunchOut carry two cursor marks from PunchClicked to
// SelectClicked. The text of lblEnd doubles as the sign that both marks are set, and ending
// playback enables cmdSelect only when it is filled.
int SliderValue(const slider::Slider* s)
{
    return static_cast<int>(app::Val(s->Value()));
}

} // namespace

void frmDialog2::runCommand(const QString& caption, const std::function<void()>& operation)
{
    // a click that arrives through a running operation's progress yield is dropped, not nested
    if (m_busy)
        return;
    // Held for the whole operation. onConvertDone reads the same flag and postpones itself while
    // it is set, so a finished conversion cannot replace the sound under a running command.
    m_busy = true;
    if (!caption.isEmpty()) {
        setBusyCaption(caption);
        // The operation runs on this same thread, so the caption is painted at once; a queued
        // update could wait until the work is over.
        lblProgress->repaint();
    }
    operation();
    m_busy = false;
    UpdateStatusBar();
}

void frmDialog2::RunToolbarKey(const QString& key)
{
    // Built once, on the first call. The entries are member pointers, bound to this window only
    // when called, and the keys must match exactly, case included.
    static const QMap<QString, void (frmDialog2::*)()> commands = {
        {QStringLiteral("New"), &frmDialog2::NewFile},
        {QStringLiteral("Open"), &frmDialog2::OpenSourceFile},
        {QStringLiteral("Save"), &frmDialog2::SaveWaveAs},
        {QStringLiteral("Convert"), &frmDialog2::ConvertFormat},
        {QStringLiteral("Cut"), &frmDialog2::EditCut},
        {QStringLiteral("Copy"), &frmDialog2::EditCopy},
        {QStringLiteral("Paste"), &frmDialog2::EditPaste},
        {QStringLiteral("Mix"), &frmDialog2::EditMix},
        {QStringLiteral("Undo"), &frmDialog2::EditUndo},
        {QStringLiteral("Redo"), &frmDialog2::EditRedo},
        {QStringLiteral("ZoomIn"), &frmDialog2::ViewZoomIn},
        {QStringLiteral("ZoomOut"), &frmDialog2::ViewZoomOut},
        {QStringLiteral("Full"), &frmDialog2::ViewZoomFull},
        {QStringLiteral("Amplify+"), &frmDialog2::ApplyAmplifyIncrease},
        {QStringLiteral("Amplify-"), &frmDialog2::ApplyAmplifyDecrease},
        {QStringLiteral("Null"), &frmDialog2::ApplyNullSignal},
        {QStringLiteral("InsSilence"), &frmDialog2::ApplyInsertSilence},
        {QStringLiteral("FadeIn"), &frmDialog2::ApplyFadeIn},
        {QStringLiteral("FadeOut"), &frmDialog2::ApplyFadeOut},
        {QStringLiteral("Invert"), &frmDialog2::ApplyInvert},
        {QStringLiteral("Reverse"), &frmDialog2::ApplyReverse},
        {QStringLiteral("Normalize"), &frmDialog2::ApplyNormalize},
        {QStringLiteral("Echo"), &frmDialog2::ApplyEcho},
        {QStringLiteral("Stretch"), &frmDialog2::ApplyStretch},
    };
    const auto found = commands.constFind(key);
    // An unknown key is ignored without a message.
    if (found != commands.constEnd())
        (this->*found.value())();
}

void frmDialog2::EditUndo()
{
    runCommand(QStringLiteral("Undo..."), [this] {
        // Asked inside the operation, so the test and the undo run under the same m_busy hold.
        // With nothing to undo, the caption still changes and the status bar is refreshed.
        if (NCTWavPlayer1->CanUndo())
            NCTWavPlayer1->Undo();
    });
}

void frmDialog2::EditRedo()
{
    runCommand(QStringLiteral("Redo..."), [this] {
        if (NCTWavPlayer1->CanRedo())
            NCTWavPlayer1->Redo();
    });
}

void frmDialog2::EditCut()
{
    runCommand({}, [this] { NCTWavPlayer1->Cut(); });
}
void frmDialog2::EditCopy()
{
    runCommand({}, [this] { NCTWavPlayer1->Copy(); });
}
void frmDialog2::EditPaste()
{
    runCommand({}, [this] { NCTWavPlayer1->Paste(); });
}
void frmDialog2::EditMix()
{
    runCommand(QStringLiteral("Mix..."), [this] { NCTWavPlayer1->MixClipboard(50, 50); });
}
void frmDialog2::ViewZoomIn()
{
    runCommand(QStringLiteral("Zoom In..."), [this] { NCTWavPlayer1->ZoomIn(); });
}
void frmDialog2::ViewZoomOut()
{
    runCommand(QStringLiteral("Zoom Out..."), [this] { NCTWavPlayer1->ZoomOut(); });
}
void frmDialog2::ViewZoomFull()
{
    runCommand(QStringLiteral("Zoom 1 to 1..."), [this] { NCTWavPlayer1->ZoomFull(); });
}

void frmDialog2::EditSelectAll()
{
    // This bypasses runCommand, so it tests the flag itself: the selection must not move under a
    // running operation.
    if (m_busy)
        return;
    NCTWavPlayer1->setRangeStart(1);
    NCTWavPlayer1->setRangeEnd(NCTWavPlayer1->SelectionEnd());
    NCTWavPlayer1->setSelectionActive(true);
}

void frmDialog2::ApplyAmplifyIncrease()
{
    // The slider is an offset from 100, so 30 passes 130 here and 70 in ApplyAmplifyDecrease.
    runCommand(QStringLiteral("Amplify Increase..."),
               [this] { NCTWavPlayer1->Amplify(static_cast<int>(100 + app::Val(SlAmpInc->Value()))); });
}

void frmDialog2::ApplyAmplifyDecrease()
{
    runCommand(QStringLiteral("Amplify Decrease..."),
               [this] { NCTWavPlayer1->Amplify(static_cast<int>(100 - app::Val(SlAmpDec->Value()))); });
}

void frmDialog2::ApplyNullSignal()
{
    runCommand(QStringLiteral("Slilence..."), [this] { NCTWavPlayer1->Silence(); });
}

void frmDialog2::ApplyInsertSilence()
{
    // Checked before the prompt, because runCommand would otherwise drop the command after the
    // user had typed a length. The prompt itself runs with m_busy clear.
    if (m_busy)
        return;
    const double asked = app::Val(inputBox(QStringLiteral("Enter length in milliseconds"),
                                           QStringLiteral("Insert Silence"), QStringLiteral("500")));
    // more than an hour of silence is a typing slip, not an edit (2e9 ms would be hundreds of GB)
    if (asked > wavplayer::NCTWavPlayer::MaxInsertMilliseconds) {
        unsetCursor();
        message(QStringLiteral("Insert Silence"), QStringLiteral("The length can be at most one hour (3600000 ms)."));
        return;
    }
    // Zero, negative and unreadable lengths become 0, and a fraction is cut, so 250.9 gives 250.
    // The limit above keeps the cast within int.
    const int milliseconds = asked > 0 ? static_cast<int>(asked) : 0;
    runCommand(QStringLiteral("Insert Silence..."),
               [this, milliseconds] { NCTWavPlayer1->InsertSilence(milliseconds); });
}

void frmDialog2::ApplyFadeIn()
{
    runCommand(QStringLiteral("Fade In..."),
               [this] { NCTWavPlayer1->Fade(SliderValue(SlFadeStart), SliderValue(slFadeEnd)); });
}

void frmDialog2::ApplyFadeOut()
{
    // Uses the same two sliders as ApplyFadeIn in swapped order: with SlFadeStart at 0 and
    // slFadeEnd at 100, fading in calls Fade(0, 100) and fading out Fade(100, 0).
    runCommand(QStringLiteral("Fade Out..."),
               [this] { NCTWavPlayer1->Fade(SliderValue(slFadeEnd), SliderValue(SlFadeStart)); });
}

void frmDialog2::ApplyInvert()
{
    runCommand(QStringLiteral("Invert..."), [this] { NCTWavPlayer1->Invert(); });
}
void frmDialog2::ApplyReverse()
{
    runCommand(QStringLiteral("Reverse..."), [this] { NCTWavPlayer1->Reverse(); });
}

void frmDialog2::ApplyNormalize()
{
    runCommand(QStringLiteral("Normalize..."), [this] { NCTWavPlayer1->Normalize(SliderValue(SlNormalize)); });
}

void frmDialog2::ApplyEcho()
{
    runCommand(QStringLiteral("Echo..."), [this] {
        const int delay = SliderValue(SlEchoDelay);
        // A delay of 500 gives (500 + 1000) * 10 = 15000.
        const long long margin = std::llround((delay + 1000) * 10.0);
        const long long kept = NCTWavPlayer1->SelectionStart();
        // Only a start below 2 is moved, and only forwards: with a margin of 15000, a start of 0
        // becomes 15000 while a start of 2 stays.
        if (kept < 2 && kept < margin)
            NCTWavPlayer1->setSelectionStart(margin);
        NCTWavPlayer1->Echo(delay, SliderValue(SlEchoAmp));
        // Puts back the user's own start, since the shift was meant for the Echo call alone.
        NCTWavPlayer1->setSelectionStart(kept);
    });
}

void frmDialog2::ApplyStretch()
{
    runCommand(QStringLiteral("Stretch..."), [this] { NCTWavPlayer1->Stretch(SliderValue(SlStretch)); });
}

// ---- Transport ----

void frmDialog2::setLamp(const QColor& colour)
{
    LED->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid #404040; border-radius: 7px;").arg(colour.name()));
}

void frmDialog2::PlaySound()
{
    // Also reached from OnPlayDone when a selection repeats; Paused is false by then, so that path
    // calls Play.
    if (Run.Paused)
        NCTWavPlayer1->Resume();
    else
        NCTWavPlayer1->Play();
    Run.Paused = false;
    setLamp(Qt::green);
    UpdateStatusBar();
}

void frmDialog2::PauseSound()
{
    NCTWavPlayer1->Pause();
    setLamp(QColor(0xFF, 0xC0, 0x00));
    Run.Paused = true;
    UpdateStatusBar();
}

void frmDialog2::StopSound()
{
    NCTWavPlayer1->Stop();
    setLamp(Qt::darkGray);
    // Without this, the next PlaySound would try to resume a sound that has been stopped.
    Run.Paused = false;
    // PunchClicked empties lblEnd at punch in, so stopping between the two marks leaves cmdSelect
    // disabled.
    if (!lblEnd->text().isEmpty())
        cmdSelect->setEnabled(true);
    UpdateStatusBar();
}

void frmDialog2::PlayClicked()
{
    if (NCTWavPlayer1->SampleCount() <= 0)
        return;
    tmrPlayTime->start();
    PlaySound();
    VUVolume->setValue(Volume->value());
}

void frmDialog2::PauseClicked()
{
    if (NCTWavPlayer1->SampleCount() <= 0)
        return;
    PauseSound();
}

void frmDialog2::StopClicked()
{
    imgStopPlayToSelect->hide();
    tmrPlayTime->stop();
    StopSound();
}

void frmDialog2::RewindClicked()
{
    NCTWavPlayer1->setSelectionActive(false);
    NCTWavPlayer1->setSelectionStart(0);
}

void frmDialog2::PunchClicked()
{
    // One button serves both marks: the first click takes the start, the second the end, and
    // PunchArmed tells which is due.
    if (Run.PunchArmed == 0) {
        Run.PunchIn = NCTWavPlayer1->CursorPosition();
        cmdPunchInOut->setText(QStringLiteral("Punch Out"));
        lblStart->setText(QString::number(Run.PunchIn));
        Run.PunchArmed = 1;
        Run.PunchOut = 0;
        lblEnd->clear();
        // The old pair is no longer valid once a new start is taken; StopSound or OnPlayDone
        // enables the button again after the second mark.
        cmdSelect->setEnabled(false);
        imgStopPlayToSelect->hide();
    } else {
        Run.PunchOut = NCTWavPlayer1->CursorPosition();
        cmdPunchInOut->setText(QStringLiteral("Punch In"));
        lblEnd->setText(QString::number(Run.PunchOut));
        imgStopPlayToSelect->show();
        Run.PunchArmed = 0;
    }
}

void frmDialog2::SelectClicked()
{
    // Both marks come from Run, not from the labels, which only display them.
    NCTWavPlayer1->setSelectionStart(Run.PunchIn);
    NCTWavPlayer1->setSelectionEnd(Run.PunchOut);
    NCTWavPlayer1->setSelectionActive(true);
    imgStopPlayToSelect->hide();
}

void frmDialog2::OnPlayDone()
{
    tmrPlayTime->stop();
    // the control reports only a natural end, so a Stop never lands here and stays stopped
    if (NCTWavPlayer1->SelectionActive()) {
        PlaySound();
        return;
    }
    // A natural end does not pass through StopSound, so the lamp and cmdSelect are settled here as
    // well.
    setLamp(Qt::darkGray);
    if (!lblEnd->text().isEmpty())
        cmdSelect->setEnabled(true);
}

} // namespace editor
