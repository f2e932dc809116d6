#include "pictureviewer/Metafile.h"

#include <QPainter>
#include <QScopeGuard>
#include <QSvgRenderer>
#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <sys/pidfd.h> // glibc 2.36 declares it for C only
}

namespace pictureviewer {

namespace {

QImage DrawSvg(const QByteArray& svg)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty())
        size = renderer.viewBoxF().size();
    if (size.isEmpty())
        return {};
    if (size.width() > MaxMetafileSide || size.height() > MaxMetafileSide)
        size.scale(MaxMetafileSide, MaxMetafileSide, Qt::KeepAspectRatio);
    QImage picture(std::max(1, qRound(size.width())), std::max(1, qRound(size.height())), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

// libwmf measures text with the standard PostScript fonts, which Debian no longer installs: DejaVu stands in.
char kFontDir[] = "/usr/share/fonts/truetype/dejavu";
char* kFontDirs[] = {kFontDir, nullptr};
wmfMapping kFonts[] = {
    {const_cast<char*>("Times-Roman"), const_cast<char*>("DejaVuSerif.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Times-Italic"), const_cast<char*>("DejaVuSerif-Italic.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Times-Bold"), const_cast<char*>("DejaVuSerif-Bold.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Times-BoldItalic"), const_cast<char*>("DejaVuSerif-BoldItalic.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Helvetica"), const_cast<char*>("DejaVuSans.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Helvetica-Oblique"), const_cast<char*>("DejaVuSans-Oblique.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Helvetica-Bold"), const_cast<char*>("DejaVuSans-Bold.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Helvetica-BoldOblique"), const_cast<char*>("DejaVuSans-BoldOblique.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Courier"), const_cast<char*>("DejaVuSansMono.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Courier-Oblique"), const_cast<char*>("DejaVuSansMono-Oblique.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Courier-Bold"), const_cast<char*>("DejaVuSansMono-Bold.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Courier-BoldOblique"), const_cast<char*>("DejaVuSansMono-BoldOblique.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Symbol"), const_cast<char*>("DejaVuSans.ttf"), FT_ENCODING_NONE},
    {nullptr, nullptr, FT_ENCODING_NONE},
};

// What the drawing process hands back, in memory shared with it: the picture's size, then its pixels.
struct SharedPicture {
    std::atomic<int> done{0};
    int width = 0;
    int height = 0;
};
constexpr size_t SharedPixelsAt = 64;
constexpr size_t SharedPictureBytes = SharedPixelsAt + size_t(MaxMetafileSide) * MaxMetafileSide * 4;

quint32* SharedPixels(SharedPicture& picture)
{
    return reinterpret_cast<quint32*>(reinterpret_cast<char*>(&picture) + SharedPixelsAt);
}

// libwmf's raster device draws the metafile into a picture of at most MaxMetafileSide a side (its SVG device
// would round every colour to a named one). Runs in the drawing process.
void DrawWmf(const QByteArray& bytes, SharedPicture& out)
{
    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    options.fontdirs = kFontDirs;
    options.font.ps = kFonts;
    wmfAPI* api = nullptr;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP | WMF_OPT_IGNORE_NONFATAL |
                                WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None)
        return;
    QByteArray input = bytes; // libwmf reads from a writable buffer
    wmfD_Rect bbox{};
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(input.data()), input.size()) != wmf_E_None ||
        wmf_scan(api, 0, &bbox) != wmf_E_None)
        return;
    wmf_gd_t* device = WMF_GD_GetData(api);
    device->type = wmf_gd_image;
    device->bbox = bbox;
    unsigned int width = 0;
    unsigned int height = 0;
    wmf_display_size(api, &width, &height, 96, 96);
    QSize size(static_cast<int>(std::min(width, 65535u)), static_cast<int>(std::min(height, 65535u)));
    if (size.width() > MaxMetafileSide || size.height() > MaxMetafileSide)
        size.scale(MaxMetafileSide, MaxMetafileSide, Qt::KeepAspectRatio);
    device->width = static_cast<unsigned int>(std::max(1, size.width()));
    device->height = static_cast<unsigned int>(std::max(1, size.height()));
    if (wmf_play(api, 0, &bbox) != wmf_E_None || !device->gd_image)
        return;
    const int* pixels = wmf_gd_image_pixels(device->gd_image);
    if (!pixels)
        return;
    const size_t count = size_t(device->width) * device->height;
    quint32* to = SharedPixels(out);
    for (size_t i = 0; i < count; ++i) // gd keeps a 7-bit alpha in the top byte; the picture is opaque
        to[i] = 0xFF000000u | (static_cast<quint32>(pixels[i]) & 0xFFFFFFu);
    out.width = static_cast<int>(device->width);
    out.height = static_cast<int>(device->height);
    out.done.store(1);
    // The process ends here: libwmf's own memory goes with it.
}

// libwmf stamps a thick pen at every point it draws, in time that grows with the square of the pen's width,
// and a hostile file can keep it drawing for minutes; it is also old code that trusts the file. So it draws
// in a process of its own, which is killed when the time is up; whatever goes wrong there gives no picture.
QImage DrawWmfBounded(const QByteArray& bytes, int timeLimitMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
    void* memory = mmap(nullptr, SharedPictureBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return {};
    const auto unmap = qScopeGuard([memory] { munmap(memory, SharedPictureBytes); });
    auto* shared = new (memory) SharedPicture;
    const pid_t child = fork();
    if (child == 0) {
        DrawWmf(bytes, *shared);
        _exit(0);
    }
    if (child < 0)
        return {};
    // The process's own handle turns readable when it ends, however it ends.
    const int handle = pidfd_open(child, 0);
    bool ended = false;
    while (handle >= 0) {
        pollfd end{handle, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int ready = poll(&end, 1, static_cast<int>(std::max<decltype(left)>(left, 0)));
        if (ready > 0)
            ended = true;
        if (ready >= 0 || errno != EINTR)
            break;
    }
    if (handle >= 0)
        close(handle);
    if (!ended)
        kill(child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (!ended || shared->done.load() != 1 || shared->width < 1 || shared->height < 1 ||
        shared->width > MaxMetafileSide || shared->height > MaxMetafileSide)
        return {};
    QImage picture(shared->width, shared->height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(picture.scanLine(y), SharedPixels(*shared) + size_t(y) * shared->width, size_t(shared->width) * 4);
    return picture;
}

QByteArray EmfToSvg(const QByteArray& bytes)
{
    if (!EmfFramingSound(bytes))
        return {};
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.svgDelimiter = true;
    options.emfplus = true;
    QByteArray input = bytes;
    char* out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(input.data(), static_cast<size_t>(input.size()), &out, &length, &options);
    QByteArray svg;
    if (ok && out)
        svg = QByteArray(out, static_cast<qsizetype>(length));
    std::free(out);
    return svg;
}

} // namespace

bool EmfFramingSound(const QByteArray& bytes)
{
    if (bytes.size() < 88) // the header record alone, whose words are read here
        return false;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const quint32 total = static_cast<quint32>(bytes.size());
    const quint32 headerSize = qFromLittleEndian<quint32>(p + 4);
    const quint32 declared = qFromLittleEndian<quint32>(p + 48);
    const quint32 descriptionChars = qFromLittleEndian<quint32>(p + 60);
    const quint32 descriptionOffset = qFromLittleEndian<quint32>(p + 64);
    if (headerSize < 88 || headerSize > total || declared != total || total % 4 != 0)
        return false;
    // libemf2svg reads the description whatever its length, up to its terminating zero when the length is 0;
    // such a read ends at the latest in the end-of-file record's zeros, so it need only start in the header.
    // Offset 0 with length 0 is "no description" (read from the record's start, which holds a zero).
    const quint32 descriptionUnits = std::max<quint32>(descriptionChars, 1);
    if ((descriptionChars != 0 || descriptionOffset != 0) &&
        (descriptionOffset < 88 || descriptionUnits > headerSize / 2 ||
         descriptionOffset > headerSize - 2 * descriptionUnits))
        return false;
    quint32 at = 0;
    bool ended = false;
    while (at < total && !ended) {
        if (total - at < 8)
            return false;
        const quint32 type = qFromLittleEndian<quint32>(p + at);
        const quint32 size = qFromLittleEndian<quint32>(p + at + 4);
        if (size < 8 || size % 4 != 0 || size > total - at || (at == 0) != (type == 1))
            return false;
        ended = type == 14; // EOF
        at += size;
    }
    return ended && at == total;
}

bool WmfFramingSound(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype total = bytes.size();
    qsizetype at = 0;
    int frame = 0; // the larger side of the placeable box or of any window extent, in logical units
    if (total >= 22 && qFromLittleEndian<quint32>(p) == 0x9AC6CDD7u) {
        const auto side = [p](int from) {
            return std::abs(qFromLittleEndian<qint16>(p + from + 4) - qFromLittleEndian<qint16>(p + from));
        };
        frame = std::max(side(6), side(8));
        at = 22;
    }
    if (total - at < 18 || qFromLittleEndian<quint16>(p + at + 2) != 9) // the header, 9 words
        return false;
    if (qFromLittleEndian<quint32>(p + at + 12) > quint64(total) / 2) // its largest record, in words
        return false;
    at += 18;
    int widest = 0;
    while (total - at >= 6) {
        const quint32 words = qFromLittleEndian<quint32>(p + at);
        const quint16 function = qFromLittleEndian<quint16>(p + at + 4);
        if (function == 0) // EOF; with no frame known only the time limit bounds a pen
            return frame == 0 || widest <= frame;
        if (words < 3 || words > quint32(total - at) / 2)
            return false;
        if (words >= 5 && function == 0x020C) // SETWINDOWEXT y x
            frame = std::max({frame, std::abs(int(qFromLittleEndian<qint16>(p + at + 6))),
                              std::abs(int(qFromLittleEndian<qint16>(p + at + 8)))});
        if (function == 0x02FA) { // CREATEPENINDIRECT style, width x, width y, colour
            if (words < 5)
                return false;
            const qint16 width = qFromLittleEndian<qint16>(p + at + 8);
            if (width < 0) // libwmf takes it as a width past 65,000
                return false;
            widest = std::max<int>(widest, width);
        }
        at += qsizetype(words) * 2;
    }
    return false;
}

MetafileKind DetectMetafile(const QByteArray& bytes)
{
    if (bytes.size() < 44) // no metafile is shorter than its headers
        return MetafileKind::None;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    if (qFromLittleEndian<quint32>(p) == 0x9AC6CDD7u)
        return MetafileKind::Wmf; // placeable header
    const quint16 type = qFromLittleEndian<quint16>(p);
    const quint16 headerWords = qFromLittleEndian<quint16>(p + 2);
    const quint16 version = qFromLittleEndian<quint16>(p + 4);
    if ((type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300))
        return MetafileKind::Wmf;
    if (qFromLittleEndian<quint32>(p) == 1 && qFromLittleEndian<quint32>(p + 40) == 0x464D4520u) // " EMF"
        return MetafileKind::Emf;
    return MetafileKind::None;
}

QImage ReadMetafile(const QByteArray& bytes, int timeLimitMs)
{
    switch (DetectMetafile(bytes)) {
    case MetafileKind::Wmf:
        return WmfFramingSound(bytes) ? DrawWmfBounded(bytes, timeLimitMs) : QImage();
    case MetafileKind::Emf:
        return DrawSvg(EmfToSvg(bytes));
    case MetafileKind::None:
        break;
    }
    return {};
}

} // namespace pictureviewer
