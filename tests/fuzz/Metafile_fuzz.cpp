// Windows metafiles over arbitrary bytes, read as the image editor opens them: the checks made before an
// outside library sees the file, then libwmf (in its own process, within the time limit), libemf2svg and
// QtSvg. A picture comes within the time limit (a margin for a loaded machine) and is no larger than the
// largest side a metafile gets, whose pixels take 64 MB.
// fuzz flags: -timeout=5 -malloc_limit_mb=65
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "pictureviewer/Metafile.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

using namespace fuzzbytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that a read past its end is caught.
    const QByteArray bytes = Input(data, size);
    QElapsedTimer clock;
    clock.start();
    const QImage picture = pictureviewer::ReadMetafile(bytes);
    const qint64 took = clock.elapsed();
    if (took > pictureviewer::MetafileTimeLimitMs + 2000 || picture.width() > pictureviewer::MaxMetafileSide ||
        picture.height() > pictureviewer::MaxMetafileSide) {
        std::fprintf(stderr, "%lld ms, %d x %d\n", static_cast<long long>(took), picture.width(), picture.height());
        std::abort();
    }
    return 0;
}

namespace {

// WMF records: size in words, function, parameters.
QByteArray WmfRecord(quint16 function, std::initializer_list<int> parameters)
{
    QByteArray record = Le<quint32>(quint32(3 + parameters.size())) + Le<quint16>(function);
    for (const int p : parameters)
        record += Le<quint16>(quint16(p));
    return record;
}

QByteArray Wmf(const QByteArray& records)
{
    const QByteArray all = records + WmfRecord(0, {});
    return Le<quint16>(1) + Le<quint16>(9) + Le<quint16>(0x0300) + Le<quint32>(quint32(9 + all.size() / 2)) +
           Le<quint16>(2) + Le<quint32>(8) + Le<quint16>(0) + all;
}

} // namespace

std::vector<QByteArray> FuzzSeeds()
{
    // An EMF of a 100 x 100 frame: a header record of 108 bytes with a description, a brush, a rectangle, a
    // pen, a line, and the end-of-file record.
    const QByteArray header = Le<quint32>(1) + Le<quint32>(108) + Le<qint32>(0) + Le<qint32>(0) + Le<qint32>(99) +
                              Le<qint32>(99) + Le<qint32>(0) + Le<qint32>(0) + Le<qint32>(1000) + Le<qint32>(1000) +
                              " EMF" + Le<quint32>(0x10000) + Le<quint32>(0) + Le<quint32>(8) + Le<quint16>(3) +
                              Le<quint16>(0) + Le<quint32>(4) + Le<quint32>(88) + Le<quint32>(0) + Le<quint32>(1000) +
                              Le<quint32>(1000) + Le<quint32>(100) + Le<quint32>(100) + QByteArray("E\0M\0F\0\0\0", 8) +
                              QByteArray(12, '\0');
    const QByteArray emfRecords =
        Le<quint32>(39) + Le<quint32>(24) + Le<quint32>(1) + Le<quint32>(0) + Le<quint32>(0x2040C0) + Le<quint32>(0) +
        Le<quint32>(37) + Le<quint32>(12) + Le<quint32>(1) + Le<quint32>(43) + Le<quint32>(24) + Le<qint32>(10) +
        Le<qint32>(10) + Le<qint32>(60) + Le<qint32>(60) + Le<quint32>(38) + Le<quint32>(28) + Le<quint32>(2) +
        Le<quint32>(0) + Le<qint32>(3) + Le<qint32>(0) + Le<quint32>(0xFF) + Le<quint32>(37) + Le<quint32>(12) +
        Le<quint32>(2) + Le<quint32>(54) + Le<quint32>(16) + Le<qint32>(90) + Le<qint32>(90) + Le<quint32>(14) +
        Le<quint32>(20) + Le<quint32>(0) + Le<quint32>(16) + Le<quint32>(20);
    QByteArray emf = header + emfRecords;
    qToLittleEndian<quint32>(quint32(emf.size()), emf.data() + 48);

    // WMFs of a 1000 x 1000 frame: a brush, a pen, a rectangle, an ellipse, a polyline and text.
    const QByteArray frame = WmfRecord(0x020B, {0, 0}) + WmfRecord(0x020C, {1000, 1000});
    const QByteArray shapes = WmfRecord(0x02FC, {0, 0xC0, 0x2040, 0}) + WmfRecord(0x012D, {0}) +
                              WmfRecord(0x02FA, {0, 8, 0, 0xFF, 0}) + WmfRecord(0x012D, {1}) +
                              WmfRecord(0x041B, {600, 600, 10, 10}) + WmfRecord(0x0418, {900, 900, 500, 500}) +
                              WmfRecord(0x0325, {3, 0, 0, 500, 900, 999, 0});
    const QByteArray text = WmfRecord(0x02FB, {-120, 0, 0, 0, 400, 0, 0, 0, 0x4548, 0x564C, 0}) +
                            WmfRecord(0x012D, {2}) + WmfRecord(0x0521, {4, 0x614B, 0x6576, 200, 100});
    // The same drawing in a placeable file of 1 inch.
    QByteArray placeable = Le<quint32>(0x9AC6CDD7u) + Le<quint16>(0) + Le<qint16>(0) + Le<qint16>(0) +
                           Le<qint16>(1000) + Le<qint16>(1000) + Le<quint16>(1000) + Le<quint32>(0);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(placeable.constData() + 2 * i);
    placeable += Le<quint16>(checksum);
    return {
        emf, Wmf(frame + shapes + text), placeable + Wmf(frame + shapes),
        Wmf(frame + WmfRecord(0x02FA, {0, 0xFFFB, 0, 0xFF, 0}) + WmfRecord(0x012D, {0}) +
            WmfRecord(0x041B, {600, 600, 10, 10})), // a pen of width -5
    };
}
