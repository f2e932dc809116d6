#pragma once
// Helpers of the player window's tests: a clean program folder, the start-up with a short wait, and a
// recorder of the engine calls that the equalizer and the clips make.

#include "app/AppFolder.h"
#include "app/Settings.h"
#include "app/Wait.h"
#include "engine/Amp3dj.h"
#include "player/deck/EngineCalls.h"
#include "player/window/frmPlayerMain.h"

#include <QDir>

#include <memory>

namespace playertest {

inline void wipeProgramFolder()
{
    QDir folder(app::AppFolder());
    const QStringList files = folder.entryList(QDir::Files);
    for (const QString& f : files)
        folder.remove(f);
    // The settings object keeps what it read; a wiped folder starts without them too.
    app::Settings().clear();
}

// Runs the whole start-up with a short start-up wait.
inline bool startUp(player::frmPlayerMain& window, const QSize& screen = QSize(1280, 1024))
{
    window.tmrInitDelay->setInterval(20);
    window.setScreenSize(screen);
    window.Form_Load();
    return app::WaitUntil([&] { return window.InitDelayDone == 1 && window.StartingUp == 0; }, 20000);
}

inline QString programFile(const char* name)
{
    return app::AppFolder() + QLatin1Char('/') + QLatin1String(name);
}

// Records each engine call as text, "SetVolume(3,50)", and passes it on to an engine when given one;
// without an engine, loads give `loadResult` and the status is `status`.
class RecordingCalls : public player::EngineCalls {
public:
    explicit RecordingCalls(Amp3dj* engine = nullptr) : m_engine(engine) {}

    QStringList calls;
    int loadResult = 0;
    int status = Amp3dj::StatusEmpty;

    // The calls whose text starts with `prefix`.
    QStringList only(const QString& prefix) const
    {
        QStringList found;
        for (const QString& call : calls) {
            if (call.startsWith(prefix))
                found << call;
        }
        return found;
    }

    int LoadSound(int player, const QString& path) override
    {
        log(QStringLiteral("LoadSound(%1,%2)").arg(player).arg(path));
        return m_engine ? m_engine->LoadSound(player, path) : loadResult;
    }
    int Play(int player) override
    {
        log(QStringLiteral("Play(%1)").arg(player));
        return m_engine ? m_engine->Play(player) : 0;
    }
    int Stop(int player) override
    {
        log(QStringLiteral("Stop(%1)").arg(player));
        return m_engine ? m_engine->Stop(player) : 0;
    }
    int PlayerStatus(int player) override { return m_engine ? m_engine->PlayerStatus(player) : status; }
    int SetVolume(int player, double volume) override
    {
        log(QStringLiteral("SetVolume(%1,%2)").arg(player).arg(volume));
        return m_engine ? m_engine->SetVolume(player, volume) : 0;
    }
    int SetTempo(int player, float percent) override
    {
        log(QStringLiteral("SetTempo(%1,%2)").arg(player).arg(percent));
        return m_engine ? m_engine->SetTempo(player, percent) : 0;
    }
    int SetPitch(int player, int pitch) override
    {
        log(QStringLiteral("SetPitch(%1,%2)").arg(player).arg(pitch));
        return m_engine ? m_engine->SetPitch(player, pitch) : 0;
    }
    void SetPositionUnit(int unit) override
    {
        log(QStringLiteral("PositionUnit=%1").arg(unit));
        if (m_engine)
            m_engine->PositionUnit = unit;
    }
    int Seek(int player, qint32 position) override
    {
        log(QStringLiteral("Seek(%1,%2)").arg(player).arg(position));
        return m_engine ? m_engine->Seek(player, position) : 0;
    }
    int SetEqualizerBand(int player, int band, qint32 frequencyHz, int boost, int enabled) override
    {
        log(QStringLiteral("SetEqualizerBand(%1,%2,%3,%4,%5)")
                .arg(player)
                .arg(band)
                .arg(frequencyHz)
                .arg(boost)
                .arg(enabled));
        return m_engine ? m_engine->SetEqualizerBand(player, band, frequencyHz, boost, enabled) : 0;
    }
    int SetEqualizerBandGain(int player, int band, int gain) override
    {
        log(QStringLiteral("SetEqualizerBandGain(%1,%2,%3)").arg(player).arg(band).arg(gain));
        return m_engine ? m_engine->SetEqualizerBandGain(player, band, gain) : 0;
    }

private:
    void log(const QString& call) { calls << call; }

    Amp3dj* m_engine;
};

// Puts a recorder between the window and its engine; returns it (owned by the window).
inline RecordingCalls* recordEngineCalls(player::frmPlayerMain& window, bool passOn = false)
{
    auto recorder = std::make_unique<RecordingCalls>(passOn ? window.Amp3dj1 : nullptr);
    RecordingCalls* raw = recorder.get();
    window.EQClipEngine = std::move(recorder);
    return raw;
}

} // namespace playertest
