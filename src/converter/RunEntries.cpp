#include "converter/RunEntries.h"

#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"

#include "app/RuntimeText.h"
#include "app/SharedState.h"

#include <QListWidget>

#include <algorithm>

namespace converter {

namespace {

// A substring search, as the list has always been read, so "AC" or "S" count too.
const QString DecodeList = QStringLiteral("MP4 M4A AAC FLAC AC3 WV IT XM S3M MOD MTM MO3 WMV ASF ASX AIF AIFF");

} // namespace

QString ExtensionOf(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1).toUpper();
}

bool InDecodeList(const QString& extension)
{
    return !extension.isEmpty() && DecodeList.contains(extension);
}

int EntryEndPos()
{
    return ConvertingCD == 1 ? 100 : ConvertEndPos;
}

bool ReadsItself(OutputFormat format)
{
    return format == OutputFormat::AAC || format == OutputFormat::M4A || format == OutputFormat::MP4;
}

QString WithoutExtension(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return dot > slash ? name.left(dot) : name;
}

QString RowText(const QListWidget* list, int row)
{
    const QListWidgetItem* item = row >= 0 ? list->item(row) : nullptr;
    return item ? item->text() : QString();
}

// The track is the row's own number (its file name starts with it), so that a title never goes to another
// track's file; a row without one takes the track the extract window ripped at that position.
std::optional<QString> RippedTrackTitle(int row, int ownTrack)
{
    if (row < 0 || row + 1 > app::MaxQueuedTracks)
        return std::nullopt;
    const int track = ownTrack > 0 ? ownTrack : app::QueuedTrackNumbers[static_cast<size_t>(row + 1)];
    const QString title = app::AlbumTrackTitles.value(track - 1);
    return title.isEmpty() ? QStringLiteral("Track ") + app::FormatDigits(track, 2) : title;
}

} // namespace converter
