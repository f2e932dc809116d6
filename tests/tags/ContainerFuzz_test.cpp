// Smoke fuzzing of the MP4 and WMA readers: truncated and bit-flipped copies of tagged files must
// neither crash nor hang (run under the sanitizers by make test-asan).
#include "tags/M4ATags.h"
#include "tags/WMATags.h"

#include "TaggedFiles.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Reader = std::function<void(QIODevice&)>;

void Feed(const QByteArray& bytes, const Reader& read)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    read(buffer);
}

void Mutate(const QByteArray& seed, const Reader& read)
{
    QElapsedTimer timer;
    timer.start();
    for (qsizetype length = 0; length < seed.size(); length += 5)
        Feed(seed.left(length), read);
    QRandomGenerator random(1234);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = seed;
        const int flips = 1 + random.bounded(8);
        for (int i = 0; i < flips; ++i) {
            const auto at = static_cast<qsizetype>(random.bounded(static_cast<quint32>(bytes.size())));
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << random.bounded(8)));
        }
        Feed(bytes, read);
    }
    EXPECT_LT(timer.elapsed(), 60000);
}

const char* M4AScript = R"(
import sys
from mutagen.mp4 import MP4, MP4Cover
f = MP4(sys.argv[1])
f['\xa9nam'] = 'Title'
f['\xa9lyr'] = 'Lyrics'
f['trkn'] = [(3, 9)]
f['covr'] = [MP4Cover(open(sys.argv[2], 'rb').read(), imageformat=13)]
f.save()
)";

const char* WMAScript = R"(
import sys, struct
from mutagen.asf import ASF, ASFByteArrayAttribute
f = ASF(sys.argv[1])
f['Title'] = 'Title'
f['WM/Lyrics'] = 'Lyrics'
data = open(sys.argv[2], 'rb').read()
f['WM/Picture'] = [ASFByteArrayAttribute(struct.pack('<BI', 3, len(data)) + 'image/jpeg\0'.encode('utf-16-le') + b'\0\0' + data)]
f.save()
)";

QByteArray Seed(const QString& name, const QString& codec, const char* script)
{
    const QString path = fixtures::TempPath(name);
    const QString picture = path + QStringLiteral(".jpg");
    EXPECT_TRUE(taggedfiles::MakeAudio(path, codec, 0.2));
    EXPECT_TRUE(fixtures::WriteFile(picture, taggedfiles::Picture("JPEG", 8, 8)));
    EXPECT_TRUE(taggedfiles::Mutagen(QString::fromUtf8(script), path, {picture}));
    return fixtures::ReadFile(path);
}

} // namespace

TEST(ContainerFuzz, DamagedM4AFiles)
{
    const QByteArray seed = Seed(QStringLiteral("seed.m4a"), QStringLiteral("aac"), M4AScript);
    ASSERT_EQ(tags::ReadM4ATags(fixtures::TempPath(QStringLiteral("seed.m4a"))).title, QStringLiteral("Title"));
    Mutate(seed, [](QIODevice& device) { tags::ReadM4ATags(device); });
    // Nesting of boxes that claim the whole file, and a 64-bit size far beyond it.
    Feed(QByteArray::fromHex("00000000") + "moov" + QByteArray::fromHex("00000000") + "udta", [](QIODevice& d) { tags::ReadM4ATags(d); });
    Feed(QByteArray::fromHex("00000001") + "moov" + QByteArray::fromHex("7FFFFFFFFFFFFFFF"), [](QIODevice& d) { tags::ReadM4ATags(d); });
}

TEST(ContainerFuzz, DamagedWMAFiles)
{
    const QByteArray seed = Seed(QStringLiteral("seed.wma"), QStringLiteral("wmav2"), WMAScript);
    ASSERT_EQ(tags::ReadWMATags(fixtures::TempPath(QStringLiteral("seed.wma"))).title, QStringLiteral("Title"));
    Mutate(seed, [](QIODevice& device) { tags::ReadWMATags(device); });
}
