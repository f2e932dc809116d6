// The preparator on a memory source: pieces of a fixed size, the end of the source, 8-bit sources.
#include "ripper/PCMPreparator.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace quillon;

namespace {

// A source that is also its own info object, with m_at as the read position. InitConversion
// receives it once and later GetSamples calls draw from it, so it has to outlive them.
class MemorySource : public ISoundStream, public ISoundInfo {
public:
    MemorySource(QByteArray data, int bits, bool force16)
        : m_data(std::move(data))
        , m_format(BuildWaveFormat(44100, 2, static_cast<uint16_t>(bits)))
        , m_force16(force16)
    {
    }
    ISoundInfo& Info() override { return *this; }
    // True as soon as the last byte is handed out, not on the next empty read, so the preparator
    // learns of the end while it still holds data to serve.
    bool EndOfStream() const override { return m_at >= m_data.size(); }
    const WaveFormat& WFXPointer() const override { return m_format; }
    int OpenSource(const QString&) override { return 0; }
    int CloseSource() override { return 0; }
    int Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) override
    {
        // cBytesRead goes in as well as out: it counts the bytes already in the buffer, and
        // reading goes on behind them. It must not exceed cBytes, since the unsigned difference
        // would wrap.
        const qsizetype n = std::min<qsizetype>(cBytes - cBytesRead, m_data.size() - m_at);
        std::memcpy(static_cast<char*>(pBuffer) + cBytesRead, m_data.constData() + m_at, static_cast<size_t>(n));
        m_at += n;
        cBytesRead += static_cast<uint32_t>(n);
        // A short read gives a nonzero result even when it delivered data; the caller has to take
        // the amount from cBytesRead.
        return cBytesRead < cBytes ? 5 : 0;
    }
    bool ReadError() const override { return false; }
    bool Force16Bit() const override { return m_force16; }
    int64_t position() const override { return 0; }
    int64_t Duration() const override { return 0; }

private:
    QByteArray m_data;
    qsizetype m_at = 0;
    WaveFormat m_format;
    bool m_force16;
};

struct CountingCallback : IDSPCallback {
    void Samples(int16_t*, uint32_t datalength, int16_t channels) override
    {
        ++calls;
        // The length is summed as bytes, not samples, so the total can be held against the size of
        // the source.
        bytes += datalength;
        EXPECT_EQ(channels, 2);
    }
    int calls = 0;
    uint32_t bytes = 0;
};

// The i / 7 term keeps the bytes from repeating every 256: byte 0 is 0, byte 256 is 36. The
// pattern repeats after 1792 bytes, which divides neither 16384 nor 88200, so a piece served twice
// or out of place shows up.
QByteArray Pattern(qsizetype size)
{
    QByteArray data(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        data[i] = static_cast<char>(i * 31 + i / 7);
    return data;
}

} // namespace

TEST(PCMPreparator, ServesFixedPiecesThenTheRest)
{
    // The last conversion holds several pieces: all of them come before the end.
    const QByteArray data = Pattern(88200 * 3 + 50000);
    MemorySource source(data, 16, true);
    CountingCallback callback;
    PCMPreparator preparator;
    uint32_t untouched = 77;
    // Before InitConversion the call fails and must leave the caller's count alone.
    EXPECT_FALSE(preparator.GetSamples(nullptr, 16, untouched));
    EXPECT_EQ(untouched, 77u);
    ASSERT_TRUE(preparator.InitConversion(source, callback, false));
    EXPECT_EQ(preparator.OutputBitsPerSample(), 16);
    EXPECT_EQ(preparator.OutputChannels(), 2);

    QByteArray out;
    std::vector<char> buffer(16384);
    for (;;) {
        uint32_t got = 0;
        ASSERT_TRUE(preparator.GetSamples(buffer.data(), 16384, got));
        out.append(buffer.data(), got);
        // The 314600 bytes make 19 full pieces and one of 3304. The end may be reported only with
        // that last one, although the source ran dry while several pieces were still waiting,
        // hence the test after the append.
        if (preparator.EndOfStream()) {
            EXPECT_EQ(got, static_cast<uint32_t>(data.size() % 16384));
            break;
        }
        ASSERT_EQ(got, 16384u);
    }
    EXPECT_EQ(out, data);
    // Three conversions of 88200 bytes and one of 50000.
    EXPECT_EQ(callback.calls, 4);
    EXPECT_EQ(callback.bytes, static_cast<uint32_t>(data.size()));
    EXPECT_TRUE(preparator.CloseConverter());
}

TEST(PCMPreparator, SourceEndingAtABoundary)
{
    const QByteArray data = Pattern(88200);
    MemorySource source(data, 16, true);
    CountingCallback callback;
    PCMPreparator preparator;
    ASSERT_TRUE(preparator.InitConversion(source, callback, false));
    std::vector<char> buffer(88200);
    uint32_t got = 0;
    ASSERT_TRUE(preparator.GetSamples(buffer.data(), 88200, got));
    EXPECT_EQ(got, 88200u);
    // With nothing left the call still succeeds; got goes in as 88200 and must come back as 0.
    ASSERT_TRUE(preparator.GetSamples(buffer.data(), 88200, got));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(preparator.EndOfStream());
}

TEST(PCMPreparator, EightBitSourcesStayEightBit)
{
    const QByteArray data = Pattern(44100 * 2);
    MemorySource source(data, 8, false);
    CountingCallback callback;
    PCMPreparator preparator;
    ASSERT_TRUE(preparator.InitConversion(source, callback, false));
    EXPECT_EQ(preparator.OutputBitsPerSample(), 8);
    // Ten bytes more than the source holds, so one call meets the end and has to report the true
    // amount.
    std::vector<char> buffer(data.size() + 10);
    uint32_t got = 0;
    ASSERT_TRUE(preparator.GetSamples(buffer.data(), static_cast<uint32_t>(buffer.size()), got));
    EXPECT_EQ(got, static_cast<uint32_t>(data.size()));
    EXPECT_EQ(QByteArray(buffer.data(), got), data);
    // The callback takes 16-bit samples, so 8-bit data passes it by.
    EXPECT_EQ(callback.calls, 0);

    // Forced to 16 bits, the same source widens: 0x80 is silence in 8-bit PCM.
    MemorySource forced(QByteArray(400, '\x80'), 8, false);
    // The preparator is used again without CloseConverter, so InitConversion has to clear the
    // ended state of the first source.
    ASSERT_TRUE(preparator.InitConversion(forced, callback, true));
    EXPECT_EQ(preparator.OutputBitsPerSample(), 16);
    // 400 one-byte samples become 400 two-byte samples, 800 bytes.
    ASSERT_TRUE(preparator.GetSamples(buffer.data(), 800, got));
    EXPECT_EQ(got, 800u);
    EXPECT_EQ(QByteArray(buffer.data(), 800), QByteArray(800, '\0'));
    EXPECT_GE(callback.calls, 1);
}
