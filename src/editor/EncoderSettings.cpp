/*
 * Holds the encoder defaults and converts between settings and text in both directions. The
 * format-entry functions share one wording, so what FormatEntryText writes for an ordinary format
 * can be read by ReadFormatEntry and found again by LastMatchingEntry. AacParameterText joins the
 * AAC settings, the tag component and the cover into one option string, with EncoderQuoted
 * guarding each text value.
 */
#include "editor/EncoderSettings.h"

#include "app/RuntimeText.h"
#include "app/SharedState.h"
#include "editor/EditorState.h"
#include "id3component/ID3TagComponent.h"
#include "tags/GenreTable.h"

#include <QRegularExpression>

namespace editor {

void SetMP3Defaults()
{
    EditorMP3Frequency = 44100;
    EditorMP3Bits = 16;
    EditorMP3Channels = 2;
    EditorMP3BitRate = 128000;
    EditorMP3Mode = 1;
    EditorMP3Preset = 1;
    EditorMP3UseOriginal = 0;
}

void SetWMADefaults()
{
    EditorWMAMode = 1;
    EditorWMAFrequency = 44100;
    EditorWMABits = 16;
    EditorWMAChannels = 2;
    EditorWMAQuality = 90;
    EditorWMABitRate = 128000;
    EditorWMAUseOriginal = 0;
}

void SetAACDefaults()
{
    EditorAACQuality = 100;
    EditorAACBitRate = 128;
    EditorAACFrequency = 44100;
    EditorAACBits = 16;
    EditorAACChannels = 2;
    EditorAACUseOriginal = 0;
    EditorAACAddPhoto = 0;
    EditorCoverFile.clear();
}

void SetWAVDefaults()
{
    EditorWAVFrequency = 44100;
    EditorWAVBits = 16;
    EditorWAVChannels = 2;
    EditorWAVUseOriginal = 0;
}

// On failure the entry is left untouched. The digit limits also keep the numbers within an int, at
// most 999999 for the rate.
bool ReadFormatEntry(const QString& text, FormatEntry& entry)
{
    // field by field: "16000 Hz, Mono, 8 bits" is 8 bits, and 8000 Hz is not 48000 Hz
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,6}) Hz, (Stereo|Mono), (\\d{1,2}) bits\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    entry.rate = m.captured(1).toInt();
    entry.channels = m.captured(2) == QLatin1String("Stereo") ? 2 : 1;
    entry.bits = m.captured(3).toInt();
    return true;
}

QString FormatEntryText(int rate, int channels, int bits)
{
    // Any channel count other than 2 is written as Mono; LastMatchingEntry applies the same rule.
    return QStringLiteral("%1 Hz, %2, %3 bits")
        .arg(rate)
        .arg(channels == 2 ? QStringLiteral("Stereo") : QStringLiteral("Mono"))
        .arg(bits);
}

// Of duplicate entries the later one wins. Since 0 is also a valid index, the result alone doesn't
// tell a match on the first entry from no match.
int LastMatchingEntry(const QStringList& entries, int rate, int channels, int bits)
{
    int found = 0;
    for (int i = 0; i < entries.size(); ++i) {
        FormatEntry e;
        if (ReadFormatEntry(entries[i], e) && e.rate == rate && e.channels == (channels == 2 ? 2 : 1) &&
            e.bits == bits)
            found = i;
    }
    return found;
}

bool BoxNumber(const QString& text, double& value)
{
    return app::ParseSettingsDouble(text, value);
}

QString EncoderQuoted(const QString& value)
{
    QString inner = value;
    inner.remove(QLatin1Char('"'));
    qsizetype tail = 0;
    // The size test comes first, so an empty value or one made only of backslashes ends the loop
    // in time.
    while (tail < inner.size() && inner.at(inner.size() - 1 - tail) == QLatin1Char('\\'))
        ++tail;
    inner.append(QString(tail, QLatin1Char('\\')));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString AacParameterText(AacSave kind, bool selection)
{
    // The default settings give "-q 100 -b 128 -c 44100", which is the whole text for plain AAC.
    QString text = QStringLiteral("-q %1 -b %2 -c %3").arg(EditorAACQuality).arg(EditorAACBitRate).arg(EditorAACFrequency);
    if (kind == AacSave::Aac)
        return text;
    const id3component::ID3TagComponent& c = id3component::TagComponent();
    if (!EditorCoverFile.isEmpty() && EditorAACAddPhoto == 1)
        text += QStringLiteral(" --cover-art ") + EncoderQuoted(EditorCoverFile);
    // Values are appended, not put in with arg(), so a tag containing "%1" isn't taken for a
    // placeholder. Empty tags still produce their option, with a pair of quotes as the value.
    text += QStringLiteral(" -w --artist ") + EncoderQuoted(c.Artist);
    if (!selection)
        text += QStringLiteral(" --title ") + EncoderQuoted(c.Title);
    text += QStringLiteral(" --album ") + EncoderQuoted(c.Album);
    text += QStringLiteral(" --track ") + EncoderQuoted(QString::number(c.Track));
    text += QStringLiteral(" --year ") + EncoderQuoted(QString::number(c.Year));
    text += QStringLiteral(" --comment ") + EncoderQuoted(c.Comment);
    // a genre number outside the table (-1 when none was chosen) names no genre
    const QString genre = kind == AacSave::M4a && !selection ? app::EditTagGenre : genres::GenreTableName(c.GenreIndex);
    text += QStringLiteral(" --genre ") + EncoderQuoted(genre);
    return text;
}

} // namespace editor
