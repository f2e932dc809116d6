#pragma once
// What the libcdio access method asks of a drive or a disc image, as a transport that tests can script:
// the table of contents in READ TOC's LBA form, raw audio sectors, the names and the tray.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace quillon {

struct DriveNames {
    QString vendor;
    QString product;
    QString revision;
};

class DiscReader {
public:
    virtual ~DiscReader() = default;
    // The machine's drives, then the disc image the host handed over (listed while it is set, like a
    // drive whose disc may be out).
    virtual QStringList Devices() = 0;
    virtual DriveNames Names(const QString& device) = 0;
    // An 804-byte READ TOC answer with LBA addresses; false when no disc can be read.
    virtual bool ReadTOC(const QString& device, uint8_t* buffer) = 0;
    virtual bool ReadAudio(const QString& device, int32_t lba, int32_t sectors, void* out) = 0;
    virtual bool Eject(const QString& device) = 0;
    virtual bool CloseTray(const QString& device) = 0;
};

// libcdio on the machine's drives and on the image of SetDiscImage.
std::shared_ptr<DiscReader> CdioDiscs();

} // namespace quillon
