#pragma once
// What one conversion run did, told to the user at its end: how many of its entries were converted (of a
// CD run: how many tracks of the disc), and each failed entry with the reason. GUI thread.

#include <QString>
#include <QStringList>

namespace converter {

// The reason behind a failure code of the conversion server or the recorder (they share their codes).
QString FailureReason(int code);

class RunReport {
public:
    // A run over `entries` queue entries begins: nothing converted, nothing failed.
    void Begin(int entries);
    // The run converts ripped tracks: `unripped` are the tracks of the disc that were chosen but could not
    // be ripped, one "Track 02: reason" line each. They count among the run's tracks, as failed.
    void Disc(const QStringList& unripped);
    void Converted() { ++m_converted; }
    // An entry failed: the line that names it and says why.
    QString Failed(const QString& entry, const QString& reason);
    bool AnyFailed() const { return !m_failed.isEmpty(); }
    // The run had something to convert and converted none of it.
    bool NoneConverted() const { return m_entries > 0 && m_converted == 0; }
    // "n of m converted" ("n of m tracks of the disc converted"), then "; failed:" and one line per failed
    // entry when any failed.
    QString Summary() const;
    // The message of a run that converted nothing: "Conversion failed" and the summary.
    QString FailedRunText() const;

private:
    int m_entries = 0;
    int m_converted = 0;
    bool m_disc = false;
    QStringList m_failed; // "path: reason"
};

} // namespace converter
