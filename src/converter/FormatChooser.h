#pragma once
// The converter's output format: twenty exclusive options of which one (or none) is on, the five quick
// formats the user picks from the Formats pop-up, and the test the run makes before it starts. Plain
// state: the window shows what it holds. GUI thread only.

#include <QString>

#include <array>

namespace converter {

// In the order in which the chosen format's name is looked up.
enum class OutputFormat {
    None,
    WMA,
    MP2,
    MP3,
    OGG,
    GSM,
    VOX,
    ACM,
    ADPCM,
    G726,
    G723,
    DSP,
    ULAW,
    PCM,
    AIFC,
    G721,
    ALAW,
    AAC,
    M4A,
    MP4,
    APE
};

struct FormatOption {
    OutputFormat format;
    const char* option; // the option's design name: "chWMA" ... "chAPE"
    const char* name;   // ChosenFormatName
    int number;         // the number stored in ChosenFormatIndex; 0 for APE, which is never stored
};
extern const std::array<FormatOption, 20> FormatOptions;

// The option of a format; null for None.
const FormatOption* OptionOf(OutputFormat format);
// The format stored as `number`; None for a number no option has.
OutputFormat FormatOfNumber(int number);

// The quick formats by index: 0 MP3, 1 MP4, 2 M4A, 3 WMA, 4 WAV.
struct QuickFormat {
    OutputFormat format;
    const char* menuItem;      // "mnuToMP3" ...
    const char* itemCaption;   // the menu item's caption and lblConversionFormat's text
    const char* windowCaption; // "Convert to MP3"
    const char* toCaption;     // lblTo: "Converting to MP3"
};
inline constexpr int QuickFormatCount = 5;
extern const std::array<QuickFormat, QuickFormatCount> QuickFormats;
// The pop-up's items, top to bottom, by quick index.
inline constexpr std::array<int, QuickFormatCount> QuickMenuOrder = {0, 3, 2, 1, 4};

// The player's five quick-format flags by quick index.
std::array<bool*, QuickFormatCount> QuickFormatFlags();
// All five flags off, then the one of `index` on (0..4; another index leaves all off).
void ChooseQuickFormat(int index);

class FormatChooser {
public:
    OutputFormat Chosen() const { return m_chosen; }
    bool IsOn(OutputFormat format) const { return format != OutputFormat::None && m_chosen == format; }
    // Turns one option on and every other off.
    void TurnOn(OutputFormat format) { m_chosen = format; }

    // Applies the quick-format flags (by quick index) in the order MP3, M4A, MP4, WMA, WAV: each flag that is
    // on selects its format and the last one applied stays; none on selects MP4. Returns the quick index that
    // stays selected.
    int SetType(const std::array<bool, QuickFormatCount>& flags);

    // 1 when one of the nineteen options other than APE is on, else 0.
    int CheckOK() const;
    // The chosen option's name; empty when none is on.
    QString FormatName() const;

private:
    OutputFormat m_chosen = OutputFormat::None;
};

} // namespace converter
