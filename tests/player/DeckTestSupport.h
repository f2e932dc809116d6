#pragma once
// The player window on the real engine with generated songs in its play list, for the deck tests. The
// window's start-up never runs, so the engine's output stays off and RenderOffline plays the decks
// exactly, delivering the engine's events as it goes.

#include "BoxAnswerer.h"
#include "common/Fixtures.h"
#include "engine/Amp3dj.h"
#include "filepick/PickerState.h"
#include "player/playlist/PlayListModel.h"
#include "player/playlist/PlayListView.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QAbstractItemModel>
#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

class DeckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace player;
        DeckAListIndex = DeckBListIndex = 0;
        DeckAPlaying = DeckBPlaying = SongPlaying = 0;
        DeckAVolume = DeckBVolume = 100;
        NowPlayingIndex = AutoPlayCount = BeatStatsReset = LyricsJumped = 0;
        SongEndAlert = 0;
        LyricsAutoScroll = 1;
        SliderSound = 1;
        SliderSoundLevel = 4;
        NowPlayingView = 0;
        CueOffsets.clear();
        CommandLineFile.clear();
        SpeedPitchPaths = SpeedPitchSpeeds = SpeedPitchPitches = QStringList{QString()};
        window = std::make_unique<frmPlayerMain>();
        engine = window->Amp3dj1;
    }

    // Writes a tone of `seconds` as `name`.wav and appends it to the play list; returns its path.
    QString addSong(const QString& name, double seconds, double frequencyHz = 440)
    {
        const QString path = fixtures::TempPath(name + QStringLiteral(".wav"));
        EXPECT_TRUE(fixtures::WriteToneWav(path, frequencyHz, seconds));
        filepick::PickedFiles = QStringList{path};
        filepick::PickedFileLast = 0;
        window->AddFileToPlayList(0, window->ListView1);
        return path;
    }

    // Selects grid row `row` (from 1); 0 clears the selection.
    void selectRow(int row)
    {
        QAbstractItemModel* model = window->ListView1->model();
        window->ListView1->setCurrentIndex(row > 0 ? model->index(row - 1, 0) : QModelIndex());
    }

    void render(double seconds) { engine->RenderOffline(static_cast<int>(std::lround(seconds * Amp3dj::SampleRate))); }

    // Names grid row `row` on the deck and presses its Play (press and release), then lets it start.
    void playRow(int deck, int row)
    {
        selectRow(row);
        window->NameOnDeck(deck);
        press(deck);
        render(0.05);
    }

    void press(int deck)
    {
        if (deck == 0) {
            window->btnPlay_MouseDown(1, 0, 0, 0);
            window->btnPlay_MouseUp(1, 0, 0, 0);
        } else {
            window->btnPlay2_MouseDown(1, 0, 0, 0);
            window->btnPlay2_MouseUp(1, 0, 0, 0);
        }
    }

    // The tempo text (BPM column) of grid row `row` (from 1).
    void setTempo(int row, const QString& tempo)
    {
        window->ListModel->setCell(row - 1, player::PlayListModel::ColTempo, tempo);
    }

    QString caption(int deck) const { return window->Thetxt[deck == 0 ? 3 : 6]->text(); }

    std::unique_ptr<player::frmPlayerMain> window;
    Amp3dj* engine = nullptr;
};
