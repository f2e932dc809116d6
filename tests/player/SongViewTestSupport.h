#pragma once
// The player window with songs in its play list for the list view, song panel, now-playing and lyrics
// tests: tagged MP3 files made from byte builders (no outside program per file), WAV tones, and the
// rebuild waited for on the event loop. The window's start-up never runs.

#include "app/Wait.h"
#include "common/Fixtures.h"
#include "engine/Amp3dj.h"
#include "player/playlist/PlayListView.h"
#include "player/state/PlayerState.h"
#include "player/window/frmPlayerMain.h"
#include "tags/TagFixtures.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

struct SongTags {
    QString title{};
    QString album{};
    QString artist{};
    QString tempo{};
    QString lyrics{};
    QColor cover{}; // no picture when invalid
    // More pictures after it, in this order: colour and picture type (3 front cover, 4 back cover...); an
    // invalid colour stands for bytes that are no picture.
    std::vector<std::pair<QColor, int>> pictures{};
};

inline QByteArray JpegOf(const QColor& colour)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// An MP3 file with an ID3v2.3 tag holding the given frames (empty texts are left out).
inline QString WriteTaggedMp3(const QString& name, const SongTags& tags)
{
    using namespace tagfix;
    QByteArray frames;
    const std::pair<const char*, QString> texts[] = {
        {"TIT2", tags.title}, {"TALB", tags.album}, {"TPE1", tags.artist}, {"TBPM", tags.tempo}};
    for (const auto& [id, text] : texts) {
        if (!text.isEmpty())
            frames += Frame(id, Latin1(text));
    }
    if (!tags.lyrics.isEmpty())
        frames += Frame("USLT", QByteArray(1, '\0') + "eng" + QByteArray(1, '\0') + tags.lyrics.toLatin1());
    if (tags.cover.isValid())
        frames += Frame("APIC", QByteArray(1, '\0') + "image/jpeg" + QByteArray(1, '\0') + '\x03' +
                                    QByteArray(1, '\0') + JpegOf(tags.cover));
    int n = 0;
    for (const auto& [colour, type] : tags.pictures) {
        const QByteArray data = colour.isValid() ? JpegOf(colour) : QByteArray("not a picture");
        frames += Frame("APIC", QByteArray(1, '\0') + "image/jpeg" + QByteArray(1, '\0') + static_cast<char>(type) +
                                    "p" + QByteArray::number(++n) + QByteArray(1, '\0') + data);
    }
    return WriteTemp(name, Tag(3, frames) + Mp3Audio());
}

inline QString WriteTone(const QString& name)
{
    const QString path = fixtures::TempPath(name);
    EXPECT_TRUE(fixtures::WriteToneWav(path, 440, 0.2));
    return path;
}

class SongViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace player;
        BPMMode = 0;
        SongPlaying = 0;
        NowPlayingView = 0;
        ShowLyrics = 1;
        LyricsFontSize = 8;
        LyricsBold = 1;
        BigLyricsFontSize = 12;
        BigLyricsBold = 1;
        DeckAListIndex = DeckBListIndex = 0;
        window = std::make_unique<frmPlayerMain>();
        engine = window->Amp3dj1;
    }

    // Puts the paths into the engine's list 0 and rebuilds the list view, waiting for its end.
    void load(const QStringList& paths)
    {
        for (const QString& path : paths)
            engine->PlayListAdd(0, path, engine->PlayListCount(0));
        fill();
    }

    void fill()
    {
        window->FillListView(0, window->ListView1);
        ASSERT_TRUE(app::WaitUntil([this] { return !window->ListFilling(); }, 20000));
    }

    // The list area of the design's window height with seven song panels (VisiblePanels 6), or `height`.
    void arrange(double height = 3520 + 7 * 1620) { window->ArrangeControls(14865, height); }

    QString cell(int row, int column) const { return window->ListSubItem(row, column); }

    std::unique_ptr<player::frmPlayerMain> window;
    Amp3dj* engine = nullptr;
};
