/*
 * Keeps the tally of one conversion run and turns it into the text shown at its end. Begin resets
 * the counts and has to come first; Disc, Converted and Failed then add to them, and Summary and
 * FailedRunText only read them.
 */
#include "converter/RunReport.h"

#include <QDir>

namespace converter {

QString FailureReason(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("the file does not exist");
    case 2:
        return QStringLiteral("not audio that can be read, or damaged");
    case 3:
        return QStringLiteral("the output cannot be written");
    case 4:
        return QStringLiteral("the output format cannot be encoded here");
    case 5:
        return QStringLiteral("the part to convert is empty");
    case 6:
        return QStringLiteral("the conversion stopped working");
    case 7:
        return QStringLiteral("no space left on the disk");
    case 8:
        return QStringLiteral("no permission to write the output");
    default:
        // A code outside 1 to 8 still gives a reason, its number: 12 becomes "error 12".
        return QStringLiteral("error %1").arg(code);
    }
}

void RunReport::Begin(int entries)
{
    m_entries = entries;
    m_converted = 0;
    m_disc = false;
    m_failed.clear();
}

// Adds to the total that Begin set, so it has to run after Begin: 8 queued entries and 2 unripped
// tracks make 10. The unripped lines go in front of failures already noted.
void RunReport::Disc(const QStringList& unripped)
{
    m_disc = true;
    m_entries += int(unripped.size());
    m_failed = unripped + m_failed;
}

QString RunReport::Failed(const QString& entry, const QString& reason)
{
    const QString shown = QDir::toNativeSeparators(entry);
    m_failed << shown + QStringLiteral(": ") + reason;
    return shown + QStringLiteral(" could not be converted: ") + reason;
}

QString RunReport::Summary() const
{
    QString text = QStringLiteral("%1 of %2 ").arg(m_converted).arg(m_entries) +
                   (m_disc ? QStringLiteral("tracks of the disc converted") : QStringLiteral("converted"));
    if (AnyFailed())
        text += QStringLiteral("; failed:\r\n") + m_failed.join(QStringLiteral("\r\n"));
    return text;
}

QString RunReport::FailedRunText() const
{
    return QStringLiteral("Conversion failed\r\n") + Summary();
}

} // namespace converter
