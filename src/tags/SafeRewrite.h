#pragma once
// Replacing a song file whole or not at all: the new contents go into a temporary file created exclusively
// in the song's own folder, which then takes the song's place by rename. The song keeps its mode, owner,
// access and modification times. On any failure the song is untouched and the temporary file is gone.
// Any thread (one file per caller).

#include <QFileDevice>
#include <QString>

#include <sys/stat.h>

#include <functional>

namespace saferewrite {

// The steps of a rewrite, for tests that make one of them fail.
enum class Step { Check, Create, Write, Flush, Attributes, Rename };

class Rewrite {
public:
    // Notes the file's attributes now, before anything reads it (a read can move its access time).
    explicit Rewrite(const QString& path);

    // Writes the new contents through write (false aborts) and replaces the file with them. A file that is
    // missing, not a regular file, not writable or without any write permission bit is refused. fail, when
    // given, is asked before each step and aborts the rewrite when it answers true. True when replaced.
    bool Replace(const std::function<bool(QFileDevice& out)>& write, const std::function<bool(Step)>& fail = {});

private:
    QString m_Target; // the file itself, a link followed
    struct stat m_Original {};
    bool m_Found = false;
};

// Copies bytes [from, to) of source to out in blocks; false on a short read or a failed write.
bool CopyRange(QFileDevice& source, qint64 from, qint64 to, QFileDevice& out);

} // namespace saferewrite
