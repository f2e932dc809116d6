#pragma once
// One kind of the engine's displays (spectrum, alternative spectrum or VU meter), per player: Create
// puts a drawing surface over the whole of a host widget (it follows the host's size), Mode picks the
// look and Enable shows or hides it. The surface redraws itself about 25 times a second from the
// player's latest output, and sleeps while it has nothing new to show. Modes are listed in Amp3dj.h.
//
// Threads: GUI thread only.

#include <QPointer>

#include <array>

class QWidget;

namespace engine {
class EngineCore;
class VisualSurface;

enum class VisualKind { Spectrum, AltSpectrum, Vu };
} // namespace engine

class Amp3djVisual {
public:
    Amp3djVisual(engine::EngineCore& core, engine::VisualKind kind);
    ~Amp3djVisual();
    Amp3djVisual(const Amp3djVisual&) = delete;
    Amp3djVisual& operator=(const Amp3djVisual&) = delete;

    // Returns Amp3dj::Ok, or ErrArgument for a bad player or a null host. A second Create for the same
    // player replaces the first surface.
    int Create(int player, QWidget* host);
    int Mode(int player, int mode); // the mode is clamped to the kind's modes
    int Mode(int player) const;     // the current mode, -1 for a bad player
    int Enable(int player, bool on);
    bool isEnabled(int player) const;
    // The player sounds: a display that had gone to sleep on silence looks again.
    void wake(int player);

    // The surface of a player (null before Create), for tests.
    QWidget* surface(int player) const;

private:
    engine::EngineCore& m_core;
    engine::VisualKind m_kind;
    std::array<QPointer<engine::VisualSurface>, 4> m_surfaces;
    std::array<int, 4> m_modes{};
    std::array<bool, 4> m_enabled{};
};
