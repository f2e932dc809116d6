#pragma once
// Whole-file writes that never leave half a file and never call a failed write a success.
// A file is written through a QSaveFile (a temporary file beside it) and put in place by Commit, which
// checks what QSaveFile::commit() itself lets pass: a buffered write that failed at the last flush, and
// data the system has not yet taken to disk. On any failure the old file stays as it was.
// Any thread; one QSaveFile per thread.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace savefile {

// Why a write failed, in the terms a user can act on.
enum class Fault { None, NoSpace, NoPermission, Other };

struct Result {
    Fault fault = Fault::None;
    QString error; // the system's words for the failure; empty after success

    bool ok() const { return fault == Fault::None; }
    explicit operator bool() const { return ok(); }
};

// The fault behind a failed open, write or flush of `file`; never None. Ask while the unfinished file
// still exists: a disk it filled is told as NoSpace even where the system named no cause.
Result FaultOf(const QFileDevice& file);

// The fault behind a system call's error code (errno).
Result FaultOfCode(int code);

// Whether Commit waits for the disk. A file the user keeps is synced, so that a failure the system reports
// only then is caught. A working file that only this run uses, whose sound the run also holds in memory,
// is not: the wait would buy it nothing, and failures reported at the writes still fail it.
enum class Sync { ToDisk, Skip };

// Puts a written QSaveFile in place: flush, check every error, sync to disk (as `sync` says), then commit.
// On failure the new bytes are dropped, the old file stays, and the result says why. A short write that
// the device reported without an error is the writer's to see: check the count each write() returns.
Result Commit(QSaveFile& file, Sync sync = Sync::ToDisk);

// Replaces `path` with `bytes` whole, through Commit.
Result Save(const QString& path, const QByteArray& bytes);

} // namespace savefile
