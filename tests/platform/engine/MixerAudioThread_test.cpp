// The audio thread's path allocates nothing: Mixer::render with four players running through tempo,
// pitch, the equalizer, volume glides, triggers, seeks, a crossfade and a song's end, while a replaced
// malloc counts every allocation made on the rendering thread.
#include "engine/DeckReader.h"
#include "engine/Equalizer.h"
#include "engine/Mixer.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVANE_COUNT_ALLOCATIONS 0 // the sanitizers own malloc; the run still shows them the threads at work
#else
#define KORVANE_COUNT_ALLOCATIONS 1
#endif

namespace {
thread_local bool g_counting = false;
std::atomic<int> g_allocations{0};
} // namespace

#if KORVANE_COUNT_ALLOCATIONS
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);

void* malloc(size_t size) noexcept
{
    if (g_counting)
        ++g_allocations;
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept
{
    if (g_counting)
        ++g_allocations;
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size) noexcept
{
    if (g_counting)
        ++g_allocations;
    return __libc_realloc(pointer, size);
}
}
#endif

namespace {

using namespace engine;

constexpr qint64 SongFrames = Rate * 3;

std::shared_ptr<const std::vector<float>> Tone(double hz)
{
    auto pcm = std::make_shared<std::vector<float>>(static_cast<size_t>(SongFrames) * 2);
    for (qint64 i = 0; i < SongFrames; ++i)
        (*pcm)[static_cast<size_t>(i) * 2] = (*pcm)[static_cast<size_t>(i) * 2 + 1] =
            0.3f * float(std::sin(2 * M_PI * hz * double(i) / Rate));
    return pcm;
}

class Rig {
public:
    Rig()
    {
        std::array<DeckReader*, Players> pointers{};
        for (int p = 0; p < Players; ++p) {
            readers[p] = std::make_unique<DeckReader>();
            pointers[p] = readers[p].get();
        }
        mixer = std::make_unique<Mixer>(pointers);
    }

    void Send(Command c) { ASSERT_TRUE(mixer->send(c)); }

    void Load(int player, double hz)
    {
        serial[player]++;
        readers[player]->setSource(MakeMemorySource(Tone(hz)), serial[player]);
        Command c{CommandType::Load, player};
        c.serial = serial[player];
        c.frame = SongFrames;
        Send(c);
    }

    void Seek(int player, qint64 frame)
    {
        serial[player]++;
        readers[player]->seek(serial[player], frame);
        Command c{CommandType::Seek, player};
        c.serial = serial[player];
        c.frame = frame;
        Send(c);
    }

    // Renders live (never waiting for the readers) with the allocations of this thread counted, then
    // empties the event queue as the GUI thread would.
    void Render(double seconds)
    {
        const int blocks = static_cast<int>(seconds * Rate / Block);
        for (int b = 0; b < blocks; ++b) {
            g_counting = true;
            mixer->render(out.data(), Block, false);
            g_counting = false;
            for (float s : out)
                peak = std::max(peak, std::abs(s));
            EngineEvent e;
            while (mixer->popEvent(e))
                ++events;
            // About real time, so the readers keep ahead as they would behind a sound card.
            std::this_thread::sleep_for(std::chrono::microseconds(2000));
        }
    }

    std::array<std::unique_ptr<DeckReader>, Players> readers;
    std::unique_ptr<Mixer> mixer;
    std::array<quint32, Players> serial{};
    std::vector<float> out = std::vector<float>(Block * 2);
    float peak = 0;
    int events = 0;
};

} // namespace

TEST(MixerAudioThread, RenderingAllocatesNothing)
{
    Rig rig;
    for (int p = 0; p < Players; ++p)
        rig.Load(p, 220.0 * (p + 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int p = 0; p < 3; ++p)
        rig.Send({CommandType::Play, p});
    Command tempo{CommandType::Tempo, 0};
    tempo.value = 10;
    rig.Send(tempo);
    Command pitch{CommandType::Pitch, 1};
    pitch.value = -20;
    rig.Send(pitch);
    Command band{CommandType::EqBand, 2};
    band.id = 5;
    band.biquad = PeakingBand(1000, 12);
    band.flag = true;
    rig.Send(band);
    Command boost{CommandType::EqPreGain, 2};
    boost.value = BoostGain(6);
    rig.Send(boost);
    Command trigger{CommandType::Trigger, 0};
    trigger.id = 1;
    trigger.value = 20;
    rig.Send(trigger);
    rig.Render(0.8);

    // Tempo and pitch swept across their whole range while playing, a seek, a glide and a crossfade.
    for (float percent : {-50.0f, 100.0f, 0.0f}) {
        tempo.value = percent;
        pitch.value = -percent / 2;
        rig.Send(tempo);
        rig.Send(pitch);
        rig.Render(0.1);
    }
    rig.Seek(1, Rate);
    Command volume{CommandType::Volume, 2};
    volume.value = 40;
    rig.Send(volume);
    Command fade{CommandType::FaderStart, 3};
    fade.fade.in = 3;
    fade.fade.out = 0;
    fade.fade.inTime = fade.fade.outTime = Rate / 2;
    fade.fade.inTo = fade.fade.outFrom = 100;
    rig.Send(fade);
    rig.Send({CommandType::Pause, 2});
    rig.Render(0.8);
    rig.Send({CommandType::Resume, 2});
    rig.Send({CommandType::Stop, 1});
    rig.Render(2.0); // the songs run to their ends

    if (KORVANE_COUNT_ALLOCATIONS) {
        EXPECT_EQ(g_allocations.load(), 0);
    }
    EXPECT_GT(rig.peak, 0.1f);
    EXPECT_GT(rig.events, 100);
}
