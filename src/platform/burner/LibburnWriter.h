#pragma once
// Real CD writers through libburn. libburn's "stdio:" pseudo-drives refuse audio tracks, so only
// physical writers are listed here; the image target stands in where there is none.

#include "burner/CdAudio.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace burn { // libburn declares itself in this namespace for C++
struct burn_drive_info;
}

namespace burner {

struct WriterInfo {
    QString address; // libburn's persistent address, e.g. /dev/sr0
    QString name;    // vendor and product
};

// GUI thread: the writers that can write CD-R or CD-RW, found by a scan. Drives are not held afterwards.
std::vector<WriterInfo> ScanWriters();

// One writer held for one burn: grabbed with a blank disc in it, written, released (ejecting or not).
class LibburnWriter {
public:
    LibburnWriter() = default;
    ~LibburnWriter(); // releases the drive without ejecting
    LibburnWriter(const LibburnWriter&) = delete;
    LibburnWriter& operator=(const LibburnWriter&) = delete;

    // GUI thread: takes the drive; false (drive let go) unless it holds a blank disc.
    bool grab(const QString& address);
    // Worker thread: prepares the tracks as CD audio in a work folder and writes them in one session
    // (disc-at-once), mirroring libburn's progress into `status`. False with `error` on failure.
    bool write(const QStringList& tracks, BurnStatus& status, QString& error);
    // GUI thread, after write has returned: lets the drive go, ejecting the disc when asked.
    void release(bool eject);

private:
    burn::burn_drive_info* m_info = nullptr;
};

} // namespace burner
