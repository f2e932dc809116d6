#pragma once
// Replacing a song file whole or not at all. Where a rename keeps everything the song has (its owner and
// group, its other hard links, a folder we may write in), the new contents go into a temporary file
// created exclusively in the song's own folder (its name noted in this run's folder, RenameNote.h), which
// then takes the song's place by rename (atomic, so not synced first: a crash of the program leaves the old
// song or the new one, and the next start removes the temporary). Otherwise (a
// writable song in a read-only folder, a song of another owner in a shared library, a hard-linked song)
// the song is rewritten in place: the new contents are made in the program folder's Temp, the song is
// copied whole beside them and synced (RewriteBackup.h), then overwritten; any failure copies the saved
// bytes back, and a crash leaves the copy for the next start to put back. Either way the song keeps its mode,
// owner, access and modification times (in place, the times only when we own it: only an owner may set
// them). A tag write whose new tags fit where the old ones stand changes only those bytes (ReplaceEnds).
// Any thread (one file per caller).

#include <QFileDevice>
#include <QString>

#include <sys/stat.h>

#include <functional>

namespace saferewrite {

// The steps of a rewrite, for tests that make one of them fail. Create, Write and Flush belong to both
// ways; Attributes and Rename to the rename; Backup, Overwrite (half the new bytes are in place when it
// fails), Truncate and Sync to the rewrite in place. ReplaceEnds has Check, Backup, Overwrite (half the
// head written) and Truncate (head and tail written).
enum class Step { Check, Create, Write, Flush, Attributes, Rename, Backup, Overwrite, Truncate, Sync };

class Rewrite {
public:
    // Notes the file's attributes now, before anything reads it (a read can move its access time).
    explicit Rewrite(const QString& path);
    // Lets go of the song a rename replaced (see Replace).
    ~Rewrite();
    Rewrite(const Rewrite&) = delete;
    Rewrite& operator=(const Rewrite&) = delete;

    // Writes the new contents through write (false aborts) and replaces the file with them. A file that is
    // missing, not a regular file, not writable or without any write permission bit is refused. write is
    // given a named file that it may also reopen by name. fail, when given, is asked before each step and
    // aborts the rewrite when it answers true. True when replaced. The song a rename replaced stays open
    // until the object goes, and is then let go on a background thread: freeing its blocks can wait on
    // the disk, and no caller should (declare the object before any file the caller opens on the song).
    bool Replace(const std::function<bool(QFileDevice& out)>& write, const std::function<bool(Step)>& fail = {});

    // Writes head over the song's first bytes and tail in place of everything from tailStart on
    // (head.size() <= tailStart <= the song's size), keeping the bytes between: tags at a song's two ends
    // rewritten without copying its audio. The bytes replaced are saved in this run's folder first
    // (RewriteBackup.h): any failure puts them back, and a kill leaves them for the next start to put back.
    // Neither the copy nor the song is synced: like the rename, this guards against the program's end at
    // any point, and a tag editor that waited on the disk twice per song would be slower than the write.
    // The same refusals as Replace; fail as there. True when written.
    bool ReplaceEnds(const QByteArray& head, qint64 tailStart, const QByteArray& tail,
                     const std::function<bool(Step)>& fail = {});

    // True when a rename would keep the owner, the group and the hard links, in a folder we may write in.
    bool RenameKeepsEverything() const;

private:
    bool Writable(const std::function<bool(Step)>& fail) const;
    bool ReplaceByRename(const std::function<bool(QFileDevice& out)>& write, const std::function<bool(Step)>& fail);
    bool ReplaceInPlace(const std::function<bool(QFileDevice& out)>& write, const std::function<bool(Step)>& fail);

    QString m_Target; // the file itself, a link followed
    struct stat m_Original {};
    bool m_Found = false;
    int m_Replaced = -1; // the replaced song, open until the object goes
};

// Copies bytes [from, to) of source to out in blocks; false on a short read or a failed write.
bool CopyRange(QFileDevice& source, qint64 from, qint64 to, QFileDevice& out);
// Flushes file and syncs it to the disk.
bool Synced(QFileDevice& file);
// Gives fd the access and modification times of original. In place, the times are the owner's to set: a
// song of another owner that we may write takes the time of the write, as with any editor.
bool KeepTimesWhereAllowed(int fd, const struct stat& original);

} // namespace saferewrite
