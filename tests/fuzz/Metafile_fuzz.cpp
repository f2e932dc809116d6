// The picture viewer's metafile checks over arbitrary bytes: what kind of metafile the first bytes say,
// and whether an EMF's records tile it, before any outside library is given the file.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "pictureviewer/Metafile.h"

using namespace fuzzbytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that a read past its end is caught.
    const QByteArray bytes = Input(data, size);
    volatile int sink = static_cast<int>(pictureviewer::DetectMetafile(bytes));
    sink = sink + pictureviewer::EmfFramingSound(bytes);
    (void)sink;
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    // An EMF header record of 108 bytes with a description, and the end-of-file record.
    QByteArray header = Le<quint32>(1) + Le<quint32>(108) + QByteArray(32, '\0') + " EMF" + Le<quint32>(0x10000) +
                        Le<quint32>(128) + Le<quint16>(2) + Le<quint16>(0) + Le<quint32>(4) + Le<quint32>(88) +
                        Le<quint32>(0) + QByteArray(16, '\0') + QByteArray("E\0M\0F\0\0\0", 8) + QByteArray(12, '\0');
    const QByteArray end = Le<quint32>(14) + Le<quint32>(20) + QByteArray(12, '\0');
    const QByteArray wmf = Le<quint16>(1) + Le<quint16>(9) + Le<quint16>(0x0300) + QByteArray(40, '\0');
    return {
        header + end, header.left(44), header.left(72), Le<quint32>(0x9AC6CDD7u) + QByteArray(40, '\0') + wmf, wmf,
    };
}
