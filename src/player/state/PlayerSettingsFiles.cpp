/*
 * Saves and loads the player's settings as text files in which only the line position tells what a
 * value is. For PlayerConfig.dat one table, built by configFields, drives both the writer and the
 * reader, so the two cannot disagree on order; the other files have a writer and a reader that
 * must be changed together. Values move straight between the files and the program-wide variables,
 * except for PlayerConfigForm and the auto-clip list, which the caller passes in.
 * StorePlayerConfigDefaults has to run before ReadPlayerConfig, because it overwrites whatever was
 * loaded.
 */
#include "player/state/PlayerSettingsFiles.h"

#include "app/AppFolder.h"
#include "app/SettingsFile.h"
#include "app/SharedState.h"
#include "player/state/PlayerState.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <vector>

namespace player {

namespace {

constexpr int Int16Min = std::numeric_limits<qint16>::min();
constexpr int Int16Max = std::numeric_limits<qint16>::max();
constexpr int Int32Max = std::numeric_limits<qint32>::max();
constexpr int MinFadeButtonTime = 50; // ms

// A path with a line break cannot be kept in a one-value-per-line file without shifting every later value.
bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// One line of PlayerConfig.dat: its kind, its variable and the range a loaded number must lie in.
struct ConfigField {
    // The kind decides which one of the three pointers is set; the other two stay null, so it must
    // be checked before a pointer is followed.
    enum Kind { Number, Text, Flag } kind;
    int* number = nullptr;
    QString* text = nullptr;
    bool* flag = nullptr;
    int min = Int16Min;
    int max = Int16Max;
};

ConfigField number(int& value, int min = Int16Min, int max = Int16Max)
{
    return {ConfigField::Number, &value, nullptr, nullptr, min, max};
}
ConfigField text(QString& value)
{
    return {ConfigField::Text, nullptr, &value, nullptr};
}
ConfigField flag(bool& value)
{
    return {ConfigField::Flag, nullptr, nullptr, &value};
}

// The 59 lines in file order.
std::vector<ConfigField> configFields(PlayerConfigForm& form)
{
    // The pointers aim at the program-wide variables and into the given form, so the form must
    // outlive the returned table. The push order is the file format: a new entry in the middle
    // would make existing files load every later line into the wrong variable.
    std::vector<ConfigField> f;
    f.reserve(PlayerConfigValueCount);
    f.push_back(number(EQOn));
    f.push_back(number(AutoPlay));
    f.push_back(number(AutoFade));
    f.push_back(number(form.BeatMatchOn));
    f.push_back(number(form.EQPresetIndex, 0, EQPresetCount - 1));
    // Only the custom preset is saved, one gain per band: band 0 is element 16, band 1 is element
    // 33 and band 17 is element 305, the last of the 306.
    for (int band = 0; band < EQBandCount; ++band)
        f.push_back(number(EQPresets[band * EQPresetCount + EQCustomPreset]));
    f.push_back(text(DefaultMusicFolder));
    f.push_back(number(HideWizard));
    f.push_back(number(form.StatsRange, 0, 2));
    f.push_back(number(AutoClip));
    f.push_back(number(NowPlayingView));
    f.push_back(number(form.SavedWindowState, 0, 2));
    f.push_back(number(ShowLyrics));
    f.push_back(number(LyricsFontSize));
    f.push_back(number(LyricsBold));
    f.push_back(number(AutoFadeVolume, 0, 100));
    f.push_back(number(ClipVolume, 0, 60)); // 60 x 1.666 is the clip player's full volume
    f.push_back(number(EQBoost));
    f.push_back(number(LyricsAutoScroll));
    f.push_back(number(BigLyricsFontSize));
    f.push_back(number(BigLyricsBold));
    f.push_back(number(ClipListIndex, 0, Int16Max));
    f.push_back(number(CheckUpdates));
    // Fade times in milliseconds get the 32-bit range, since 16 bits would end at 32767 ms, under
    // 33 seconds.
    f.push_back(number(FadeInTime, 0, Int32Max));
    f.push_back(number(FadeOutTime, 0, Int32Max));
    f.push_back(number(FadeOutDelay, 0, Int32Max));
    f.push_back(number(FadeInDelay, 0, Int32Max));
    f.push_back(number(FadeButtonTime, 0, Int32Max));
    f.push_back(number(FadeButtonStartOffset, 0, Int32Max));
    f.push_back(flag(QuickFormatMP3));
    f.push_back(flag(QuickFormatMP4));
    f.push_back(flag(QuickFormatM4A));
    f.push_back(flag(QuickFormatWMA));
    f.push_back(flag(QuickFormatWAV));
    f.push_back(number(BPMMode));
    f.push_back(number(SongEndAlert));
    f.push_back(number(BeatMatchStartOffset, 0, Int16Max));
    f.push_back(number(SliderSoundLevel, 1, 4));
    f.push_back(number(SliderSound));
    f.push_back(number(EarlyStop));
    f.push_back(number(EarlyStopCount, 0, Int16Max));
    f.push_back(number(BPMOrderFastest));
    return f;
}

} // namespace

QString PlayerConfigPath()
{
    return app::ProgramFile(QStringLiteral("PlayerConfig.dat"));
}
QString MainFiltPath()
{
    return app::ProgramFile(QStringLiteral("MainFilt.flt"));
}
QString OffsetsPath()
{
    return app::ProgramFile(QStringLiteral("Offsets.txt"));
}
QString AutoClipPath()
{
    return app::ProgramFile(QStringLiteral("AutoClip.dat"));
}
QString SpeedPitchPath()
{
    return app::ProgramFile(QStringLiteral("SpeedPitch.dat"));
}
QString ClipButtonsPath()
{
    return app::ProgramFile(QStringLiteral("ClipButtons.clp"));
}

// Sets only part of the fields; others, such as EQOn, DefaultMusicFolder and the quick-format
// flags, keep the value they have at the call.
void StorePlayerConfigDefaults(PlayerConfigForm& form)
{
    form.StatsRange = 2;
    NowPlayingView = 0;
    ShowLyrics = 1;
    LyricsFontSize = 8;
    LyricsBold = 1;
    AutoFadeVolume = 50;
    ClipVolume = 30;
    LyricsAutoScroll = 1;
    BigLyricsFontSize = 12;
    BigLyricsBold = 1;
    ClipListIndex = 1;
    CheckUpdates = 1;
    FadeInTime = 3000;
    FadeOutTime = 3000;
    FadeOutDelay = 0;
    FadeInDelay = 0;
    FadeButtonTime = 1000;
    BeatMatchStartOffset = 35;
}

bool WritePlayerConfig(const QString& path, const PlayerConfigForm& form)
{
    // configFields needs a form it can point into without const, so the argument is copied; the
    // copy lives until the loop is done.
    PlayerConfigForm copy = form;
    app::SettingsWriter writer(path);
    for (const ConfigField& field : configFields(copy)) {
        switch (field.kind) {
        case ConfigField::Number:
            writer.writeNumber(*field.number);
            break;
        case ConfigField::Text:
            writer.writeText(*field.text);
            break;
        case ConfigField::Flag:
            writer.writeBool(*field.flag);
            break;
        }
    }
    return writer.commit().ok();
}

void ReadPlayerConfig(const QString& path, PlayerConfigForm& form)
{
    app::SettingsReader reader(path);
    for (const ConfigField& field : configFields(form)) {
        // With a shorter file the remaining fields keep the values they had. Without this stop, a
        // flag would be assigned from a line that is not there.
        if (reader.atEnd())
            break;
        switch (field.kind) {
        case ConfigField::Number:
            reader.readInt(*field.number, field.min, field.max);
            break;
        case ConfigField::Text:
            reader.readText(*field.text);
            break;
        // A flag is assigned whatever its line holds: "true" or " True " gives true, while "1" or
        // an empty line gives false.
        case ConfigField::Flag:
            *field.flag = reader.nextLine().trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
            break;
        }
    }
    // A volume ramp needs at least one 50 ms step to end; the setup dialog never stores less.
    FadeButtonTime = std::max(FadeButtonTime, MinFadeButtonTime);
}

bool WriteMainFilt(const QString& path)
{
    app::SettingsWriter writer(path);
    for (int value : app::FileTypeFilters)
        writer.writeNumber(value);
    return writer.commit().ok();
}

void ReadMainFilt(const QString& path)
{
    // Filling first means that no flag from an earlier load survives when its line is missing or
    // unreadable.
    app::FileTypeFilters.fill(1);
    app::SettingsReader reader(path);
    for (int& value : app::FileTypeFilters)
        reader.readInt(value, Int16Min, Int16Max);
}

bool WriteOffsets(const QString& path)
{
    app::SettingsWriter writer(path);
    for (const CueOffset& entry : CueOffsets) {
        writer.writeText(entry.Title);
        writer.writeText(entry.Offset);
    }
    return writer.commit().ok();
}

void ReadOffsets(const QString& path)
{
    app::SettingsReader reader(path);
    if (!reader.exists())
        return;
    CueOffsets.clear();
    while (!reader.atEnd()) {
        CueOffset entry;
        reader.readText(entry.Title);
        // Set anew for each entry, so an unreadable offset, or a last title with no line after it,
        // gives 0 and not the previous entry's seconds.
        int seconds = 0;
        reader.readInt(seconds, Int16Min, Int16Max);
        entry.Offset = QString::number(seconds);
        CueOffsets.push_back(entry);
    }
}

bool WriteAutoClip(const QString& path, const QStringList& clips)
{
    app::SettingsWriter writer(path);
    for (const QString& clip : clips) {
        // The clip is left out while the others are still saved. The result reports only the
        // commit, so true does not mean that every clip was written.
        if (!holdsLineBreak(clip))
            writer.writeText(clip);
    }
    return writer.commit().ok();
}

bool ReadAutoClip(const QString& path, QStringList& clips)
{
    app::SettingsReader reader(path);
    if (!reader.exists())
        return false;
    clips.clear();
    while (!reader.atEnd()) {
        const QString clip = reader.nextLine();
        if (!clip.isEmpty() && QFileInfo(clip).isFile())
            clips.append(clip);
    }
    return true;
}

bool WriteSpeedPitch(const QString& path)
{
    app::SettingsWriter writer(path);
    for (int row = 1; row <= SpeedPitchCount(); ++row) {
        // The whole row is skipped, so each saved row stays three lines: path, speed, pitch.
        if (holdsLineBreak(SpeedPitchPaths.at(row)))
            continue;
        writer.writeText(SpeedPitchPaths.at(row));
        writer.writeText(SpeedPitchSpeeds.value(row));
        writer.writeText(SpeedPitchPitches.value(row));
    }
    return writer.commit().ok();
}

void ReadSpeedPitch(const QString& path)
{
    app::SettingsReader reader(path);
    while (!reader.atEnd()) {
        QString songPath, speed, pitch;
        reader.readText(songPath);
        reader.readText(speed);
        reader.readText(pitch);
        // Rows are added behind those already in memory, so a second load would enter each song
        // again. The three lists grow together, which keeps one index on the same song in each.
        SpeedPitchPaths.append(songPath);
        SpeedPitchSpeeds.append(speed);
        SpeedPitchPitches.append(pitch);
    }
}

} // namespace player
