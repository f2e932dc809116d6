#pragma once
// The CD audio stream the control owns: opens a track by its track file name (the drive's device path,
// "/", "TrackNN.cda"), and passes everything else to its CD manager. Control thread only.

#include "ripper/CDManager.h"

namespace quillon {

class StreamCDA : public ISoundStream, public ISoundInfo {
public:
    explicit StreamCDA(AccessCandidates candidates = DefaultCandidates);
    ~StreamCDA() override;

    int DeviceCount() const { return m_manager.DeviceCount(); }
    QString DeviceName(int index) const { return m_manager.DeviceName(index); }
    QString DeviceChar(int index) const { return m_manager.DeviceChar(index); }
    bool SelectDevice(int index) { return m_manager.SelectDevice(index); }
    std::unique_ptr<CDTOC> toc() { return m_manager.GetTOC(); }
    bool OpenCD() { return m_manager.OpenCD(); }
    bool CloseCD() { return m_manager.CloseCD(); }

    // The track file name of a track on a drive.
    static QString TrackFileName(const QString& device, int track);

    // ISoundStream: 0 found, 1 not a track file of a listed drive, 4 no access method or not found.
    int OpenSource(const QString& source) override;
    ISoundInfo& Info() override { return *this; }
    bool EndOfStream() const override { return m_manager.EndOfStream(); }
    const WaveFormat& WFXPointer() const override { return m_manager.WFXPointer(); }
    int CloseSource() override { return m_manager.CloseSource(); }
    int Read(void* pBuffer, uint32_t cBytes, uint32_t& cBytesRead) override
    {
        return m_manager.Read(pBuffer, cBytes, cBytesRead);
    }
    bool ReadError() const override { return m_manager.ReadError(); }

    // ISoundInfo
    bool Force16Bit() const override { return true; }
    int64_t position() const override { return m_manager.position(); }
    int64_t Duration() const override { return m_manager.Duration(); }

private:
    // The 44 bytes the named track file would hold; empty when there is no such file.
    QByteArray ReadTrackFile(const QString& source);

    CDManager m_manager;
    bool m_available = false;
};

} // namespace quillon
