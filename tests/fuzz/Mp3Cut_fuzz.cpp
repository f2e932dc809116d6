// MP3 pieces cut without re-encoding, over arbitrary files and cuts: the input's first four bytes place the
// piece's two cuts (in 65536ths of the stream), the rest is the file. A piece that is planned and written
// scans again to exactly the planned frames (the silent one in front among them, the copied ones byte for
// byte), delay, padding and sample count.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "media/Mp3Cut.h"
#include "tags/TagFixtures.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

using namespace fuzzbytes;
using tagfix::BigEndian;

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

QByteArray FrameBytes(const QByteArray& file, const media::Mp3Frame& frame)
{
    return file.mid(frame.offset, frame.size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const QByteArray file = Input(data + 4, size - 4);
    const QString path = WriteInput(file, QStringLiteral("source.mp3"));
    if (path.isEmpty())
        return 0;
    const std::shared_ptr<const media::Mp3Stream> source = media::Mp3Stream::Scan(path);
    if (!source)
        return 0;
    const qint64 total = source->samples();
    const qint64 first = total * qFromBigEndian<quint16>(data) / 65536;
    const qint64 end = total * qFromBigEndian<quint16>(data + 2) / 65535;
    const std::optional<media::Mp3CutPlan> plan = media::PlanMp3Cut({source, first, end});
    if (!plan)
        return 0;
    const QString piecePath = WriteInput(QByteArray(), QStringLiteral("piece.mp3"));
    const std::atomic<bool> cancel{false};
    if (!media::WriteMp3Cut(*plan, piecePath, cancel).ok())
        Fail("a planned piece was not written");
    media::Status status;
    const std::shared_ptr<const media::Mp3Stream> piece = media::Mp3Stream::Scan(piecePath, &status);
    if (!piece)
        Fail(qPrintable(QStringLiteral("the piece does not scan: ") + status.message));
    const int copied = plan->run.endFrame - plan->run.firstFrame;
    const int silent = plan->silentFrame ? 1 : 0;
    if (qint64(piece->frames.size()) != copied + silent)
        Fail("the piece has not the planned frames");
    if (piece->encoderDelay != plan->delay || piece->encoderPadding != plan->padding)
        Fail("the piece has not the planned delay and padding");
    if (piece->samples() != plan->samples)
        Fail("the piece has not the planned sample count");
    QFile written(piecePath);
    if (!written.open(QIODevice::ReadOnly))
        Fail("the piece cannot be read");
    const QByteArray pieceBytes = written.readAll();
    for (int k = 0; k < copied; ++k)
        if (FrameBytes(pieceBytes, piece->frames[size_t(silent + k)]) !=
            FrameBytes(file, source->frames[size_t(plan->run.firstFrame + k)]))
            Fail("a copied frame is not the source's");
    return 0;
}

namespace {

// An MPEG-1 Layer III frame, 44.1 kHz joint stereo, at a bit-rate index, its main data beginning that many
// bytes back and filled with one byte.
QByteArray Mpeg1Frame(int rateIndex, int mainDataBegin, char fill)
{
    static const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    const int length = 144 * kbps[rateIndex] * 1000 / 44100;
    QByteArray frame = QByteArray("\xFF\xFB", 2) + char(rateIndex << 4) + '\x64';
    frame += char(mainDataBegin >> 1) + char((mainDataBegin & 1) << 7) + QByteArray(30, '\0');
    return frame + QByteArray(length - frame.size(), fill);
}

// An Info frame with every Xing field and a LAME tag of this delay and padding.
QByteArray InfoFrame(int frames, int delay, int padding)
{
    QByteArray lame = "LAME3.100" + QByteArray(12, '\x01');
    lame += BigEndian(quint32(delay << 12 | padding), 3) + QByteArray(12, '\0');
    const QByteArray body = QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(32, '\0') + "Info" + BigEndian(15, 4) +
                            BigEndian(quint32(frames), 4) + BigEndian(quint32(417 * frames), 4) +
                            QByteArray(100, '\x10') + BigEndian(57, 4) + lame;
    return body + QByteArray(417 - body.size(), '\0');
}

} // namespace

std::vector<QByteArray> FuzzSeeds()
{
    // Cuts at a quarter and three quarters; at the start and the end; the whole stream.
    const QByteArray middle("\x40\x00\xC0\x00", 4);
    const QByteArray ends("\x00\x00\xFF\xFF", 4);
    QByteArray cbr;
    for (int k = 0; k < 24; ++k)
        cbr += Mpeg1Frame(9, k == 0 ? 0 : (k * 37) % 300, char('A' + k));
    QByteArray vbr;
    for (int k = 0; k < 24; ++k)
        vbr += Mpeg1Frame(5 + k % 9, k == 0 ? 0 : (k * 53) % 200, char('a' + k));
    // MPEG-2 Layer III, 22.05 kHz mono, 64 kbit/s: 208 bytes, 9 bytes of side information.
    QByteArray mpeg2;
    for (int k = 0; k < 16; ++k)
        mpeg2 += QByteArray("\xFF\xF3\x80\xC4", 4) + char(k == 0 ? 0 : 20 + k) + QByteArray(203, char('0' + k));
    return {
        middle + InfoFrame(24, 576, 1000) + cbr,
        QByteArray("\x02\x00\xFD\x00", 4) + InfoFrame(24, 576, 1500) + cbr,
        middle + vbr,
        ends + vbr,
        middle + mpeg2,
    };
}
