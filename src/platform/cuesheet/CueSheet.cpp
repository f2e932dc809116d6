/*
 * Decides whether a cue sheet keeps to a strict form before libcdio is given it. ImageSheetSound
 * finds the sheet for an image path and reads it within a size limit. CueSheetSound then walks its
 * lines once, splitting them as libcdio does and checking track order, indexes and times. Keywords
 * it does not know are passed over.
 */
#include "cuesheet/CueSheet.h"

#include <QFile>
#include <QList>

namespace cuesheet {

namespace {

// libcdio reads a sheet with fgets into a buffer of this size.
constexpr qsizetype LineBuffer = 4096;

// Digits only, so signs and blanks fail. Three digits at most keep toInt from overflowing; 007 is
// read as 7.
bool Number(const QByteArray& text, int low, int high, int& value)
{
    if (text.isEmpty() || text.size() > 3)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    value = text.toInt();
    return value >= low && value <= high;
}

// mm:ss:ff, each part one or more digits.
bool Time(const QByteArray& text)
{
    // Exactly three parts are needed. 00:02:00 passes and 00:02:75 fails, as a second has frames 0
    // to 74.
    const QList<QByteArray> parts = text.split(':');
    int value = 0;
    return parts.size() == 3 && Number(parts[0], 0, 99, value) && Number(parts[1], 0, 59, value) &&
           Number(parts[2], 0, 74, value);
}

// The words of a line as libcdio splits them (blanks, tabs and CRs).
QList<QByteArray> Words(const QByteArray& line)
{
    QList<QByteArray> words;
    qsizetype start = -1;
    // Runs one step past the end, which counts as a blank and closes a word that reaches the
    // line's end. Quotes mean nothing here, so a file name with blanks becomes several words.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool blank = i == line.size() || line[i] == ' ' || line[i] == '\t' || line[i] == '\r';
        if (blank && start >= 0) {
            words << line.mid(start, i - start);
            start = -1;
        } else if (!blank && start < 0) {
            start = i;
        }
    }
    return words;
}

} // namespace

bool CueSheetSound(const QByteArray& sheet)
{
    if (sheet.size() > MaxCueSheetBytes || sheet.contains('\0'))
        return false;
    int first = 0;
    int tracks = 0;
    bool started = false; // the current track has its INDEX 01
    int files = 0;
    for (const QByteArray& line : sheet.split('\n')) {
        // fgets takes at most 4095 characters, newline included, so 4094 before the newline is the
        // longest line that is read whole.
        if (line.size() >= LineBuffer - 1)
            return false;
        const QList<QByteArray> words = Words(line);
        if (words.isEmpty())
            continue;
        const QByteArray keyword = words[0].toUpper();
        if (keyword == "TRACK") {
            int number = 0;
            // Numbers must run on without gaps from the first: after 3 comes 3 + 1 = 4. A new
            // track is also refused while the one before has no INDEX 01.
            if (words.size() < 2 || !Number(words[1], 1, 99, number) || (tracks > 0 && number != first + tracks) ||
                (tracks > 0 && !started))
                return false;
            started = false;
            if (tracks++ == 0)
                first = number;
        } else if (keyword == "INDEX") {
            int number = 0;
            if (words.size() < 3 || !Number(words[1], 0, 99, number) || !Time(words[2]))
                return false;
            // INDEX 00 and those above 1 are checked for form but do not start the track.
            started = started || number == 1;
        } else if (keyword == "FILE") {
            // A sheet spread over several data files is refused.
            if (++files > 1)
                return false;
        } else if (keyword == "PREGAP" || keyword == "POSTGAP") {
            if (words.size() < 2 || !Time(words[1]))
                return false;
        }
    }
    // libcdio's last step sets the length of its table's entry (tracks - first).
    return tracks > 0 && started && first <= tracks;
}

bool ImageSheetSound(const QString& imagePath)
{
    // Stays empty for any other ending, mixed case such as Cue included, and the image is then
    // refused. For a .bin the last three letters are swapped in the same case: disc.BIN looks for
    // disc.CUE.
    QString sheet;
    if (imagePath.endsWith(QLatin1String("cue")) || imagePath.endsWith(QLatin1String("CUE")))
        sheet = imagePath;
    else if (imagePath.endsWith(QLatin1String("bin")))
        sheet = imagePath.chopped(3) + QLatin1String("cue");
    else if (imagePath.endsWith(QLatin1String("BIN")))
        sheet = imagePath.chopped(3) + QLatin1String("CUE");
    QFile file(sheet);
    if (sheet.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > MaxCueSheetBytes)
        return false;
    // One byte more than allowed is asked for, so a file that has grown since the size check is
    // still caught by CueSheetSound.
    return CueSheetSound(file.read(MaxCueSheetBytes + 1));
}

} // namespace cuesheet
