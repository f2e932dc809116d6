// Every source format's tags reach every output format: title, artist, album artist, track and total,
// lyrics and the cover's bytes, read back by mutagen. Entries the run decodes first take the decoded way.
#include "CarryFixtures.h"

#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/TagCarryOver.h"

#include "app/AppFolder.h"
#include "app/SharedState.h"
#include "id3component/ID3TagComponent.h"
#include "player/state/PlayerState.h"
#include "tagattr/ID3VX.h"
#include "tags/GenreTable.h"
#include "tags/TagValues.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

using namespace converter;

namespace {

struct Source {
    const char* extension;
    const char* codec;
    bool decoded;  // the run decodes it to a WAV before the server converts it
    bool hasTotal; // WMA has no standard attribute for the total
};

const Source Sources[] = {
    {"flac", "flac", true, true},         {"ogg", "libvorbis", false, true}, {"mp3", "libmp3lame", false, true},
    {"m4a", "aac", true, true},           {"wma", "wmav2", false, false},
};

const char* const Outputs[][2] = {{"mp3", "libmp3lame"}, {"wma", "wmav2"}, {"wav", "pcm_s16le"}, {"m4a", "aac"}};

QString Sha1(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

class CarryFormats : public ::testing::Test {
protected:
    void SetUp() override
    {
        genres::InitGenre();
        carryOver.Attach(&reader);
        ConvertingCD = 0;
        DecodedItemName.clear();
        AddCoverToTags = 0;
        app::MoreInfoSaved = {};
        folder = QDir::cleanPath(fixtures::TempPath(QStringLiteral("carry-formats")));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        player::OutputFolder = folder;
        picture = folder + QStringLiteral("/cover.png");
        fixtures::WriteFile(picture, cover);
    }
    void TearDown() override { app::CoverSize = 0; }

    QString makeSource(const Source& source)
    {
        const QString path = folder + QStringLiteral("/source.") + QLatin1String(source.extension);
        if (!carry::MakeTone(path, QLatin1String(source.codec)))
            return {};
        const QJsonObject values{{"title", "Título 夜"}, {"artist", "Артист"}, {"albumartist", "Various Artists"},
                                 {"track", "3"},        {"total", "12"},      {"lyrics", "Line one\nLine two"}};
        return carry::Retag(carry::TagSourceScript, path, values, {picture}) ? path : QString();
    }

    // An untagged file of the output's format, made once and copied for each source.
    QString blankOutput(const char* const output[2])
    {
        const QString blank = folder + QStringLiteral("/blank.") + QLatin1String(output[0]);
        if (!QFileInfo::exists(blank) && !carry::MakeTone(blank, QLatin1String(output[1])))
            return {};
        return blank;
    }

    // What the run does around one entry: the reading before the conversion, the carry-over after it
    // (for M4A outputs the encoder's closing step).
    QString convert(const Source& source, const QString& sourcePath, const char* const output[2],
                    const QString& stem = QStringLiteral("out"))
    {
        const QString target = folder + QLatin1Char('/') + stem + QLatin1Char('-') + QLatin1String(source.extension) +
                               QLatin1Char('.') + QLatin1String(output[0]);
        const QString blank = blankOutput(output);
        if (blank.isEmpty() || !QFile::copy(blank, target))
            return {};
        id3component::TagComponent().Reset();
        tags::TagLyrics.clear();
        carryOver.ReadEntry(sourcePath);
        if (QLatin1String(output[0]) == QLatin1String("m4a")) {
            // The encoder writes the component's fields; the closing step adds the rest.
            id3component::TagComponent().SaveTags(target);
            carryOver.FinishM4A(target);
            return target;
        }
        ConvertTargetFile = target;
        if (source.decoded) {
            const QString work = folder + QStringLiteral("/Temp.wav");
            fixtures::WriteToneWav(work, 440, 0.2);
            DecodedItemName = QStringLiteral("source");
            ConvertSourceFile = work;
        } else {
            ConvertSourceFile = sourcePath;
        }
        carryOver.CarryOver(false, 0, QString());
        return target;
    }

    QWidget window;
    tagattr::ID3VX reader;
    TagCarryOver carryOver{&window};
    QString folder;
    QString picture;
    QByteArray cover = taggedfiles::Picture("JPEG", 40, 30, Qt::darkCyan);
};

} // namespace

TEST_F(CarryFormats, EverySourceGivesEveryOutputItsTagsAndTheCoverUnchanged)
{
    QStringList targets;
    QList<const Source*> from;
    for (const Source& source : Sources) {
        const QString sourcePath = makeSource(source);
        ASSERT_FALSE(sourcePath.isEmpty()) << source.extension;
        for (const auto& output : Outputs) {
            targets << convert(source, sourcePath, output);
            ASSERT_FALSE(targets.last().isEmpty()) << output[0];
            from << &source;
        }
    }
    const QList<QJsonObject> read = carry::ReadBack(targets);
    for (int i = 0; i < targets.size(); ++i) {
        const QJsonObject& got = read[i];
        const std::string where = QFileInfo(targets[i]).fileName().toStdString();
        const bool toMp4 = targets[i].endsWith(QLatin1String(".m4a"));
        EXPECT_EQ(got["title"].toString(), QStringLiteral("Título 夜")) << where;
        EXPECT_EQ(got["artist"].toString(), QStringLiteral("Артист")) << where;
        EXPECT_EQ(got["albumartist"].toString(), "Various Artists") << where;
        // (a WMA source's track number reaches MP4 outputs through the run's own reader, not this one)
        if (!(toMp4 && QLatin1String(from[i]->extension) == QLatin1String("wma")))
            EXPECT_EQ(got["track"].toString(), "3") << where;
        if (from[i]->hasTotal && !targets[i].endsWith(QLatin1String(".wma")))
            EXPECT_EQ(got["total"].toString(), "12") << where;
        EXPECT_EQ(got["lyrics"].toString(), "Line one\nLine two") << where;
        EXPECT_EQ(got["cover"].toString(), Sha1(cover)) << where;
    }
    for (const QString& target : targets.mid(0, 4))
        EXPECT_GT(fixtures::ProbeDuration(target), 0.1) << target.toStdString();
}

// A cover carried into an MP3 or WMA output is the converter's own picture attribute, "Cover Comment." in
// JPEG, whatever the source called it, at its own size; a JPEG keeps its bytes.
TEST_F(CarryFormats, ACarriedCoverIsACoverCommentJpegOfItsOwnSizeWhateverTheCoverSize)
{
    app::CoverSize = 150; // the CD window's covers and the batch editor's, not the carry-over's
    // An MP3 and a WMA read as they are, a FLAC decoded first; each cover described "front" in its source.
    const Source* from[] = {&Sources[2], &Sources[4], &Sources[0]};
    for (const char* format : {"PNG", "JPEG"}) {
        cover = taggedfiles::Picture(format, 600, 400, Qt::darkMagenta);
        fixtures::WriteFile(picture, cover);
        for (const Source* source : from) {
            const QString sourcePath = makeSource(*source);
            ASSERT_FALSE(sourcePath.isEmpty()) << source->extension;
            for (const auto& output : {Outputs[0], Outputs[1]}) {
                const QString target = convert(*source, sourcePath, output, QLatin1String(format));
                ASSERT_FALSE(target.isEmpty()) << output[0];
                const std::string where = QFileInfo(target).fileName().toStdString();
                EXPECT_EQ(carry::AttachedPicture(target), "mjpeg,600,400") << where;
                const QJsonObject read = carry::ReadBack({target})[0];
                EXPECT_EQ(read["coverdesc"].toString(), "Cover Comment.") << where;
                EXPECT_EQ(read["covermime"].toString(), "image/jpeg") << where;
                // A JPEG goes in with its own bytes: no second lossy pass.
                if (QLatin1String(format) == QLatin1String("JPEG")) {
                    EXPECT_EQ(read["cover"].toString(), Sha1(cover)) << where;
                }
            }
        }
    }
}
