/*
 * Opens an audio track by a file name that stands for it. TrackFileName builds the name,
 * ReadTrackFile turns it into a track header made from the disc's table of contents, and
 * OpenSource selects a track with that header's start and length. Both lookups work through
 * m_manager and change its selected drive along the way.
 */
#include "ripper/StreamCDA.h"

#include "ripper/TrackFile.h"

#include <QRegularExpression>

namespace quillon {

StreamCDA::StreamCDA(AccessCandidates candidates)
    : m_manager(std::move(candidates))
{
    m_available = m_manager.InitManager(false);
}

StreamCDA::~StreamCDA()
{
    m_manager.CloseSource();
}

QString StreamCDA::TrackFileName(const QString& device, int track)
{
    // Track 3 gives /Track03.cda after the device name.
    return device + QStringLiteral("/Track") + QStringLiteral("%1").arg(track, 2, 10, QLatin1Char('0'))
        + QStringLiteral(".cda");
}

QByteArray StreamCDA::ReadTrackFile(const QString& source)
{
    // Only a file directly under a listed drive exists, and only for a track its disc has.
    static const QRegularExpression name(QStringLiteral("^Track(\\d+)\\.cda$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const qsizetype slash = source.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    const QString device = source.left(slash);
    const QRegularExpressionMatch match = name.match(source.mid(slash + 1));
    if (!match.hasMatch())
        return {};
    for (int index = 0; index < m_manager.DeviceCount(); ++index) {
        if (m_manager.DeviceChar(index) != device || !m_manager.SelectDevice(index))
            continue;
        const std::unique_ptr<CDTOC> table = m_manager.GetTOC();
        // The first matching drive that can be selected decides: without a table of contents the
        // result is empty and no later drive is tried.
        return table ? BuildTrackFile(*table, match.captured(1).toInt()) : QByteArray();
    }
    return {};
}

int StreamCDA::OpenSource(const QString& source)
{
    if (!m_available)
        return CDFailed;
    const QByteArray header = ReadTrackFile(source);
    int32_t start = 0;
    int32_t length = 0;
    if (header.isEmpty() || ParseTrackFile(header, start, length) != 0)
        return CDBadTrackFile;
    for (int index = 0; index < m_manager.DeviceCount(); ++index) {
        if (!m_manager.SelectDevice(index))
            continue;
        const std::unique_ptr<CDTOC> table = m_manager.GetTOC();
        if (!table)
            continue;
        // Drives are searched in order by start and length alone, so the first disc with such a
        // track is taken, whichever drive the name gave.
        const int track = FindTrack(*table, start, length);
        if (track > 0 && m_manager.SelectTrack(track) == CDOk)
            return CDOk;
    }
    return CDFailed;
}

} // namespace quillon
