#pragma once
// AEConfig.dat, the audio editor's settings file: 79 lines in a fixed order, one value each. The
// window's controls travel in EditorControlValues; the editor's program-wide settings (EditorState.h)
// are read and written in place. Plain functions; GUI thread.

#include <QString>

#include <array>

namespace editor {

// The sliders in the file's order, with their ranges and design values.
enum EditorSlider { SliderAmpDec, SliderAmpInc, SliderEchoAmp, SliderEchoDelay, SliderFadeEnd, SliderFadeStart,
                    SliderNormalize, SliderStretch, SliderVolume, SliderGain, SliderCount };
constexpr std::array<int, SliderCount> SliderMaximum{100, 100, 100, 1000, 100, 100, 100, 200, 100, 100};
constexpr std::array<int, SliderCount> SliderDesignValue{25, 25, 30, 150, 100, 0, 98, 120, 50, 50};

// What the file keeps of the window's controls.
struct EditorControlValues {
    int OutputDeviceIndex = 0;
    int InputDeviceIndex = 0;
    bool SelectDuringPlay = true;
    bool ViewOption = false;
    QString WorkFolder; // written, never read back
    bool RedrawEnabled = true;
    bool HorizontalScaleEnabled = true;
    int HorizontalScaleUnit = 1;
    int VerticalScaleUnit = 1;
    bool HorizontalGrid = true;
    bool VerticalGrid = true;
    bool VerticalScaleEnabled = true;
    bool SaveExtraInfo = false;
    // The wave control's first eleven colours (all but the scales'), red + 256 green + 65536 blue.
    std::array<unsigned, 11> Colors{};
    std::array<int, SliderCount> Sliders = SliderDesignValue;
};

// The reader's steps: its defaults (the switches it sets to 1, the five preset colours), then, when the
// file exists, every line it holds, and then the after-reading steps (the use-original flags of WMA and
// AAC back to 0, line 44's SaveExtraInfo). True when the file exists. `lastSourceFolder` is line 41.
bool ReadEditorConfig(const QString& path, EditorControlValues& controls, QString& lastSourceFolder);
// Replaces the file with the 79 lines of the current values; false (the old file intact) on failure.
bool WriteEditorConfig(const QString& path, const EditorControlValues& controls, const QString& lastSourceFolder);

} // namespace editor
