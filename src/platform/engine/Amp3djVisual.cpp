/*
 * Keeps a drawing surface for each player, with its mode and its on/off state stored separately.
 * Mode and Enable store the value first and pass it on if a surface exists, and Create applies the
 * stored values to a new one, so they may be called in either order.
 */
#include "engine/Amp3djVisual.h"

#include "engine/Amp3dj.h"
#include "engine/EngineCore.h"
#include "engine/VisualSurface.h"

#include <algorithm>

namespace {
bool ValidPlayer(int player)
{
    return player >= 0 && player < Amp3dj::PlayerCount;
}
} // namespace

Amp3djVisual::Amp3djVisual(engine::EngineCore& core, engine::VisualKind kind) : m_core(core), m_kind(kind)
{
}

Amp3djVisual::~Amp3djVisual()
{
    // A QPointer turns null when its widget is deleted elsewhere, for example along with a parent,
    // so nothing is deleted twice.
    for (auto& surface : m_surfaces)
        delete surface.data();
}

int Amp3djVisual::Create(int player, QWidget* host)
{
    if (!ValidPlayer(player) || !host)
        return Amp3dj::ErrArgument;
    delete m_surfaces[player].data();
    auto* surface = new engine::VisualSurface(host, m_core.tap(player), m_kind);
    surface->setMode(m_modes[player]);
    // The stored state starts as false, so a surface stays hidden until Enable turns it on.
    surface->setVisible(m_enabled[player]);
    m_surfaces[player] = surface;
    return Amp3dj::Ok;
}

int Amp3djVisual::Mode(int player, int mode)
{
    if (!ValidPlayer(player))
        return Amp3dj::ErrArgument;
    // A mode of 7 becomes 1 on a VU meter and 4 on either spectrum.
    m_modes[player] = std::clamp(mode, 0, m_kind == engine::VisualKind::Vu ? 1 : 4);
    if (m_surfaces[player])
        m_surfaces[player]->setMode(m_modes[player]);
    return Amp3dj::Ok;
}

int Amp3djVisual::Mode(int player) const
{
    return ValidPlayer(player) ? m_modes[player] : -1;
}

int Amp3djVisual::Enable(int player, bool on)
{
    if (!ValidPlayer(player))
        return Amp3dj::ErrArgument;
    m_enabled[player] = on;
    if (m_surfaces[player])
        m_surfaces[player]->setVisible(on);
    return Amp3dj::Ok;
}

bool Amp3djVisual::isEnabled(int player) const
{
    return ValidPlayer(player) && m_enabled[player];
}

void Amp3djVisual::wake(int player)
{
    if (ValidPlayer(player) && m_surfaces[player])
        m_surfaces[player]->wake();
}

QWidget* Amp3djVisual::surface(int player) const
{
    return ValidPlayer(player) ? m_surfaces[player].data() : nullptr;
}
