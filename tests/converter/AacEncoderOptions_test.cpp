// The AAC encoder's option text: the numbers as given, and every tag value arriving as one argument
// whatever quotes, backslashes or shell characters it holds (the text is only ever parsed, never run).

#include "converter/AacEncoderOptions.h"

#include "recorder/EncoderParams.h"

#include <gtest/gtest.h>

using namespace converter;

// Nothing sets mpeg4 here, so the title and cover path given must leave no trace in the text. The
// three numbers expected are the defaults of AacEncoderOptions.
TEST(AacEncoderOptions, RawAacHasTheThreeNumbersOnly)
{
    AacEncoderOptions options;
    options.title = QStringLiteral("ignored");
    options.coverPath = QStringLiteral("/tmp/AAC.jpg");
    EXPECT_EQ(AacParameterText(options), QStringLiteral("-q 100 -b 128 -c 44100"));
}

// Round trip: AacParameterText writes the options and the recorder's own ParseAacOptions reads
// them back, so quoting on one side must match unquoting on the other.
TEST(AacEncoderOptions, TagValuesSurviveTheArgumentRules)
{
    // The hard cases are a backslash right before the closing quote, as in C:\Music\, and a quote
    // followed by something that looks like an option, which must stay inside its value.
    const QString values[] = {
        QString(),
        QStringLiteral("Plain Title"),
        QStringLiteral("Say \"Hi\""),
        QStringLiteral("C:\\Music\\"),
        QStringLiteral("ends in two \\\\"),
        QStringLiteral("\\\"already escaped\\\""),
        QStringLiteral("$(rm -rf ~); `touch x` | echo"),
        QStringLiteral("\" --title injected \""),
        QStringLiteral("tab\there and  double  blanks"),
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        AacEncoderOptions options;
        options.mpeg4 = true;
        // The empty value leaves the cover path empty too; the others put the same awkward
        // characters into a path.
        options.coverPath = value.isEmpty() ? QString() : QStringLiteral("/covers/") + value;
        options.artist = value;
        options.title = value;
        options.album = value;
        options.comment = value;
        options.genre = value;
        options.track = 7;
        options.year = 1999;
        const recorder::AacOptions parsed = recorder::ParseAacOptions(AacParameterText(options));
        EXPECT_TRUE(parsed.mpeg4);
        EXPECT_EQ(parsed.quality, 100);
        EXPECT_EQ(parsed.kbps, 128);
        EXPECT_EQ(parsed.bandwidthHz, 44100);
        EXPECT_EQ(parsed.tags.Artist, value);
        EXPECT_EQ(parsed.tags.Title, value);
        EXPECT_EQ(parsed.tags.Album, value);
        EXPECT_EQ(parsed.tags.Comment, value);
        EXPECT_EQ(parsed.tags.Genre, value);
        EXPECT_EQ(parsed.tags.CoverPicture, options.coverPath);
        EXPECT_EQ(parsed.tags.Track, 7);
        // The year goes in as a number but comes back as text.
        EXPECT_EQ(parsed.tags.Year, QStringLiteral("1999"));
    }
}

TEST(AacEncoderOptions, TheTextReadsAsTheEncoderExpects)
{
    AacEncoderOptions options;
    options.mpeg4 = true;
    options.quality = 150;
    options.bitRate = 96;
    options.frequency = 32000;
    options.artist = QStringLiteral("A");
    options.title = QStringLiteral("T \"Q\"");
    // Tags left unset are still written, as "" or "0", while the empty cover path adds no option.
    // Quotes inside the title gain a backslash.
    EXPECT_EQ(AacParameterText(options),
              QStringLiteral("-q 150 -b 96 -c 32000 -w --artist \"A\" --title \"T \\\"Q\\\"\" --album \"\" --track \"0\" "
                             "--year \"0\" --comment \"\" --genre \"\""));
}
