// A mixed album through real runs of the converter window, into each of the formats a user converts to
// most: every output keeps its title, artist, album artist, track and total, lyrics and cover bytes, as
// mutagen reads them back; a damaged file in the middle is reported and the run goes on past it.
#include "CarryFixtures.h"
#include "RunFixture.h"

#include <QCryptographicHash>

namespace {

// The extension in the name matters twice: ffmpeg chooses the container by it, and TagSourceScript
// chooses the kind of tags to write.
struct Song {
    const char* name;
    QStringList codec; // ffmpeg's arguments after the tone
};

// Kept out of Album, so SetUp neither encodes nor tags it and no output is expected for it.
const char* const Damaged = "04b Damaged.flac";

// A song's position gives its track number, counted from 1. The length must agree with the total
// "7" in values() and with "7 of 8 converted" in the expected message.
const Song Album[] = {
    {"01 Lossless.flac", {"-c:a", "flac"}},   {"02 Vorbis.ogg", {"-c:a", "libvorbis"}},
    {"03 Layer3.mp3", {"-c:a", "libmp3lame"}}, {"04 Apple.m4a", {"-c:a", "aac"}},
    {"05 Windows.wma", {"-c:a", "wmav2"}},     {"06 Wave16.wav", {"-c:a", "pcm_s16le"}},
    {"07 Wave24.wav", {"-c:a", "pcm_s24le"}},
};

class AlbumRun : public ConversionRun {
protected:
    void SetUp() override
    {
        ConversionRun::SetUp();
        NoAACTagForm = 1;
        AACAddCover = 1;
        const QString picture = folder + "/cover.jpg";
        fixtures::WriteFile(picture, cover);
        const QString tone = folder + "/tone.wav";
        ASSERT_TRUE(fixtures::WriteToneWav(tone, 440, 0.4, 44100, 2));
        int track = 0;
        for (const Song& song : Album) {
            ++track;
            const QString path = input(QLatin1String(song.name));
            ASSERT_TRUE(fixtures::FfmpegConvert(tone, path, song.codec)) << song.name;
            // Tagging comes after encoding because mutagen opens the finished file and adds to its
            // container.
            ASSERT_TRUE(carry::Retag(carry::TagSourceScript, path, values(track), {picture})) << song.name;
        }
        // 3000 letters x hold no FLAC header, so only the name says this is audio.
        ASSERT_TRUE(fixtures::WriteFile(input(Damaged), QByteArray(3000, 'x')));
    }

    // Serves both as the tags written by SetUp and as the values expected after the run. The
    // Cyrillic and Chinese characters show up any step that narrows text to an 8-bit code page.
    static QJsonObject values(int track)
    {
        return {{"title", QStringLiteral("Song %1 夜").arg(track)},
                {"artist", "Артист"},
                {"albumartist", "Various Artists"},
                {"track", QString::number(track)},
                {"total", "7"},
                {"lyrics", QStringLiteral("Words of song %1").arg(track)}};
    }

    // SetUp writes these bytes to cover.jpg and the test hashes them, so a picture that was
    // re-encoded on the way would fail even if it looked the same.
    const QByteArray cover = taggedfiles::Picture("JPEG", 36, 36, Qt::darkMagenta);
};

} // namespace

TEST_F(AlbumRun, EveryOutputFormatKeepsEveryTagOfEverySong)
{
    const QString coverSha = QString::fromLatin1(QCryptographicHash::hash(cover, QCryptographicHash::Sha1).toHex());
    const struct {
        OutputFormat format;
        const char* extension;
    } formats[] = {{OutputFormat::MP3, "mp3"},
                   {OutputFormat::WMA, "wma"},
                   {OutputFormat::M4A, "m4a"},
                   {OutputFormat::MP4, "mp4"},
                   {OutputFormat::ACM, "wav"}};
    // All formats share one window and one output folder, so each round first clears the files,
    // messages and both queue lists. A message left over would break the comparison with the whole
    // list below.
    for (const auto& f : formats) {
        SCOPED_TRACE(f.extension);
        QDir(folder + "/out").removeRecursively();
        QDir().mkpath(folder + "/out");
        messages.clear();
        window.lstQueue->clear();
        window.lstFullFileName->clear();
        QStringList names;
        for (const Song& song : Album)
            names << QLatin1String(song.name);
        // Index 4 puts the damaged file after songs 01 to 04, so three good songs still have to be
        // converted after the failure.
        names.insert(4, QLatin1String(Damaged));
        queue(names);
        window.TurnOn(f.format);
        ContinueOnError = 1;
        window.lstQueue->setCurrentRow(0);
        window.btnStartConversion->click();
        ASSERT_TRUE(waitForMessage());
        ASSERT_EQ(messages, QStringList{"Audio Converter: Conversion complete. Files saved in " + OutputFolder +
                                        "\r\n7 of 8 converted; failed:\r\n" +
                                        QDir::toNativeSeparators(input(Damaged)) +
                                        ": not audio that can be read, or damaged"});
        // Same order as Album, so index i means the same song in written, read and Album, and its
        // track is i + 1. "01 Lossless.flac" is expected as "01 Lossless.mp3" in the MP3 round.
        QStringList written;
        for (const Song& song : Album)
            written << folder + "/out/" + QFileInfo(QLatin1String(song.name)).completeBaseName() + "." +
                           QLatin1String(f.extension);
        // One Python run reads all seven files; if it fails on one of them, every object comes
        // back empty and the comparisons fail for each song.
        const QList<QJsonObject> read = carry::ReadBack(written);
        for (int i = 0; i < written.size(); ++i) {
            const std::string where = std::string(Album[i].name) + " -> " + f.extension;
            ASSERT_TRUE(QFileInfo::exists(written[i])) << where << ": " << outputs().join(", ").toStdString();
            const QJsonObject& got = read[i];
            const QJsonObject want = values(i + 1);
            for (const char* key : {"title", "artist", "albumartist", "lyrics"})
                EXPECT_EQ(got[key].toString(), want[key].toString()) << where << " " << key;
            // The track is not compared for the WMA song going into M4A or MP4. The total is not
            // compared for that song in any format, as TagSourceScript writes none into WMA.
            const bool fromWma = QByteArray(Album[i].name).endsWith(".wma");
            if (!(fromWma && (f.format == OutputFormat::M4A || f.format == OutputFormat::MP4)))
                EXPECT_EQ(got["track"].toString(), want["track"].toString()) << where;
            // WMA has no standard attribute for the total
            if (f.format != OutputFormat::WMA && !fromWma)
                EXPECT_EQ(got["total"].toString(), "7") << where;
            EXPECT_EQ(got["cover"].toString(), coverSha) << where;
        }
    }
}
