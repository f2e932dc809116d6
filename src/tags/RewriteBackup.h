#pragma once
// The saved copy of a song that is rewritten in place: a named file in this run's working folder
// (app::RunFolder()), synced before the song is touched, that names the song and holds its size, times
// and bytes. A write that ends normally puts it back itself on failure and removes it; a write cut off by a
// crash or a kill leaves it, and the next start puts the song back from it (RestoreBackups). Any thread
// (one backup per caller).

#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace saferewrite {

class Backup {
public:
    Backup() = default;
    // Removes the copy unless it is kept.
    ~Backup();
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;

    // Copies all of song, which is target with the attributes original, into a new backup and syncs it.
    bool Make(QFileDevice& song, const QString& target, const struct stat& original);
    // Puts the saved bytes back at the start of song, cuts it there, syncs it and gives back its times.
    bool PutBack(QFileDevice& song);
    // Keeps the copy where the next start puts the song back from it: the song could not be put back now.
    void Keep();

private:
    QFile m_file;
    qint64 m_dataStart = 0; // where the song's bytes begin, past the header
    struct stat m_original {};
};

// What the backups of a run that did not end normally gave.
struct Restored {
    QStringList songs;   // put back as they were before the cut-off write
    QStringList missing; // songs that could not be put back; their copies stay where they are (kept)
    QStringList kept;
};

// The next start's sweep of the runs that no running instance holds (app::SweepAbandonedRuns): the
// temporaries of cut-off rewrites by rename go (RemoveNotedTemporaries), every song
// with a complete backup there is put back and each backup that is done with goes (put back, already
// whole, or incomplete: cut off before the song was touched); a run folder whose backups could not all be
// used stays for the start after. A song that is already byte for byte its backup is not listed.
Restored RecoverAbandonedRuns();

} // namespace saferewrite
