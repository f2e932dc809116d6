// The player window's settings procedures: SavePlayerConfig writes the settings files when the window
// closes; LoadPlayerConfig reads them at start-up and applies them to the controls and the engine.
#include "player/window/frmPlayerMain.h"

#include "app/Settings.h"

#include "player/skin/SkinImage.h"
#include "player/state/PlayerState.h"
#include "tags/TempoCache.h"

#include <QLabel>
#include <QListWidget>

namespace player {

bool frmPlayerMain::SavePlayerConfig()
{
    bool saved = SaveFavs();
    saved = SaveClipButtons() && saved;
    saved = WriteMainFilt(MainFiltPath()) && saved;
    saved = WriteOffsets(OffsetsPath()) && saved;
    QStringList clips;
    for (int i = 0; i < lstAutoClip->count(); ++i)
        clips.append(lstAutoClip->item(i)->text());
    saved = WriteAutoClip(AutoClipPath(), clips) && saved;
    SavedWindowState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    saved = WritePlayerConfig(PlayerConfigPath(), *this) && saved;
    // The window's own size and place (its normal ones when maximised), so that the next start keeps them.
    app::Settings().setValue(QStringLiteral("Player/Size"), normalGeometry().size());
    app::Settings().setValue(QStringLiteral("Player/Position"), normalGeometry().topLeft());
    return saved;
}

void frmPlayerMain::LoadPlayerConfig()
{
    StatsRange = 2;
    LoadFavs();
    LoadClipButtons();
    ReadMainFilt(MainFiltPath());
    ReadOffsets(OffsetsPath());
    StorePlayerConfigDefaults(*this);
    QStringList clips;
    if (ReadAutoClip(AutoClipPath(), clips)) {
        lstAutoClip->clear();
        lstAutoClip->addItems(clips);
    }
    ReadPlayerConfig(PlayerConfigPath(), *this);
    if (BPMMode == 0)
        BeatMatchOn = 0;
    DeckAVolume = AutoFadeVolume;
    DeckBVolume = AutoFadeVolume;
    tags::BPMCache.Load(tags::TempoCache::DefaultFile());
    applyLoadedSettings();
}

void frmPlayerMain::applyLoadedSettings()
{
    lblBoost->setText(QString::number(EQBoost - 4));
    SetEQ();
    btnHideLyrics[7]->setPicture(LyricsAutoScroll != 0 ? btnHideLyrics[8]->Picture() : btnHideLyrics[9]->Picture());
    SetVolume();
    btnHideLyrics[4]->setPicture(LyricsBold == 1 ? btnHideLyrics[5]->Picture() : btnHideLyrics[6]->Picture());
    if (ShowLyrics == 1) {
        lblShowLyrics->setText(QStringLiteral("Lyrics On"));
        btnShowLyrics->setPicture(17);
    } else {
        lblShowLyrics->setText(QStringLiteral("Lyrics Off"));
        btnShowLyrics->setPicture(18);
    }
    // Each press flips the switch: two presses draw the stored state.
    btnNowPlaying_Click();
    btnNowPlaying_Click();
    LoadStatsRange();
    ShowStats();
    lblCurrentEQ->setText(EQPresetNames[EQPresetIndex]);
    LoadPreset(EQPresetIndex);
    EQAppliedPreset = EQPresetIndex;
    SetEQ();
    for (int index : {0, 0, 1, 1, 5, 5, 2, 2})
        btnRound_Click(index);
    Image11_Click();
    Image11_Click();
}

} // namespace player
