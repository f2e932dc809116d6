// The recorder's members around its sound editor: load mode, playback volume and pasting from the sound
// clipboard.

#include "recorder/ActiveSoundRecorder.h"
#include "recorder/SoundSession.h"

#include "wavplayer/NCTWavPlayer.h"
#include "wavplayer/SoundClipboard.h"
#include "wavplayer/WaveEffects.h"

#include <algorithm>

namespace recorder {

void ActiveSoundRecorder::SetLoadMode(int mode)
{
    m_session->loadMode = mode;
}

int ActiveSoundRecorder::GetPlaybackVolume(int) const
{
    return m_session->volume;
}

void ActiveSoundRecorder::SetPlaybackVolume(int, int volume)
{
    // Volume is kept as a percentage; out-of-range input is clamped, so 130 is stored as 100.
    m_session->volume = std::clamp(volume, 0, 100);
    // Scales the percentage to the player's range: 100 gives 65535 and 0 gives 0.
    m_session->player().setPlaybackVolume(m_session->volume * 655.35);
}

bool ActiveSoundRecorder::ClipboardHasSound() const
{
    return !wavplayer::SoundClipboard().empty();
}

void ActiveSoundRecorder::SetInsertPosition(int ms)
{
    m_session->insertPosMs = std::max(0, ms);
}

void ActiveSoundRecorder::SetMixPosition(int ms)
{
    m_session->mixPosMs = std::max(0, ms);
}

int ActiveSoundRecorder::LastError() const
{
    return m_session->lastError;
}

int ActiveSoundRecorder::PasteFromClipboard(int, int, int, const QString&)
{
    const wavplayer::SoundClip& clip = wavplayer::SoundClipboard();
    SoundSession& s = *m_session;
    if (clip.empty()) {
        s.lastError = 1;
        return 1;
    }
    s.lastError = 0;
    if (!s.hasSound()) {
        // With no sound loaded there is no format to match, so the clip goes in at its own rate
        // and channel count.
        s.loadOrAppend(clip.rate, clip.channels, clip.data);
        s.reportEdit(true);
        return 0;
    }
    s.stopAnalysis();
    wavplayer::NCTWavPlayer& p = s.player();
    // The clip takes on the player's rate and channels first, so its frames can be counted against
    // the sound's: 88200 stereo samples are 44100 frames.
    wavplayer::Samples data = wavplayer::ConvertPcm(clip.data, clip.rate, clip.channels, p.SampleRate(), p.Channels());
    const long long frames = static_cast<long long>(data.size()) / p.Channels();
    switch (s.loadMode) {
    case 3:
        // Replacing 0 frames is a pure insert; a position past the end becomes an append.
        s.replaceFrames(std::min<long long>(s.toFrames(s.insertPosMs), p.SampleCount()), 0, std::move(data));
        break;
    case 2: {
        const long long at = std::min<long long>(s.toFrames(s.mixPosMs), p.SampleCount());
        // Only the overlap is taken from the sound: at frame 900 of 1000, a 300-frame clip is
        // mixed with the last 100.
        const long long count = std::min(frames, p.SampleCount() - at);
        s.replaceFrames(at, count, wavplayer::Mix(p.sound().copy(at, count), data, 100, 100));
        break;
    }
    default:
        // Every other load mode appends at the end.
        s.replaceFrames(p.SampleCount(), 0, std::move(data));
        break;
    }
    s.reportEdit(true);
    return 0;
}

} // namespace recorder
