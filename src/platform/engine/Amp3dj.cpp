/*
 * Turns the public calls into calls on one shared EngineCore, held in d, and turns the core's
 * events back into Qt signals. Player and band numbers are checked here first, because the core
 * keeps its state per player; a bad one yields an error code or a neutral value such as 0. Fader
 * and the three displays are built on the same core, so a fade and a direct SetVolume act on the
 * same players. Events travel the other way, through the emitter set in the constructor to
 * emitEvent.
 */
#include "engine/Amp3dj.h"

#include "app/RuntimeText.h"
#include "cddrive/CdDisc.h"
#include "engine/DeckSource.h"
#include "engine/EngineCore.h"
#include "engine/PlayListFiles.h"
#include "engine/PlayLists.h"

#include <cmath>

namespace {

bool ValidPlayer(int player)
{
    return player >= 0 && player < Amp3dj::PlayerCount;
}
bool ValidBand(int band)
{
    return band >= 0 && band < Amp3dj::EqualizerBands;
}

// Shared by CDTrackName and CDTrackTitle, so a track without a title reads the same in both: track
// 1 gives "Track 01".
QString TrackNumber(int track)
{
    return QStringLiteral("Track %1").arg(app::FormatDigits(track, 2));
}

} // namespace

// Members are built in declaration order, so d exists before Fader and the displays bind to *d;
// declaring it after them would hand them a reference through an unset pointer. The emitter is set
// last because emitEvent uses the displays.
Amp3dj::Amp3dj(QObject* parent)
    : QObject(parent), d(std::make_unique<engine::EngineCore>()), Fader(*d),
      SpectrumView(*d, engine::VisualKind::Spectrum), AltSpectrumView(*d, engine::VisualKind::AltSpectrum),
      VuMeter(*d, engine::VisualKind::Vu)
{
    d->setEmitter([this](const engine::EngineEvent& event) { emitEvent(event); });
}

// Defined here because unique_ptr needs the complete EngineCore to delete it, and the header only
// declares that class. Members are destroyed in reverse order, so the displays and their surfaces
// go before the core they draw from.
Amp3dj::~Amp3dj() = default;

// The meaning of a, b and value depends on the type: a is a track, a trigger id or the left peak,
// b a percentage or the right peak, and value a tempo or a volume. A new event type needs its own
// case here, or it is dropped without a signal.
void Amp3dj::emitEvent(const engine::EngineEvent& e)
{
    using engine::EventType;
    switch (e.type) {
    case EventType::SongEnded:
        emit SongEnded(e.player);
        break;
    case EventType::PlayStarted:
        emit PlayStarted(e.player);
        break;
    case EventType::BeatLatched:
        emit BeatLatched(e.player);
        break;
    case EventType::SongStopped:
        emit SongStopped(e.player);
        break;
    case EventType::FadeFinished:
        emit FadeFinished(e.player);
        break;
    case EventType::PositionReset:
        emit PositionReset(e.player);
        break;
    case EventType::PeakLevels:
        // A peak event means the player is sounding, so it also wakes displays that went to sleep
        // on silence. Players without a surface are skipped inside wake.
        SpectrumView.wake(e.player);
        AltSpectrumView.wake(e.player);
        VuMeter.wake(e.player);
        emit PeakLevels(e.player, e.a, e.b);
        break;
    case EventType::BpmDetected:
        emit BpmDetected(e.player, e.value);
        break;
    case EventType::VolumeChanged:
        emit VolumeChanged(e.player, e.value);
        break;
    case EventType::PositionTriggerReached:
        emit PositionTriggerReached(e.player, e.a);
        break;
    case EventType::BufferingProgress:
        emit BufferingProgress(e.player, e.a, e.b);
        break;
    case EventType::SoundLoaded:
        emit SoundLoaded(e.player, e.a);
        break;
    case EventType::FaderActive:
        emit FaderActive(e.player);
        break;
    case EventType::FadeStarted:
        emit FadeStarted(e.player);
        break;
    case EventType::BufferingDone:
        emit BufferingDone(e.player, e.a);
        break;
    }
}

// --- set-up ---

int Amp3dj::InitPlayers(int, QWidget*, int, int, int, int)
{
    return d->start();
}
int Amp3dj::StartupQuery()
{
    return d->outputRunning() ? Ok : ErrNoOutput;
}
bool Amp3dj::NoOutputDevice() const
{
    return d->outputDeviceMissing();
}
bool Amp3dj::OutputSleeping() const
{
    return d->outputSleeping();
}
int Amp3dj::LrcNotifEnableSet(int)
{
    return Ok;
}

int Amp3dj::EnableBpmDetection(int on)
{
    d->setBpmDetection(on != 0);
    return Ok;
}

// --- decks ---

int Amp3dj::LoadSound(int player, const QString& path)
{
    return ValidPlayer(player) ? d->load(player, path) : ErrArgument;
}
int Amp3dj::LoadSong(int player, const QString& path)
{
    return LoadSound(player, path);
}

bool Amp3dj::CanLoadSong(const QString& path) const
{
    return engine::OpenFileSource(path) != nullptr;
}

int Amp3dj::LoadCDTrack(int player, int drive, int track)
{
    // The player is checked first, so a bad player with a bad drive gives ErrArgument. A drive
    // other than 0 counts as one without a disc, not as a bad argument.
    if (!ValidPlayer(player))
        return ErrArgument;
    if (drive != 0)
        return NoDisc;
    return d->loadCDTrack(player, track);
}

int Amp3dj::Play(int player)
{
    return ValidPlayer(player) ? d->play(player) : ErrArgument;
}
int Amp3dj::Stop(int player)
{
    return ValidPlayer(player) ? d->stop(player) : ErrArgument;
}
int Amp3dj::Pause(int player)
{
    return ValidPlayer(player) ? d->pause(player) : ErrArgument;
}
int Amp3dj::Resume(int player)
{
    return ValidPlayer(player) ? d->resume(player) : ErrArgument;
}
int Amp3dj::PlayerStatus(int player)
{
    // A bad player reads as empty, since callers expect a Status here and not a negative result
    // code.
    return ValidPlayer(player) ? d->status(player) : StatusEmpty;
}
int Amp3dj::LrcLoad(int player, const QString& path)
{
    return ValidPlayer(player) ? d->setLyrics(player, path) : ErrArgument;
}

// --- position ---

int Amp3dj::Seek(int player, qint32 position)
{
    // PositionUnit is read at each call, so it must be set before the seek it is meant for. With
    // the default of seconds, 90 means 1:30; with UnitPercent, 50 means the middle of the song.
    return ValidPlayer(player) ? d->seek(player, PositionUnit, position) : ErrArgument;
}

double Amp3dj::PositionPercent(int player)
{
    // An empty player has no frames, and this return keeps the division below from dividing by
    // zero.
    if (!ValidPlayer(player) || d->totalFrames(player) <= 0)
        return 0;
    return std::clamp(100.0 * double(d->positionFrames(player)) / double(d->totalFrames(player)), 0.0, 100.0);
}

int Amp3dj::PositionMinutes(int player)
{
    // Both divisions drop the remainder: 4,200,000 frames are 95 whole seconds, which gives 1
    // minute here and 35 in PositionSeconds.
    return ValidPlayer(player) ? static_cast<int>(d->positionFrames(player) / SampleRate / 60) : 0;
}

int Amp3dj::PositionSeconds(int player)
{
    // Evaluated left to right: frames to whole seconds first, then the remainder within the
    // minute.
    return ValidPlayer(player) ? static_cast<int>(d->positionFrames(player) / SampleRate % 60) : 0;
}

QString Amp3dj::DurationText(int player)
{
    const qint64 frames = ValidPlayer(player) ? d->totalFrames(player) : 0;
    // Adding half a second of frames before the division rounds to the nearest second: 110,250
    // frames (2.5 s) become 132,300 and give 3. The position counters round down instead, so they
    // can end one second short of this text.
    return app::FormatMS((frames + SampleRate / 2) / SampleRate);
}

int Amp3dj::SetPositionTrigger(int player, int id, double percent)
{
    // NaN compares false with everything, so a range clamp would let it through; it has to be
    // refused before the core sees it.
    if (!ValidPlayer(player) || !std::isfinite(percent))
        return ErrArgument;
    return d->setTrigger(player, id, percent);
}

// --- levels ---

int Amp3dj::SetVolume(int player, double volume)
{
    if (!ValidPlayer(player) || !std::isfinite(volume))
        return ErrArgument;
    return d->setVolume(player, volume);
}

double Amp3dj::GetVolume(int player)
{
    return ValidPlayer(player) ? d->volume(player) : 0;
}
int Amp3dj::SetTempo(int player, float percent)
{
    return ValidPlayer(player) ? d->setTempo(player, percent) : ErrArgument;
}
float Amp3dj::GetTempo(int player)
{
    return ValidPlayer(player) ? d->tempo(player) : 0;
}
int Amp3dj::SetPitch(int player, int pitch)
{
    return ValidPlayer(player) ? d->setPitch(player, pitch) : ErrArgument;
}
int Amp3dj::GetPitch(int player)
{
    return ValidPlayer(player) ? d->pitch(player) : 0;
}

// --- lists ---

int Amp3dj::PlayListLoad(int list, const QString& path, int)
{
    if (!engine::PlayLists::validList(list))
        return ErrArgument;
    return d->lists().load(list, path) ? Ok : ErrListFile;
}

int Amp3dj::PlayListSave(int list, const QString& path, int form)
{
    // The range test relies on the ListForm values running from FormM3U to FormWPL without a gap.
    if (!engine::PlayLists::validList(list) || form < FormM3U || form > FormWPL)
        return ErrArgument;
    return d->lists().save(list, path, form) ? Ok : ErrListFile;
}

int Amp3dj::PlayListCount(int list)
{
    return d->lists().count(list);
}
QString Amp3dj::PlayListItem(int list, int index, int field)
{
    return d->lists().item(list, index, field);
}

int Amp3dj::PlayListAdd(int list, const QString& path, int position)
{
    // A path that a list file could not hold is refused on entry, so that it does not surface
    // later when the list is saved.
    if (!engine::PlayLists::validList(list) || !engine::IsListEntry(path))
        return ErrArgument;
    d->lists().add(list, path, position);
    return Ok;
}

int Amp3dj::PlayListRemove(int list, int index)
{
    return d->lists().remove(list, index) ? Ok : ErrArgument;
}
int Amp3dj::PlayListReset(int list)
{
    return engine::PlayLists::validList(list) ? Ok : ErrArgument;
}

// --- CD ---

int Amp3dj::CDTrackCount(int drive)
{
    // The count and the error share one return value, so a caller must test for a negative number
    // before using it as a count.
    return drive == 0 ? cd::CdTrackCount() : NoDisc;
}

QString Amp3dj::CDTrackName(int drive, int track)
{
    // Another drive gets an empty CdTrackInfo instead of a lookup, so a wrong drive and a missing
    // track both end at the exists test.
    const cd::CdTrackInfo info = drive == 0 ? cd::CdTrack(track) : cd::CdTrackInfo();
    if (!info.exists)
        return {};
    // Rounded like DurationText: 7,960,050 frames (180.5 s) count as 181 seconds and show as
    // 03:01.
    return QStringLiteral("%1 (%2)").arg(TrackNumber(track),
                                         app::FormatMS((info.frames + SampleRate / 2) / SampleRate));
}

QString Amp3dj::CDTrackTitle(int drive, int track)
{
    const cd::CdTrackInfo info = drive == 0 ? cd::CdTrack(track) : cd::CdTrackInfo();
    if (!info.exists)
        return {};
    return info.title.isEmpty() ? TrackNumber(track) : info.title;
}

// --- equalizer ---

int Amp3dj::SetEqualizerBand(int player, int band, qint32 frequencyHz, int boost, int enabled)
{
    // Only the two indexes are checked here; frequency and boost go on as given, and any non-zero
    // enabled switches the band on.
    if (!ValidPlayer(player) || !ValidBand(band))
        return ErrArgument;
    return d->setEqualizerBand(player, band, frequencyHz, boost, enabled != 0);
}

int Amp3dj::SetEqualizerBandGain(int player, int band, int gain)
{
    if (!ValidPlayer(player) || !ValidBand(band))
        return ErrArgument;
    return d->setEqualizerGain(player, band, gain);
}

// --- displays ---

int Amp3dj::SpectrumViewEnable(int player, bool on)
{
    return SpectrumView.Enable(player, on);
}
int Amp3dj::AltSpectrumViewEnable(int player, bool on)
{
    return AltSpectrumView.Enable(player, on);
}

// --- offline ---

bool Amp3dj::RenderOffline(int frames, float* out)
{
    // A negative count gives false without reaching the core, the same answer as when the output
    // is running.
    return frames >= 0 && d->renderOffline(frames, out);
}
