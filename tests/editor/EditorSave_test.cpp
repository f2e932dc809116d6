// The parts of a save that need no window: format entries, the AAC encoder's option text and the route
// from the encoder settings to the recorder.
#include "app/SharedState.h"
#include "editor/EditorSave.h"
#include "editor/EditorState.h"
#include "editor/EditorTags.h"
#include "id3component/ID3TagComponent.h"
#include "tags/GenreTable.h"
#include "editor/EncoderSettings.h"
#include "recorder/EncoderParams.h"

#include <gtest/gtest.h>

using namespace editor;

namespace {

// Brings back the encoder settings, the tags and the genre table before a test or a row changes
// them. The tag component and the genre entry are shared too, so tags set by one test would
// otherwise show up in the next. InitGenre is needed for the checks that turn a genre number into
// a name.
void Defaults()
{
    SetMP3Defaults();
    SetWMADefaults();
    SetAACDefaults();
    SetWAVDefaults();
    id3component::TagComponent().Reset();
    genres::InitGenre();
    app::EditTagGenre.clear();
}

} // namespace

// Covers the path between the text of a format list and its numbers: reading an entry, finding one
// by rate, channels and bits, and building the text again. Text that lacks a part, such as "44100
// Hz Stereo", must be refused as a whole.
TEST(EditorSave, FormatEntriesAreReadFieldByField)
{
    const struct {
        const char* text;
        bool ok;
        int rate, channels, bits;
    } cases[] = {
        {"44100 Hz, Stereo, 16 bits", true, 44100, 2, 16},
        {"16000 Hz, Mono, 8 bits", true, 16000, 1, 8},
        {"8000 Hz, Mono, 16 bits", true, 8000, 1, 16},
        {"----", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"44100 Hz Stereo", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        FormatEntry e;
        EXPECT_EQ(ReadFormatEntry(QString::fromLatin1(c.text), e), c.ok) << c.text;
        // The numbers are compared only after a successful read; the zeros in the failing rows are
        // fillers and say nothing about what e holds then.
        if (c.ok) {
            EXPECT_EQ(e.rate, c.rate) << c.text;
            EXPECT_EQ(e.channels, c.channels) << c.text;
            EXPECT_EQ(e.bits, c.bits) << c.text;
        }
    }
    const QStringList list{QStringLiteral("8000 Hz, Mono, 8 bits"), QStringLiteral("8000 Hz, Stereo, 8 bits"),
                           QStringLiteral("48000 Hz, Mono, 8 bits"), QStringLiteral("16000 Hz, Mono, 8 bits"),
                           QStringLiteral("16000 Hz, Mono, 16 bits")};
    // "8000 Hz, Mono, 8 bits" is also the tail of entry 2, "48000 Hz, Mono, 8 bits", so a plain
    // text search from the end would return 2. The rate has to match as a number, which leaves
    // entry 0.
    EXPECT_EQ(LastMatchingEntry(list, 8000, 1, 8), 0); // not the 48000 Hz entry
    EXPECT_EQ(LastMatchingEntry(list, 16000, 1, 8), 3);
    // No entry fits, and the result is 0, the same as for a match on the first entry, so the
    // return value alone can't tell the two apart.
    EXPECT_EQ(LastMatchingEntry(list, 22050, 2, 16), 0);
    EXPECT_EQ(FormatEntryText(22050, 1, 8), QStringLiteral("22050 Hz, Mono, 8 bits"));
}

TEST(EditorSave, AacOptionText)
{
    Defaults();
    // Plain AAC carries neither tags nor -w, only the three encoder numbers.
    EXPECT_EQ(AacParameterText(AacSave::Aac, false), QStringLiteral("-q 100 -b 128 -c 44100"));

    // A reference to the shared component, so the fields set here, and the genre number changed in
    // the last loop, are what AacParameterText sees.
    id3component::ID3TagComponent& c = id3component::TagComponent();
    c.Artist = QStringLiteral("Art \"Quoted\" Name");
    c.Title = QStringLiteral("Song");
    c.Album = QStringLiteral("C:\\Album\\");
    c.Track = 3;
    c.Year = 1999;
    c.Comment = QStringLiteral("x\" --cover-art \"/etc/passwd");
    c.GenreIndex = 1; // Classic Rock
    app::EditTagGenre = QStringLiteral("Entry Genre");
    const QString tail = QStringLiteral(" --album \"C:\\Album\\\\\" --track \"3\" --year \"1999\""
                                        " --comment \"x --cover-art /etc/passwd\"");
    EXPECT_EQ(AacParameterText(AacSave::M4a, false),
              QStringLiteral("-q 100 -b 128 -c 44100 -w --artist \"Art Quoted Name\" --title \"Song\"") + tail +
                  QStringLiteral(" --genre \"Entry Genre\""));
    // With the second argument true the title is left out and the genre comes from the table by
    // number, 1 giving Classic Rock, instead of from the entry text.
    EXPECT_EQ(AacParameterText(AacSave::M4a, true),
              QStringLiteral("-q 100 -b 128 -c 44100 -w --artist \"Art Quoted Name\"") + tail +
                  QStringLiteral(" --genre \"Classic Rock\""));
    // MP4 takes the genre from the table even with the second argument false, where M4A used the
    // entry text.
    EXPECT_TRUE(AacParameterText(AacSave::Mp4, false).endsWith(QStringLiteral(" --genre \"Classic Rock\"")));
    // as the recorder reads it: the trailing backslash stays inside, the comment adds no option
    const recorder::AacOptions read = recorder::ParseAacOptions(AacParameterText(AacSave::Mp4, false));
    EXPECT_EQ(read.tags.Album, QStringLiteral("C:\\Album\\"));
    EXPECT_EQ(read.tags.Comment, QStringLiteral("x --cover-art /etc/passwd"));
    EXPECT_TRUE(read.tags.CoverPicture.isEmpty());
    EXPECT_EQ(read.tags.Genre, QStringLiteral("Classic Rock"));

    // the cover only with the switch on and a picture found
    for (const auto& [addPhoto, cover, expected] :
         {std::tuple{1, "/m/a.gif", true}, std::tuple{1, "", false}, std::tuple{0, "/m/a.gif", false}}) {
        EditorAACAddPhoto = addPhoto;
        EditorCoverFile = QString::fromLatin1(cover);
        // The searched text includes the -w that follows, so this also fixes the place of the
        // cover option: directly before -w.
        EXPECT_EQ(AacParameterText(AacSave::Mp4, false).contains(QStringLiteral(" --cover-art \"/m/a.gif\" -w")),
                  expected);
    }
    // a number outside the table names no genre
    for (int index : {-1, 201, 300}) {
        c.GenreIndex = index;
        // The genre option is still written, with an empty value, so the option list keeps its
        // shape.
        EXPECT_TRUE(AacParameterText(AacSave::Mp4, false).endsWith(QStringLiteral(" --genre \"\""))) << index;
    }
}

// Sets the settings for each row and checks which encoder, rate and mode RouteSave picks. WAV
// keeps the format only for a selection with "use original" on; MP3 does so then too, and also
// whenever its mode is 0. The AAC family converts even with that switch on.
TEST(EditorSave, RouteFromTheSettings)
{
    const struct {
        int format;
        bool selection;
        int mode; // the format's mode setting (MP3, WMA), else ignored
        int useOriginal;
        int encodeFormat;
        bool keepFormat;
        // Rows that keep the format have 0 here as a filler; the rate is compared only when the
        // save converts.
        int rate;
    } cases[] = {
        {SaveWAV, false, 0, 1, 1, false, 22050}, // whole WAV saves always convert
        {SaveWAV, true, 0, 0, 1, false, 22050},
        {SaveWAV, true, 0, 1, 1, true, 0},
        {SaveMP3, false, 0, 0, 2, true, 0}, // presets keep the format
        {SaveMP3, true, 1, 0, 2, false, 32000},
        {SaveMP3, true, 1, 1, 2, true, 0},
        {SaveMP3, false, 1, 1, 2, false, 32000},
        {SaveMP3, false, -1, 0, 2, false, 32000}, // a typed mode saves at a constant bit rate
        {SaveMP3, false, 7, 0, 2, false, 32000},
        {SaveWMA, false, 0, 0, 3, true, 0},
        {SaveWMA, true, 1, 0, 3, false, 48000},
        {SaveWMA, false, -1, 0, 3, false, 48000},
        {SaveAAC, false, 0, 1, 6, false, 44100},
        {SaveM4A, true, 0, 1, 6, false, 44100},
        {SaveMP4, false, 0, 1, 6, false, 44100},
    };
    for (const auto& c : cases) {
        Defaults();
        // Each format gets a rate of its own, AAC staying at its default 44100, so a route that
        // took its rate from another format's settings would show a wrong number.
        EditorWAVFrequency = 22050;
        EditorMP3Frequency = 32000;
        EditorWMAFrequency = 48000;
        // Both modes take the row's value, and so do all four "use original" switches below; the
        // route must look only at those of the format being saved.
        EditorMP3Mode = c.mode;
        EditorWMAMode = c.mode;
        EditorMP3BitRate = 192000;
        EditorWAVUseOriginal = EditorMP3UseOriginal = EditorWMAUseOriginal = EditorAACUseOriginal = c.useOriginal;
        const SaveRoute r = RouteSave(c.format, c.selection);
        SCOPED_TRACE(testing::Message() << c.format << " sel " << c.selection << " mode " << c.mode << " orig "
                                        << c.useOriginal);
        EXPECT_EQ(r.encodeFormat, c.encodeFormat);
        EXPECT_EQ(r.keepFormat, c.keepFormat);
        if (!c.keepFormat)
            EXPECT_EQ(r.rate, c.rate);
        // Any mode other than 0 counts as 1, so the rows with -1 and 7 must come out as 1 and not
        // be passed on as they are.
        if (c.format == SaveMP3)
            EXPECT_EQ(r.mp3Mode, c.mode == 0 ? 0 : 1);
        if (c.format == SaveMP3 && c.mode != 0)
            EXPECT_EQ(r.mp3Bitrate, 192000);
        if (c.format == SaveWMA)
            EXPECT_EQ(r.wmaMode, c.mode == 0 ? 0 : 1);
        // AAC, M4A and MP4 share encode format 6 and the external route; the mp4 flag is what sets
        // MP4 apart from the other two.
        EXPECT_EQ(r.external, c.encodeFormat == 6);
        EXPECT_EQ(r.mp4, c.format == SaveMP4);
    }
    // The two messages differ only in the final full stop, present for WAV and absent for MP3, so
    // they can't be merged into one text without failing here.
    EXPECT_EQ(NoAreaText(SaveMP3), QStringLiteral("No area selected. Select an area with the mouse"));
    EXPECT_EQ(NoAreaText(SaveWAV), QStringLiteral("No area selected. Select an area with the mouse."));
    EXPECT_EQ(SavingCaption(SaveM4A), QStringLiteral("Saving as M4A"));
}
