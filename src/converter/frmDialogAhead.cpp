// The converter window's encodes ahead: while the run hands over one entry after the other, the encodes
// of the next entries already run on the pool. Each is planned with what its entry will be at its turn
// (source, output, target, tags); the run's own call at that turn takes it over only when they agree.
#include "converter/ConverterSettings.h"
#include "converter/ConverterState.h"
#include "converter/OutputFolders.h"
#include "converter/RunEntries.h"
#include "converter/ServerRoutines.h"
#include "converter/TrackFilter.h"
#include "converter/frmDialog.h"

#include "app/Settings.h"
#include "audioconvert/NCTAudioConvert3.h"
#include "media/TranscodeAhead.h"
#include "player/state/PlayerState.h"
#include "recorder/ActiveSoundRecorder.h"

#include <QFileInfo>
#include <QListWidget>
#include <QThread>

#include <algorithm>

namespace converter {

namespace {

// Encodes at once: the setting, else one per core.
int WorkerCount()
{
    bool ok = false;
    const int stored = app::Settings().value(QStringLiteral("Converter/Workers")).toInt(&ok);
    return std::clamp(ok && stored > 0 ? stored : QThread::idealThreadCount(), 1, 64);
}

} // namespace

void frmDialog::beginAhead()
{
    const int workers = WorkerCount();
    if (workers <= 1)
        m_ahead.reset();
    else if (!m_ahead || m_ahead->workers() != workers)
        m_ahead = std::make_unique<media::TranscodeAhead>(workers);
    if (AudioConvert1)
        AudioConvert1->SetAhead(m_ahead.get());
    m_aheadRecorder = runRecorder();
    if (m_aheadRecorder)
        m_aheadRecorder->SetConvertAhead(m_ahead.get());
    m_firstRow = LstPosn;
    m_plannedTo = LstPosn;
}

void frmDialog::endAhead()
{
    if (m_ahead)
        m_ahead->clear();
    if (m_aheadRecorder)
        m_aheadRecorder->SetConvertAhead(nullptr);
    m_aheadRecorder = nullptr;
}

bool frmDialog::decodedFirst(int row) const
{
    const bool listed = InDecodeList(ExtensionOf(RowText(lstFullFileName, row)));
    return row == m_firstRow ? listed && !ReadsItself(Formats.Chosen()) : listed;
}

void frmDialog::planAhead()
{
    if (!m_ahead || !AudioConvert1 || AbortConversion == 1 || ConversionFailed != 0)
        return;
    const OutputFormat format = Formats.Chosen();
    const ServerRoutine* routine = RoutineOf(format);
    if (!routine && !ReadsItself(format))
        return;
    // One at a time: ripped tracks that the filter window changes in place at their turn, and mirror
    // folders, made (and named after what they already hold) at each entry's turn.
    if (ConvertingCD == 1 ? AnyFilterChosen() : MirrorFolders == 1)
        return;
    const int end = std::min(lstQueue->count(), LstPosn + 2 * m_ahead->workers());
    // The values the run carries from entry to entry, followed row by row as the run will set them.
    PlannedEntry entry;
    entry.outputTags = AudioConvert1->OutputTags;
    entry.track = CurrentTrackNumber;
    for (int row = std::max(LstPosn, 0); row < end; ++row) {
        const QString display = RowText(lstQueue, row);
        const bool decoded = decodedFirst(row);
        bool numbered = false;
        const int own = decoded ? 0 : display.left(2).toInt(&numbered);
        if (numbered) {
            entry.outputTags.Track = own;
            entry.track = own;
        }
        if (ConvertingCD == 1)
            if (const std::optional<QString> title = RippedTrackTitle(row, numbered ? own : 0))
                entry.outputTags.Title = *title;
        // An entry decoded first is encoded from the one intermediate WAV, at its turn.
        entry.source = RowText(lstFullFileName, row);
        if (row < m_plannedTo || decoded || !QFileInfo(entry.source).fileName().contains(QLatin1Char('.')))
            continue;
        entry.row = row;
        entry.fileString = ConvertingCD == 1 ? display : WithoutExtension(display);
        entry.folder = ConvertingCD == 1 ? player::OutputFolder : SameFolderRuleFolder(entry.source);
        if (routine)
            planRoutine(*routine, entry);
        else
            planEncode(format, entry);
    }
    m_plannedTo = std::max(m_plannedTo, end);
}

} // namespace converter
