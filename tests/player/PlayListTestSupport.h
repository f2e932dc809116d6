#pragma once
// The player window on the real engine with a play list of generated songs, for the play-list editing
// tests. Songs are short WAV files; the list is given its titles through the default play list's side
// file, so a title that differs from the file's name shows that no tag was read.

#include "BoxAnswerer.h"
#include "app/AppFolder.h"
#include "app/Wait.h"
#include "common/Fixtures.h"
#include "engine/Amp3dj.h"
#include "filepick/PickerState.h"
#include "player/PlayerTestSupport.h"
#include "player/playlist/DefaultList.h"
#include "player/playlist/PlayListView.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

class PlayListTest : public ::testing::Test {
public:
    // A short WAV file named name.wav; its path.
    static QString song(const QString& name)
    {
        const QString path = fixtures::TempPath(name + QStringLiteral(".wav"));
        if (!QFileInfo::exists(path)) {
            EXPECT_TRUE(fixtures::WriteToneWav(path, 440, 0.05));
        }
        return path;
    }

protected:
    void SetUp() override
    {
        using namespace player;
        playertest::wipeProgramFolder();
        BPMMode = 0;
        BPMOrderFastest = 1;
        SongPlaying = 0;
        NowPlayingIndex = 0;
        NowPlayingTitle.clear();
        PlayListOrdered = 0;
        SkipBeatMatchPrompts = 0;
        MessageAnswer = 0;
        CommandLineFile.clear();
        filepick::AddSongsMode = 0;
        window = std::make_unique<frmPlayerMain>();
        engine = window->Amp3dj1;
    }
    void TearDown() override { window.reset(); }

    // Loads the list of songs `names` through plst.m3u with side titles "Song <name>" and the tempos given.
    void loadList(const QStringList& names, const QStringList& tempos = {})
    {
        QByteArray list;
        QByteArray side;
        for (qsizetype i = 0; i < names.size(); ++i) {
            list += song(names.at(i)).toUtf8() + "\r\n";
            side += "Song " + names.at(i).toUtf8() + "\r\nAlbum " + names.at(i).toUtf8() + "\r\nArtist\r\n" +
                    tempos.value(i, QStringLiteral("000")).toUtf8() + "\r\n";
        }
        ASSERT_TRUE(fixtures::WriteFile(player::DefaultListFile(), list));
        ASSERT_TRUE(fixtures::WriteFile(player::DefaultListSideFile(), side));
        bool loaded = false;
        window->LoadDefaultPlayList(0, window->ListView1, [&] { loaded = true; });
        ASSERT_TRUE(app::WaitUntil([&] { return loaded; }, 10000));
    }

    // The titles shown, row by row.
    QStringList titles() const
    {
        QStringList shown;
        for (int row = 1; row <= window->ListRowCount(); ++row)
            shown << window->ListSubItem(row, 2);
        return shown;
    }

    // The engine's list 0 as song names (file names without ".wav").
    QStringList engineNames() const
    {
        QStringList names;
        for (int i = 0; i < engine->PlayListCount(0); ++i)
            names << QFileInfo(engine->PlayListItem(0, i, Amp3dj::FieldPath)).completeBaseName();
        return names;
    }

    // "Song A" ... for names A ...
    static QStringList songTitles(const QStringList& names)
    {
        QStringList shown;
        for (const QString& name : names)
            shown << QStringLiteral("Song ") + name;
        return shown;
    }

    void selectRow(int row) { window->ListView1->selectRow(row); }

    // Waits until no add or rebuild runs.
    bool settle()
    {
        return app::WaitUntil([&] { return !window->ListEditBusy(); }, 20000);
    }

    std::unique_ptr<player::frmPlayerMain> window;
    Amp3dj* engine = nullptr;
};
