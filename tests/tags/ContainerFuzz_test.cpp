// Smoke fuzzing of the MP4 and WMA readers: truncated and bit-flipped copies of tagged files must
// neither crash nor hang (run under the sanitizers by make test-asan).
#include "tags/M4ATags.h"
#include "tags/WMATags.h"

#include "TaggedFiles.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using Reader = std::function<void(QIODevice&)>;

// Runs the reader on a copy of the bytes, from position 0. QBuffer keeps a pointer to the array,
// so the copy is declared first and outlives the buffer.
void Feed(const QByteArray& bytes, const Reader& read)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    read(buffer);
}

// A buffer that remembers the largest read asked of it.
class WatchedBuffer : public QBuffer {
public:
    using QBuffer::QBuffer;
    qint64 largest = 0;

protected:
    // Records the size asked for, not the size delivered: QBuffer hands out at most what is left,
    // so a request made from a forged length would not show in the returned count.
    qint64 readData(char* data, qint64 maxSize) override
    {
        largest = std::max(largest, maxSize);
        return QBuffer::readData(data, maxSize);
    }
};

void Mutate(const QByteArray& seed, const Reader& read)
{
    QElapsedTimer timer;
    timer.start();
    // Starts with an empty file. The step of 5 moves the cut through 4-byte fields: lengths 0, 5,
    // 10 and 15 leave remainders 0, 1, 2 and 3.
    for (qsizetype length = 0; length < seed.size(); length += 5)
        Feed(seed.left(length), read);
    // The fixed seed repeats the same damage in every run, so a failure can be reproduced.
    QRandomGenerator random(1234);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = seed;
        // 1 to 8 flips, since bounded(8) gives 0 to 7. Two may hit the same bit and cancel out.
        // The seed must not be empty, or there is no byte to pick.
        const int flips = 1 + random.bounded(8);
        for (int i = 0; i < flips; ++i) {
            const auto at = static_cast<qsizetype>(random.bounded(static_cast<quint32>(bytes.size())));
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << random.bounded(8)));
        }
        Feed(bytes, read);
    }
    EXPECT_LT(timer.elapsed(), 60000);
}

// Leaves the file at its temporary path as well as returning the bytes; the tests read it again
// under the same name.
QByteArray Seed(const QString& name, bool m4a)
{
    const QString path = fixtures::TempPath(name);
    const QByteArray picture = taggedfiles::Picture("JPEG", 8, 8);
    const QString title = QStringLiteral("Title");
    const bool made = m4a ? taggedfiles::MakeM4A(path, {{QStringLiteral("\u00A9nam"), title}, {QStringLiteral("\u00A9lyr"), title},
                                                        {QStringLiteral("trkn"), QStringLiteral("3/9")}},
                                                 picture, 13, 0.2)
                          : taggedfiles::MakeWMA(path, {{QStringLiteral("Title"), title}, {QStringLiteral("WM/Lyrics"), title}},
                                                 picture, QStringLiteral("image/jpeg"), QStringLiteral("Cover"), 0.2);
    EXPECT_TRUE(made);
    return fixtures::ReadFile(path);
}

} // namespace

TEST(ContainerFuzz, DamagedM4AFiles)
{
    const QByteArray seed = Seed(QStringLiteral("seed.m4a"), true);
    // The intact file must parse first, or the damaged copies might exercise little more than an
    // early rejection.
    ASSERT_EQ(tags::ReadM4ATags(fixtures::TempPath(QStringLiteral("seed.m4a"))).title, QStringLiteral("Title"));
    Mutate(seed, [](QIODevice& device) { tags::ReadM4ATags(device); });
    // Nesting of boxes that claim the whole file, and a 64-bit size far beyond it.
    Feed(QByteArray::fromHex("00000000") + "moov" + QByteArray::fromHex("00000000") + "udta", [](QIODevice& d) { tags::ReadM4ATags(d); });
    // A size of 1 says that the true size follows the name as 64 bits. This one is the largest
    // signed value, so adding an offset to it would overflow.
    Feed(QByteArray::fromHex("00000001") + "moov" + QByteArray::fromHex("7FFFFFFFFFFFFFFF"), [](QIODevice& d) { tags::ReadM4ATags(d); });
}

TEST(ContainerFuzz, DamagedWMAFiles)
{
    const QByteArray seed = Seed(QStringLiteral("seed.wma"), false);
    ASSERT_EQ(tags::ReadWMATags(fixtures::TempPath(QStringLiteral("seed.wma"))).title, QStringLiteral("Title"));
    Mutate(seed, [](QIODevice& device) { tags::ReadWMATags(device); });
}

TEST(ContainerFuzz, ForgedSizesReadNoMoreThanTheFileHolds)
{
    // A WMA header that claims 100 MB, and MP4 values and appended lyrics whose boxes run to the end.
    QByteArray wma = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C") + QByteArray(14, '\0') + QByteArray(64, 'x');
    // The size follows the 16-byte identifier; the whole array is only 16 + 14 + 64 = 94 bytes
    // long.
    qToLittleEndian<quint64>(100'000'000, wma.data() + 16);
    // A size of 0 lets a box run to the end of the file, so the title is exactly the 64 bytes of
    // 'x' behind the last 4 zero bytes.
    const QByteArray m4a = QByteArray::fromHex("00000000") + "moov" + QByteArray::fromHex("00000000") + "meta" +
                           QByteArray(4, '\0') + QByteArray::fromHex("00000000") + "ilst" +
                           QByteArray::fromHex("00000000") + "\xA9nam" + QByteArray::fromHex("00000000") + "data" +
                           QByteArray::fromHex("00000001") + QByteArray(4, '\0') + QByteArray(64, 'x');
    const QByteArray lyrics = QByteArray::fromHex("00000000") + "\xA9lyr" + QByteArray(24, '\0') + "words";
    const struct {
        const char* name;
        QByteArray bytes;
        Reader read;
    } cases[] = {
        {"wma", wma, [](QIODevice& d) { tags::ReadWMATags(d); }},
        {"m4a", m4a, [](QIODevice& d) { EXPECT_EQ(tags::ReadM4ATags(d).title.size(), 64); }},
        {"lyrics", lyrics, [](QIODevice& d) { tags::ReadM4ATags(d); }},
    };
    for (const auto& c : cases) {
        QByteArray copy = c.bytes;
        WatchedBuffer buffer(&copy);
        // Unbuffered passes the reader's own request sizes on to readData; otherwise QIODevice
        // would ask in blocks of its own, larger than these arrays.
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        c.read(buffer);
        EXPECT_LE(buffer.largest, c.bytes.size()) << c.name;
    }
}
