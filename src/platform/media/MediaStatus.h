#pragma once
// Result of a media operation: separates "not an audio file we can read" from other failures.

#include "savefile/SaveFile.h"

#include <QDir>
#include <QString>

namespace media {

struct Status {
    // NoSpace and NoPermission: the output could not be written for want of room or of the right to write.
    enum Code { Ok = 0, NotFound, NotAudio, Damaged, IoError, Unsupported, Cancelled, NoSpace, NoPermission };
    Code code = Ok;
    QString message;

    bool ok() const { return code == Ok; }
    static Status success() { return {}; }
    static Status failure(Code c, QString text) { return {c, std::move(text)}; }
    // The output `path` was not written, for the reason given.
    static Status saveFailure(const savefile::Result& why, const QString& path)
    {
        const Code c = why.fault == savefile::Fault::NoSpace        ? NoSpace
                       : why.fault == savefile::Fault::NoPermission ? NoPermission
                                                                    : IoError;
        return {c, QStringLiteral("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), why.error)};
    }
    // An encoder's failure to write `file` (the output `path`) told by its cause. Ask while the unfinished
    // file still exists: a disk it filled is only seen as full then.
    static Status ofOutput(Status s, const QFileDevice& file, const QString& path)
    {
        return s.code == IoError ? saveFailure(savefile::FaultOf(file), path) : s;
    }
};

} // namespace media
