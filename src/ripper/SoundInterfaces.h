#pragma once
// The sound-source contracts between the CD stream, the PCM preparator and the rip job, and the
// sample callback the preparator hands each converted block to. Control thread only.

#include "ripper/modMultimediaAPI.h"

#include <QString>

#include <cstdint>

namespace quillon {

class ISoundInfo {
public:
    virtual ~ISoundInfo() = default;
    virtual bool Force16Bit() const = 0;
    // Milliseconds.
    virtual int64_t position() const = 0;
    virtual int64_t Duration() const = 0;
};

class ISoundStream {
public:
    virtual ~ISoundStream() = default;
    virtual ISoundInfo& Info() = 0;
    virtual bool EndOfStream() const = 0;
    virtual const WaveFormat& WFXPointer() const = 0;
    virtual int OpenSource(const QString& source) = 0;
    virtual int CloseSource() = 0;
    // Adds what it delivers to cBytesRead (which the caller sets to 0); 0, or 5 at the end of the
    // source or on a failed read.
    virtual int Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) = 0;
    // True when the source ended because data could not be read, not because it was all read.
    virtual bool ReadError() const = 0;
};

class IDSPCallback {
public:
    virtual ~IDSPCallback() = default;
    // 16-bit samples that the callback may change in place; datalength in bytes.
    virtual void Samples(int16_t* intSamples, uint32_t datalength, int16_t channels) = 0;
};

} // namespace quillon
