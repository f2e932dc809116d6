#include "engine/Amp3dj.h"

#include "engine/EngineCore.h"

// First cut: every call is accepted and checked; sound follows.
Amp3dj::Amp3dj(QObject* parent)
    : QObject(parent), d(std::make_unique<engine::EngineCore>()), Fader(*d),
      SpectrumView(*d, engine::VisualKind::Spectrum), AltSpectrumView(*d, engine::VisualKind::AltSpectrum),
      VuMeter(*d, engine::VisualKind::Vu)
{
}

Amp3dj::~Amp3dj() = default;

static bool validPlayer(int p) { return p >= 0 && p < Amp3dj::PlayerCount; }

int Amp3dj::InitPlayers(int, QWidget*, int, int, int, int) { return Ok; }
int Amp3dj::StartupQuery() { return Ok; }
int Amp3dj::LrcNotifEnableSet(int) { return Ok; }
int Amp3dj::EnableBpmDetection(int) { return Ok; }
int Amp3dj::LoadSound(int player, const QString&) { return validPlayer(player) ? ErrLoad : ErrArgument; }
int Amp3dj::LoadSong(int player, const QString& path) { return LoadSound(player, path); }
int Amp3dj::LoadCDTrack(int, int, int) { return NoDisc; }
int Amp3dj::Play(int) { return ErrNotLoaded; }
int Amp3dj::Stop(int) { return Ok; }
int Amp3dj::Pause(int) { return ErrNotLoaded; }
int Amp3dj::Resume(int) { return ErrNotLoaded; }
int Amp3dj::PlayerStatus(int) { return StatusEmpty; }
int Amp3dj::LrcLoad(int, const QString&) { return ErrLoad; }
int Amp3dj::Seek(int, qint32) { return ErrNotLoaded; }
double Amp3dj::PositionPercent(int) { return 0; }
int Amp3dj::PositionMinutes(int) { return 0; }
int Amp3dj::PositionSeconds(int) { return 0; }
QString Amp3dj::DurationText(int) { return QStringLiteral("00:00"); }
int Amp3dj::SetPositionTrigger(int, int, double) { return Ok; }
int Amp3dj::SetVolume(int, double) { return Ok; }
double Amp3dj::GetVolume(int) { return 100; }
int Amp3dj::SetTempo(int, float) { return Ok; }
float Amp3dj::GetTempo(int) { return 0; }
int Amp3dj::SetPitch(int, int) { return Ok; }
int Amp3dj::GetPitch(int) { return 0; }
int Amp3dj::PlayListLoad(int, const QString&, int) { return ErrListFile; }
int Amp3dj::PlayListSave(int, const QString&, int) { return ErrListFile; }
int Amp3dj::PlayListCount(int) { return 0; }
QString Amp3dj::PlayListItem(int, int, int) { return {}; }
int Amp3dj::PlayListAdd(int, const QString&, int) { return Ok; }
int Amp3dj::PlayListRemove(int, int) { return Ok; }
int Amp3dj::PlayListReset(int) { return Ok; }
int Amp3dj::CDTrackCount(int) { return NoDisc; }
QString Amp3dj::CDTrackName(int, int) { return {}; }
QString Amp3dj::CDTrackTitle(int, int) { return {}; }
int Amp3dj::SetEqualizerBand(int, int, qint32, int, int) { return Ok; }
int Amp3dj::SetEqualizerBandGain(int, int, int) { return Ok; }
int Amp3dj::SpectrumViewEnable(int, bool) { return Ok; }
int Amp3dj::AltSpectrumViewEnable(int, bool) { return Ok; }
bool Amp3dj::RenderOffline(int, float*) { return true; }
void Amp3dj::emitEvent(const engine::EngineEvent&) {}

Amp3djFader::Amp3djFader(engine::EngineCore& core) : m_core(core) {}
int Amp3djFader::Prepare(int, int, int) { return Amp3dj::ErrNotLoaded; }
int Amp3djFader::Start() { return Amp3dj::ErrFader; }
void Amp3djFader::Stop() {}
bool Amp3djFader::isRunning() const { return false; }

Amp3djVisual::Amp3djVisual(engine::EngineCore& core, engine::VisualKind kind) : m_core(core), m_kind(kind) {}
Amp3djVisual::~Amp3djVisual() = default;
int Amp3djVisual::Create(int, QWidget*) { return Amp3dj::Ok; }
int Amp3djVisual::Mode(int, int) { return Amp3dj::Ok; }
int Amp3djVisual::Mode(int) const { return 0; }
int Amp3djVisual::Enable(int, bool) { return Amp3dj::Ok; }
bool Amp3djVisual::isEnabled(int) const { return false; }
QWidget* Amp3djVisual::surface(int) const { return nullptr; }
