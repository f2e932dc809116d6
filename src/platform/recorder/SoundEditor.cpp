/*
 * Carries the millisecond calls of the editor, waveform and spectrum objects over to the one
 * SoundSession their owner holds, which keeps the sound, the player and the workers. Positions are
 * turned into frames here: a negative start counts as 0, and endFrame resolves a negative end to
 * the sound's end. Each edit of the sound keeps one order: check the range, stop the analysis,
 * replace the frames, report the result. Changes of the visible range end with reportRange, so
 * that the event follows from what the view then holds.
 */
#include "recorder/SoundEditor.h"

#include "recorder/ActiveSoundRecorder.h"
#include "recorder/SoundSession.h"
#include "recorder/SpectrumView.h"

#include "wavplayer/NCTWavPlayer.h"

#include <algorithm>

namespace recorder {

// The widths are minimums, so hours above 99 simply take more digits. For example, 3723004 ms
// gives 01:02:03.004.
QString TimeText(qint64 ms)
{
    ms = std::max<qint64>(0, ms);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// ---- Editor ----

void RecorderEditor::Close()
{
    m_owner.session().close();
}

int RecorderEditor::Duration() const
{
    const SoundSession& s = m_owner.session();
    // hasSound is asked first, so a query before any load neither creates the player nor reads a
    // sound. The conversion rounds down: 44099 frames at 44100 Hz are 999 ms.
    return s.hasSound() ? static_cast<int>(s.toMs(Sound().frames())) : 0;
}

QString RecorderEditor::DurationText(int, int) const
{
    return TimeText(Duration());
}

QString RecorderEditor::PositionText(int, int) const
{
    SoundSession& s = m_owner.session();
    return TimeText(s.hasSound() ? s.toMs(s.player().CursorPosition()) : 0);
}

void RecorderEditor::PlayRange(int startMs, int endMs)
{
    SoundSession& s = m_owner.session();
    // With no sound the call does nothing. An end past the sound is cut to its length by endFrame.
    if (s.hasSound())
        s.player().PlayRange(s.toFrames(std::max(0, startMs)), s.endFrame(endMs));
}

void RecorderEditor::Stop()
{
    m_owner.session().player().Stop();
}

void RecorderEditor::Pause()
{
    m_owner.session().player().Pause();
}

void RecorderEditor::Resume()
{
    m_owner.session().player().Resume();
}

void RecorderEditor::DeleteRange(int startMs, int endMs)
{
    SoundSession& s = m_owner.session();
    const long long a = s.toFrames(std::max(0, startMs));
    const long long b = s.endFrame(endMs);
    // One test covers an empty range, a reversed one and a start past the end: in a 5000 ms sound
    // at 44100 Hz, 6000..7000 gives a = 264600 and b = 220500. Both are computable without a
    // sound, since the session then falls back to 44100 Hz and a length of 0.
    if (!s.hasSound() || b <= a) {
        s.reportEdit(false);
        return;
    }
    // The analysis worker reads the held sound through a pointer, so it must have ended before the
    // frames change.
    s.stopAnalysis();
    s.replaceFrames(a, b - a, {});
    s.reportEdit(true);
}

void RecorderEditor::ReduceToRange(int startMs, int endMs)
{
    SoundSession& s = m_owner.session();
    const long long a = s.toFrames(std::max(0, startMs));
    const long long b = s.endFrame(endMs);
    if (!s.hasSound() || b <= a) {
        s.reportEdit(false);
        return;
    }
    s.stopAnalysis();
    // The tail goes first, because removing the head would shift b. Keeping 2000..5000 of 10 s at
    // 44100 Hz drops 220500 frames from 220500 on, then 88200 from 0, and leaves 132300, which is
    // 3 s.
    s.replaceFrames(b, s.player().SampleCount() - b, {});
    s.replaceFrames(0, a, {});
    s.reportEdit(true);
}

void RecorderEditor::InsertSilence(int& positionMs, int lengthMs)
{
    SoundSession& s = m_owner.session();
    // The upper limit also bounds the memory the silence takes. A length of 0 passes and is
    // reported as a change.
    if (!s.hasSound() || lengthMs < 0 || lengthMs > wavplayer::NCTWavPlayer::MaxInsertMilliseconds) {
        s.reportEdit(false);
        return;
    }
    s.stopAnalysis();
    wavplayer::NCTWavPlayer& p = s.player();
    // A position past the end becomes the end, so the silence is appended there.
    const long long at = std::min<long long>(s.toFrames(std::max(0, positionMs)), p.SampleCount());
    // The buffer counts samples, not frames: 1000 ms at 44100 Hz stereo are 88200 zeros.
    s.replaceFrames(at, 0, wavplayer::Samples(static_cast<size_t>(s.toFrames(lengthMs) * p.Channels()), 0));
    s.reportEdit(true);
}

void RecorderEditor::ExportRange(int& rate, int channels, int bits, int startMs, int endMs, const QString& path)
{
    SoundSession& s = m_owner.session();
    const long long a = s.toFrames(std::max(0, startMs));
    // An end before the start becomes an empty range, so the frame count taken from it is never
    // negative.
    s.startExport(m_owner.ExportTarget(rate, channels, bits), a, std::max(a, s.endFrame(endMs)), path);
}

void RecorderEditor::StopExport()
{
    m_owner.session().stopExport();
}

const wavplayer::WaveSound& RecorderEditor::Sound() const
{
    return m_owner.session().player().sound();
}

// ---- Waveform ----

void RecorderWaveform::Create(QWidget* parent, int left, int top, int width, int height)
{
    wavplayer::NCTWavPlayer& p = m_owner.session().player();
    // Qt hides a widget when its parent changes, hence the show() below. The new parent also owns
    // the player from here on, which is why the session's destructor deletes only a player without
    // one.
    p.setParent(parent);
    p.setGeometry(left, top, width, height);
    p.show();
}

namespace {

// The record's colour fields and the view's colours they stand for.
struct ColourField {
    int32_t WaveformDisplaySettings::*field;
    wavplayer::WaveformColor colour;
};
// Both directions of the exchange walk this table, so a colour added here is read and written
// alike.
constexpr ColourField ColourFields[] = {
    {&WaveformDisplaySettings::BackColor, wavplayer::ColorBackground},
    {&WaveformDisplaySettings::CursorColor, wavplayer::ColorCursor},
    {&WaveformDisplaySettings::WaveColor, wavplayer::ColorWave},
    {&WaveformDisplaySettings::GridColor, wavplayer::ColorGrid},
    {&WaveformDisplaySettings::SelectionColor, wavplayer::ColorSelectedBackground},
    {&WaveformDisplaySettings::ScaleColor, wavplayer::ColorScale},
};

} // namespace

void RecorderWaveform::GetDisplayOptions(WaveformDisplaySettings& settings) const
{
    const wavplayer::WaveformColors& colours = m_owner.session().player().Colors();
    // Starts from the defaults, so that Size and the reserved fields do not keep what the caller
    // had in them.
    settings = WaveformDisplaySettings{};
    for (const ColourField& f : ColourFields)
        settings.*f.field = static_cast<int32_t>(colours[f.colour]);
    settings.LengthCode = m_owner.session().lengthCode;
}

void RecorderWaveform::SetDisplayOptions(const WaveformDisplaySettings& settings)
{
    SoundSession& s = m_owner.session();
    wavplayer::WaveformColors& colours = s.player().Colors();
    // Only the three colour bytes are kept: 0xFF102030 is stored as 0x102030.
    for (const ColourField& f : ColourFields)
        colours[f.colour] = static_cast<unsigned>(settings.*f.field) & 0xFFFFFF;
    s.lengthCode = settings.LengthCode;
    // The colours were changed through a reference, so the view is asked to repaint.
    s.player().view()->update();
}

void RecorderWaveform::Analyze()
{
    m_owner.session().startAnalysis();
}

void RecorderWaveform::ShowRange(int startMs, int endMs)
{
    SoundSession& s = m_owner.session();
    const long long a = s.toFrames(std::max(0, startMs));
    // The view takes a start and a frame count, not an end.
    s.player().view()->setView(a, s.endFrame(endMs) - a);
    s.reportRange();
}

void RecorderWaveform::ZoomFull()
{
    m_owner.session().player().ZoomFull();
    m_owner.session().reportRange();
}

void RecorderWaveform::ZoomIn()
{
    m_owner.session().player().ZoomIn();
    m_owner.session().reportRange();
}

void RecorderWaveform::ZoomOut()
{
    m_owner.session().player().ZoomOut();
    m_owner.session().reportRange();
}

void RecorderWaveform::GetSelection(int& flag, int& startMs, int& endMs) const
{
    const SoundSession& s = m_owner.session();
    flag = s.selected ? 1 : 0;
    startMs = s.selStartMs;
    endMs = s.selEndMs;
}

void RecorderWaveform::SetSelection(int flag, int startMs, int endMs)
{
    // Any flag other than 1 removes the selection.
    m_owner.session().applySelection(flag == 1, startMs, endMs);
}

// ---- Spectrum ----

void RecorderSpectrum::Create(QWidget* host)
{
    SoundSession& s = m_owner.session();
    // The session holds one spectrum at a time, so a second call replaces the first view.
    delete s.spectrum;
    s.spectrum = new SpectrumView(host, s.player());
}

void RecorderSpectrum::Show(int show)
{
    SoundSession& s = m_owner.session();
    if (!s.spectrum)
        return;
    // The public style fields reach the view here, so a change to one of them needs another Show
    // to take effect.
    s.spectrum->setStyle(DisplayMode, DisplayScale, DisplayFlag);
    s.spectrum->setVisible(show != 0);
}

} // namespace recorder
