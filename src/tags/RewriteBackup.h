#pragma once
// The saved copy of a song that is rewritten in place: a named file in this run's working folder
// (app::RunFolder()), made before the song is touched, that names the song and holds its size, times
// and the bytes the write replaces (all of them, or the stretches a tag write changes), copied by the system
// and closed by a trailer that makes it check complete. A write that ends normally puts it back itself on
// failure and removes it; a write cut off by a crash or a kill leaves it, and the next start puts the song
// back from it when it checks complete. Any thread (one backup per caller).

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace saferewrite {

// A stretch of a song's bytes.
struct Span {
    qint64 offset = 0;
    qint64 length = 0;
};

class Backup {
public:
    Backup() = default;
    // Removes the copy unless it is kept.
    ~Backup();
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;

    // Copies the spans of song (all of it without spans), which is target with the attributes original,
    // into a new backup, synced to the disk with its folder when sync is set (it then outlives a power cut,
    // not only a kill).
    bool Make(QFileDevice& song, const QString& target, const struct stat& original, const QList<Span>& spans = {},
              bool sync = true);
    // Puts the saved bytes back where they were in song, gives it its old size, syncs it and gives back its
    // times.
    bool PutBack(QFileDevice& song);
    // Keeps the copy where the next start puts the song back from it: the song could not be put back now.
    void Keep();

private:
    QFile m_file;
    qint64 m_dataStart = 0; // where the song's bytes begin, past the header
    QList<Span> m_spans;
    struct stat m_original {};
};

// What the backups and notes of runs that did not end normally gave.
struct Restored {
    QStringList songs;     // put back as they were before the cut-off write
    QStringList missing;   // songs that could not be put back; their copies are kept, for the next start (kept)
    QStringList kept;      // where those copies lie now
    QStringList unchecked; // copies and notes that do not check complete, neither used nor deleted: where they lie now
    QStringList leftovers; // files beside songs that unchecked notes name: temporaries, maybe a whole copy of a song
};

// The next start's sweep of the runs that no running instance holds (app::SweepAbandonedRuns): the
// temporaries that checked notes name go (RemoveNotedTemporaries), every song with a copy there that checks
// complete is put back, and each such copy that is done with goes (put back, or the song already whole).
// Copies and notes that cannot be used now are moved to the folder the next start looks in
// (app::KeepForNextStart): the checked copies of songs that could not be put back, to be tried again, and
// whatever does not check, never to be used or deleted by the program. A run folder whose files could not
// all be moved out stays. A song that is already byte for byte its backup is not listed.
Restored RecoverAbandonedRuns();

} // namespace saferewrite
