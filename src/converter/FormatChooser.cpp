/*
 * Keeps the chosen output format and translates between its forms: the enum value, the stored
 * number, the display name and the quick-format index. Two constant tables hold the facts and the
 * lookups search them. The quick flags belong to the player; a caller passes their values to
 * SetType, which settles on one format, and CheckOK then tells whether a run may start with it.
 */
#include "converter/FormatChooser.h"

#include "player/state/PlayerState.h"

namespace converter {

// The stored numbers do not follow the table's order, and 1 to 19 each occur once. They are kept
// in the settings file, so renumbering would make a saved choice select another format.
const std::array<FormatOption, 20> FormatOptions = {{
    {OutputFormat::WMA, "chWMA", "WMA", 1},       {OutputFormat::MP2, "chMP2", "MP2", 2},
    {OutputFormat::MP3, "chMP3", "MP3", 3},       {OutputFormat::OGG, "chOGG", "OGG", 7},
    {OutputFormat::GSM, "chGSM", "GSM", 9},       {OutputFormat::VOX, "chVOX", "VOX", 10},
    {OutputFormat::ACM, "chACM", "WAV (PCM)", 8}, {OutputFormat::ADPCM, "chADPCM", "ADPCM", 11},
    {OutputFormat::G726, "chG726", "G.726", 16},  {OutputFormat::G723, "chG723", "G.723", 15},
    {OutputFormat::DSP, "chDSP", "DSP", 17},      {OutputFormat::ULAW, "chULAW", "U-LAW", 18},
    {OutputFormat::PCM, "chPCM", "RAW", 13},      {OutputFormat::AIFC, "chAIFC", "AIFC", 12},
    {OutputFormat::G721, "chG721", "G.721", 14},  {OutputFormat::ALAW, "chALAW", "A-LAW", 19},
    {OutputFormat::AAC, "chAAC", "AAC", 5},       {OutputFormat::M4A, "chM4A", "M4A", 6},
    {OutputFormat::MP4, "chMP4", "MP4", 4},       {OutputFormat::APE, "chAPE", "APE", 0},
}};

// The position here is the quick index that QuickFormatFlags, ChooseQuickFormat and SetType rely
// on, so all must change together.
const std::array<QuickFormat, QuickFormatCount> QuickFormats = {{
    {OutputFormat::MP3, "mnuToMP3", "MP3 - Mpeg layer 3 (Can show album info, cover image, lyrics)", "Convert to MP3",
     "Converting to MP3"},
    {OutputFormat::MP4, "mnuToMP4", "MP4 - Apple iTunes (Can show album info and cover image, lyrics)",
     "Convert to MP4", "Converting to MP4"},
    {OutputFormat::M4A, "mnuToM4A", "M4A - Apple iTunes (Can show album info and cover image, lyrics)",
     "Convert to M4A", "Converting to M4A"},
    {OutputFormat::WMA, "mnuToWMA", "WMA - Windows Media Audio (Can show album info, cover image, lyrics)",
     "Convert to WMA", "Converting to WMA"},
    {OutputFormat::ACM, "mnuToWAV", "WAV - Microsoft Wave Audio (Will burn to CD as standard audio)", "Convert to WAV",
     "Converting to WAV"},
}};

const FormatOption* OptionOf(OutputFormat format)
{
    // The result points into the constant table, so callers may keep it and must not free it.
    for (const FormatOption& option : FormatOptions)
        if (option.format == format)
            return &option;
    return nullptr;
}

OutputFormat FormatOfNumber(int number)
{
    // The test for 0 keeps "nothing stored" apart from APE, whose number is 0; without it, 0 would
    // select APE.
    for (const FormatOption& option : FormatOptions)
        if (option.number != 0 && option.number == number)
            return option.format;
    return OutputFormat::None;
}

std::array<bool*, QuickFormatCount> QuickFormatFlags()
{
    using namespace player;
    // Same order as QuickFormats. These are the player's own flags, so writing through the
    // pointers changes them directly.
    return {&QuickFormatMP3, &QuickFormatMP4, &QuickFormatM4A, &QuickFormatWMA, &QuickFormatWAV};
}

void ChooseQuickFormat(int index)
{
    const auto flags = QuickFormatFlags();
    // One pass both clears and sets, so no flag from an earlier choice survives.
    for (int i = 0; i < QuickFormatCount; ++i)
        *flags[static_cast<size_t>(i)] = i == index;
}

int FormatChooser::SetType(const std::array<bool, QuickFormatCount>& flags)
{
    // Stays -1 while no flag has been seen, which is how the MP4 fallback is recognised.
    int applied = -1;
    // The loop does not stop at the first hit, so later entries win. With MP3 and MP4 both on,
    // index 0 is applied, then index 1, and the result is MP4 and 1. M4A (2) comes before MP4 (1),
    // so MP4 wins over it.
    for (int index : {0, 2, 1, 3, 4}) {
        if (flags[static_cast<size_t>(index)]) {
            m_chosen = QuickFormats[static_cast<size_t>(index)].format;
            applied = index;
        }
    }
    if (applied < 0) {
        applied = 1;
        m_chosen = OutputFormat::MP4;
    }
    return applied;
}

int FormatChooser::CheckOK() const
{
    return m_chosen != OutputFormat::None && m_chosen != OutputFormat::APE ? 1 : 0;
}

QString FormatChooser::FormatName() const
{
    // None has no option, hence the null test before the name is read.
    const FormatOption* option = OptionOf(m_chosen);
    return option ? QString::fromLatin1(option->name) : QString();
}

} // namespace converter
