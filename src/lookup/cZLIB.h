#pragma once
// Inflating a compressed reply body of the metadata service in place. Any thread.

#include <QByteArray>

class cZLIB {
public:
    // Largest inflated body taken: a reply past it is refused rather than filling memory.
    static constexpr qsizetype kMaxOutput = 32 * 1024 * 1024;
    // The run-time errors it returns: the body inflates past kMaxOutput; memory ran out.
    static constexpr int kOverflow = 6;
    static constexpr int kOutOfMemory = 7;

    // Inflates `data` with zlib window bits `windowBits` (47: zlib or gzip header detected) in one streaming
    // pass. 0: done (empty data stays empty); -1: damaged or truncated; kOverflow: larger than kMaxOutput;
    // kOutOfMemory. On any failure the data is left as it was.
    int UncompressString(QByteArray& data, int windowBits);
};
