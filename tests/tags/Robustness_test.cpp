// Damaged files: every read returns, and what stood before the damage is kept.
#include "tags/TagFixtures.h"

#include "tags/clsID3.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <random>

using namespace tagfix;

namespace {

QByteArray RichFile()
{
    const QByteArray frames = Frame("TIT2", Latin1("first")) + Frame("TPE1", Latin1("second")) +
                              Frame("APIC", QByteArray("\0image/png\0\x03\0", 13) + QByteArray(300, 'p')) +
                              Frame("TALB", Latin1("fourth"));
    return Tag(3, frames, 0, 40) + Mp3Audio() + Lyrics3v2({{"IND", "10"}, {"LYR", "la la"}}) +
           ID3v1("v1 title", "v1 artist", "v1 album", "2000", "c", 2, 17);
}

clsID3& Read(const QByteArray& bytes)
{
    static clsID3 tag;
    static const QString path = fixtures::TempPath(QStringLiteral("damaged.mp3"));
    fixtures::WriteFile(path, bytes);
    tag.setFileName(path);
    return tag;
}

} // namespace

TEST(Robustness, TruncatedFilesKeepWhatWasRead)
{
    const QByteArray file = RichFile();
    const qsizetype titleEnd = 10 + 10 + 6;
    const qsizetype albumEnd = file.indexOf("TALB") + 10 + 7;
    for (qsizetype length = 0; length <= file.size(); length += (length < 600 ? 1 : 97)) {
        const clsID3& tag = Read(file.left(length));
        if (length >= titleEnd) {
            EXPECT_EQ(tag.Title(), QStringLiteral("first")) << length;
        }
        if (length >= albumEnd) {
            EXPECT_EQ(tag.Album(), QStringLiteral("fourth")) << length;
        }
    }
}

TEST(Robustness, OversizedLengthsEndTheWalk)
{
    QByteArray file = RichFile();
    // The picture frame claims 2 GB: the frames before it stay, the walk ends there.
    const qsizetype picture = file.indexOf("APIC");
    file.replace(picture + 4, 4, QByteArray("\x7F\xFF\xFF\xF0", 4));
    const clsID3& tag = Read(file);
    EXPECT_EQ(tag.Title(), QStringLiteral("first"));
    EXPECT_EQ(tag.Artist(), QStringLiteral("second"));
    EXPECT_EQ(tag.Album(), QStringLiteral("v1 album"));

    // A tag size far past the end of the file, an extended header larger than the tag, a huge Lyrics3 size.
    EXPECT_EQ(Read(QByteArray("ID3\x03\0\0\x7F\x7F\x7F\x7F", 10) + Frame("TIT2", Latin1("t"))).Title(), QStringLiteral("t"));
    EXPECT_TRUE(Read(QByteArray("ID3\x04\0\x40\0\0\0\x20", 10) + QByteArray("\x7F\x7F\x7F\x7F", 4) + QByteArray(28, 'x')).Title().isEmpty());
    EXPECT_EQ(Read(Mp3Audio() + "LYRICSBEGIN" + "999999LYRICS200").Lyrics(), QString());
    EXPECT_TRUE(Read(Mp3Audio() + "LYRICSBEGINLYR99999abc" + "000022LYRICS200").Lyrics3v2Exists());
}

TEST(Robustness, FramesPastTheCapAreLeftOut)
{
    const QByteArray huge = Frame("APIC", QByteArray("\0image/png\0\x03\0", 13) + QByteArray(33 * 1024 * 1024, 'p'));
    const clsID3& tag = Read(Tag(3, Frame("TIT2", Latin1("before")) + huge + Frame("TPE1", Latin1("after"))) + Mp3Audio());
    EXPECT_EQ(tag.Title(), QStringLiteral("before"));
    EXPECT_EQ(tag.Artist(), QStringLiteral("after"));
    EXPECT_EQ(tag.AttachedPictures()->Count(), 0);
    EXPECT_EQ(tag.Layer(), 1);
}

TEST(Robustness, FlippedBytesAlwaysReturn)
{
    const QByteArray file = RichFile().left(3000);
    std::mt19937 random(7);
    for (int i = 0; i < 400; ++i) {
        QByteArray damaged = file;
        for (int k = 0; k < 3; ++k)
            damaged[random() % damaged.size()] = static_cast<char>(random());
        const clsID3& tag = Read(damaged);
        EXPECT_GE(tag.Length(), 0);
    }
}

TEST(Robustness, ThousandsOfListFramesReadWithoutAStall)
{
    // A tag of a few megabytes can hold a hundred thousand tiny URL frames, each a new list item.
    constexpr int Count = 100000;
    QByteArray frames;
    frames.reserve(Count * 18);
    for (int i = 0; i < Count; ++i)
        frames += Frame("WOAR", "u" + QByteArray::number(i));
    QElapsedTimer timer;
    timer.start();
    const clsID3& tag = Read(Tag(3, frames) + Mp3Audio());
    EXPECT_EQ(tag.ArtistURL()->Count(), Count);
    EXPECT_LT(timer.elapsed(), 20000); // a fraction of a second; a walk of the list per item took minutes
}
