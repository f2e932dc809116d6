#pragma once
// Result of a media operation: separates "not an audio file we can read" from other failures.

#include <QString>

namespace media {

struct Status {
    enum Code { Ok = 0, NotFound, NotAudio, Damaged, IoError, Unsupported, Cancelled };
    Code code = Ok;
    QString message;

    bool ok() const { return code == Ok; }
    static Status success() { return {}; }
    static Status failure(Code c, QString text) { return {c, std::move(text)}; }
};

} // namespace media
