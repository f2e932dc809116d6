/*
 * Loads and saves the editor's settings as a file of lines without keys, where a value is known
 * only by its position. The reader and the writer therefore have to go through the same lines in
 * the same order, and a line added, dropped or moved in one must be changed in the other. Control
 * values travel in the EditorControlValues passed in, while the encoder, MIDI and auto-stop
 * settings go straight to and from the editor's shared variables.
 */
#include "editor/EditorConfig.h"

#include "app/SettingsFile.h"
#include "editor/EditorState.h"

#include <cstdint>
#include <limits>

namespace editor {

namespace {

// Upper limits of 16-bit and 32-bit settings. The lower limit is written as -max - 1, giving
// -32768 for Short; the 64-bit type keeps that sum from overflowing for Long.
constexpr qint64 Short = std::numeric_limits<int16_t>::max();
constexpr qint64 Long = std::numeric_limits<int32_t>::max();
constexpr unsigned MaxColor = 0xFFFFFF;

// The colours the reader presets, by their place in the colour list.
struct PresetColor {
    int index;
    unsigned value;
};
// Places 4 to 7 have no preset, so those colours keep what the caller passed in.
constexpr std::array<PresetColor, 5> PresetColors{{{0, 65280}, {1, 65280}, {2, 32768}, {3, 12648447}, {8, 5592405}}};

// A numeric line of the file's tail: the setting it goes to and its width.
struct NumberLine {
    int* value;
    qint64 max;
};

} // namespace

// Returns false when the file doesn't exist; by then the presets are already in place, and the
// other values stay as the caller had them.
bool ReadEditorConfig(const QString& path, EditorControlValues& c, QString& lastSourceFolder)
{
    // Presets come before the file is opened, so they hold for a missing file too, and lines read
    // later can replace them.
    EditorAskFormat = 1;
    EditorMidiNormalize = 1;
    EditorCarriedValue46 = 1;
    EditorCarriedValue48 = 128;
    EditorCarriedValue49 = 1;
    EditorCarriedValue50 = 1;
    EditorMidiNoAutoGain = 1;
    for (const PresetColor& p : PresetColors)
        c.Colors[size_t(p.index)] = p.value;

    app::SettingsReader in(path);
    if (!in.exists())
        return false;
    in.readInt(c.OutputDeviceIndex, -Short - 1, Short);
    in.readInt(c.InputDeviceIndex, -Short - 1, Short);
    in.readBool(c.SelectDuringPlay);
    in.readBool(c.ViewOption);
    in.nextLine(); // the work folder is the program's own, whatever the file says
    in.readBool(c.RedrawEnabled);
    // This setting, both grids and the vertical scale take two lines each, and the writer repeats
    // the value. Reading one line fewer would shift everything after it.
    in.readBool(c.HorizontalScaleEnabled);
    in.readBool(c.HorizontalScaleEnabled);
    in.readInt(c.HorizontalScaleUnit, 1, 2);
    in.readInt(c.VerticalScaleUnit, 1, 2);
    in.readBool(c.HorizontalGrid);
    in.readBool(c.HorizontalGrid);
    in.readBool(c.VerticalGrid);
    in.readBool(c.VerticalGrid);
    in.readBool(c.VerticalScaleEnabled);
    in.readBool(c.VerticalScaleEnabled);
    for (unsigned& color : c.Colors)
        in.readInt(color, 0, MaxColor);
    for (int i = 0; i < SliderCount; ++i)
        in.readInt(c.Sliders[size_t(i)], 0, SliderMaximum[size_t(i)]);
    in.readInt(EditorAutoStopMinutes, -Long - 1, Long);
    in.readInt(EditorAutoStopSeconds, -Long - 1, Long);
    in.readInt(EditorAutoStopOn, -Short - 1, Short);
    in.readText(lastSourceFolder);
    in.readText(EditorSettingsFolder);
    in.nextLine(); // 43: always empty
    int extraInfo = 0;
    // Kept in a local until the end, because the setting is a bool and only an exact 1 turns it
    // on.
    const bool extraInfoRead = in.readInt(extraInfo, -Long - 1, Long);
    in.readInt(EditorAskFormat, -Short - 1, Short);
    in.readInt(EditorCarriedValue46, -Short - 1, Short);
    in.nextLine(); // 47: always empty
    in.readInt(EditorCarriedValue48, -Long - 1, Long);
    in.readInt(EditorCarriedValue49, -Short - 1, Short);
    in.readInt(EditorCarriedValue50, -Short - 1, Short);
    in.readText(EditorMidiFolder);
    const NumberLine rest[] = {
        {&EditorCarriedValue52, Short}, {&EditorMidiNoAutoGain, Short}, {&EditorMidiNormalize, Short},
        {&EditorAACQuality, Long},      {&EditorAACBitRate, Long},      {&EditorAACFrequency, Long},
        {&EditorAACBits, Long},         {&EditorAACChannels, Long},     {&EditorAACUseOriginal, Short},
        {&EditorAACAddPhoto, Short},    {&EditorMP3Frequency, Long},    {&EditorMP3Bits, Long},
        {&EditorMP3Channels, Long},     {&EditorMP3BitRate, Long},      {&EditorMP3Mode, Short},
        {&EditorMP3Preset, Short},      {&EditorMP3UseOriginal, Long},  {&EditorWMAMode, Long},
        {&EditorWMAFrequency, Long},    {&EditorWMABits, Long},         {&EditorWMAChannels, Long},
        {&EditorWMAQuality, Long},      {&EditorWMABitRate, Long},      {&EditorWMAUseOriginal, Long},
        {&EditorWAVFrequency, Long},    {&EditorWAVBits, Long},         {&EditorWAVChannels, Long},
        {&EditorWAVUseOriginal, Long},
    };
    for (const NumberLine& line : rest)
        in.readInt(*line.value, -line.max - 1, line.max);

    // These two lines are read to keep the position, but their values are dropped: both settings
    // start at 0 after a load. The MP3 and WAV counterparts keep what was read.
    EditorWMAUseOriginal = 0;
    EditorAACUseOriginal = 0;
    // Any other value leaves SaveExtraInfo as the caller set it; it isn't cleared here.
    if (extraInfoRead && extraInfo == 1)
        c.SaveExtraInfo = true;
    return true;
}

// Writes the lines in the reader's order. Single writes aren't checked; the result of the final
// commit tells whether the save worked.
bool WriteEditorConfig(const QString& path, const EditorControlValues& c, const QString& lastSourceFolder)
{
    app::SettingsWriter out(path);
    out.writeNumber(c.OutputDeviceIndex);
    out.writeNumber(c.InputDeviceIndex);
    out.writeBool(c.SelectDuringPlay);
    out.writeBool(c.ViewOption);
    // The reader skips this line, but it must be written to hold the fifth place.
    out.writeText(c.WorkFolder);
    out.writeBool(c.RedrawEnabled);
    out.writeBool(c.HorizontalScaleEnabled);
    out.writeBool(c.HorizontalScaleEnabled);
    out.writeNumber(c.HorizontalScaleUnit);
    out.writeNumber(c.VerticalScaleUnit);
    out.writeBool(c.HorizontalGrid);
    out.writeBool(c.HorizontalGrid);
    out.writeBool(c.VerticalGrid);
    out.writeBool(c.VerticalGrid);
    out.writeBool(c.VerticalScaleEnabled);
    out.writeBool(c.VerticalScaleEnabled);
    for (unsigned color : c.Colors)
        out.writeNumber(static_cast<qint64>(color));
    // a slider's value text as it stands: digits, no blanks
    for (int value : c.Sliders)
        out.writeText(QString::number(value));
    out.writeNumber(EditorAutoStopMinutes);
    out.writeNumber(EditorAutoStopSeconds);
    out.writeNumber(EditorAutoStopOn);
    out.writeText(lastSourceFolder);
    out.writeText(EditorSettingsFolder);
    out.writeText(QString());
    out.writeNumber(c.SaveExtraInfo ? 1 : 0);
    out.writeNumber(EditorAskFormat);
    out.writeNumber(EditorCarriedValue46);
    out.writeText(QString());
    for (int value : {EditorCarriedValue48, EditorCarriedValue49, EditorCarriedValue50})
        out.writeNumber(value);
    out.writeText(EditorMidiFolder);
    for (int value : {EditorCarriedValue52, EditorMidiNoAutoGain, EditorMidiNormalize, EditorAACQuality,
                      EditorAACBitRate, EditorAACFrequency, EditorAACBits, EditorAACChannels, EditorAACUseOriginal,
                      EditorAACAddPhoto, EditorMP3Frequency, EditorMP3Bits, EditorMP3Channels, EditorMP3BitRate,
                      EditorMP3Mode, EditorMP3Preset, EditorMP3UseOriginal, EditorWMAMode, EditorWMAFrequency,
                      EditorWMABits, EditorWMAChannels, EditorWMAQuality, EditorWMABitRate, EditorWMAUseOriginal,
                      EditorWAVFrequency, EditorWAVBits, EditorWAVChannels, EditorWAVUseOriginal})
        out.writeNumber(value);
    return out.commit().ok();
}

} // namespace editor
