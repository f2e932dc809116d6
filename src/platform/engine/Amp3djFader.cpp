/*
 * Checks the numbers of a crossfade and hands it to the shared EngineCore, which runs it. Prepare
 * must succeed before Start, which copies the public properties into a fresh FaderSettings, so a
 * property changed during a fade counts only from the next Start.
 */
#include "engine/Amp3djFader.h"

#include "engine/Amp3dj.h"
#include "engine/EngineCore.h"

Amp3djFader::Amp3djFader(engine::EngineCore& core) : m_core(core)
{
}

int Amp3djFader::Prepare(int fader, int incoming, int outgoing)
{
    const auto valid = [](int p) { return p >= 0 && p < Amp3dj::PlayerCount; };
    // One player cannot ramp up and down at once, so the two must differ.
    if (fader != 0 || !valid(incoming) || !valid(outgoing) || incoming == outgoing)
        return Amp3dj::ErrArgument;
    return m_core.faderPrepare(incoming, outgoing);
}

int Amp3djFader::Start()
{
    engine::FaderSettings settings;
    settings.enabled = Enabled;
    settings.setupSwitch = SetupSwitch;
    settings.fadeInTime = FadeInTime;
    settings.fadeOutTime = FadeOutTime;
    settings.fadeInDelay = FadeInDelay;
    settings.fadeOutDelay = FadeOutDelay;
    settings.startOffset = StartOffset;
    return m_core.faderStart(settings);
}

void Amp3djFader::Stop()
{
    m_core.faderStop();
}

bool Amp3djFader::isRunning() const
{
    return m_core.faderRunning();
}
