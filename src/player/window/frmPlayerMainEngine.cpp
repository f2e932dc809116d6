// The playback engine on the player window: its set-up at start-up, with the deck displays hosted in
// the window's spectrum and VU boxes, and the notice when the machine has no sound device.
#include "player/window/frmPlayerMain.h"

#include "engine/Amp3dj.h"
#include "player/skin/SkinPanel.h"

#include <QLabel>

#include <cstdio>

namespace player {

void frmPlayerMain::setupEngine()
{
    Amp3dj1->InitPlayers(4, this, 0, 0, 0, 0);
    Amp3dj1->StartupQuery();
    // Without a sound device the decks play into a silent sink: say so once, rather than play unheard.
    if (Amp3dj1->NoOutputDevice()) {
        const QString notice = QStringLiteral("No sound output device \u2013 playing silently");
        lblCurrent->setText(notice);
        std::fprintf(stderr, "%s\n", qPrintable(notice));
    }
    for (int deck = 0; deck < 2; ++deck) {
        Amp3dj1->SpectrumView.Create(deck, BtnSpectrum[deck]);
        Amp3dj1->SpectrumView.Mode(deck, 4);
    }
    for (int deck = 0; deck < 2; ++deck)
        Amp3dj1->AltSpectrumView.Create(deck, BtnSpectrum[deck]);
    Amp3dj1->AltSpectrumView.Mode(0, 1);
    Amp3dj1->AltSpectrumView.Mode(1, 1);
    Amp3dj1->VuMeter.Create(0, PictureVU0);
    Amp3dj1->VuMeter.Create(1, PictureVU1);
    Amp3dj1->SpectrumViewEnable(0, true);
    Amp3dj1->SpectrumViewEnable(1, true);
    Amp3dj1->VuMeter.Enable(0, true);
    Amp3dj1->VuMeter.Enable(1, true);
    Amp3dj1->LrcNotifEnableSet(1);
    Amp3dj1->Fader.Enabled = true;
    SetFaderDefault();
    Amp3dj1->EnableBpmDetection(1);
    Amp3dj1->PositionUnit = Amp3dj::UnitSeconds;
}

} // namespace player
