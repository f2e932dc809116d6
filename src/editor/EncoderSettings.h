#pragma once
// The encoder settings' defaults, the text of an input-format entry, the numbers typed into the
// encoder dialogs' boxes, and the AAC encoder's option text. GUI thread.

#include <QString>
#include <QStringList>

namespace editor {

void SetMP3Defaults();
void SetWMADefaults();
// Also forgets the cover found beside the opened file.
void SetAACDefaults();
void SetWAVDefaults();

// One entry of the input-format lists: "44100 Hz, Stereo, 16 bits".
struct FormatEntry {
    int rate = 0;
    int channels = 0;
    int bits = 0;
};
// Reads the three fields of an entry; false when the text is not of that form ("----", empty, typed).
bool ReadFormatEntry(const QString& text, FormatEntry& entry);
QString FormatEntryText(int rate, int channels, int bits);
// The last entry that names exactly this rate, channel count and bits, or 0 when none does.
int LastMatchingEntry(const QStringList& entries, int rate, int channels, int bits);

// The number a box's text gives (blanks around it allowed); false when it gives none.
bool BoxNumber(const QString& text, double& value);

// The external encoder's options for a save: quality, bit rate and rate, and for M4A and MP4 the tag
// options from the tag component (the title only in whole-sound saves; the genre by name from the tag
// entry for a whole M4A save, else by the component's number) and the cover when asked for.
enum class AacSave { Aac, M4a, Mp4 };
QString AacParameterText(AacSave kind, bool selection);
// A value between double quotes that cannot end them early: its own quotes are dropped and backslashes
// before the closing quote doubled.
QString EncoderQuoted(const QString& value);

} // namespace editor
