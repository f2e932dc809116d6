#include "pictureviewer/Metafile.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdlib>
#include <memory>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/gd.h>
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

int AppendPng(void* context, char* buffer, int length)
{
    static_cast<QByteArray*>(context)->append(buffer, length);
    return length;
}

// libwmf's raster device draws the metafile and hands its PNG to a sink (its SVG device would round every
// colour to a named one).
QImage DrawWmf(const QByteArray& bytes)
{
    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    options.fontdirs = kFontDirs;
    options.font.ps = kFonts;
    wmfAPI* api = nullptr;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP | WMF_OPT_IGNORE_NONFATAL |
                                WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    QByteArray png;
    QByteArray input = bytes; // libwmf reads from a writable buffer
    wmfD_Rect bbox{};
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(input.data()), input.size()) == wmf_E_None) {
        if (wmf_scan(api, 0, &bbox) == wmf_E_None) {
            wmf_gd_t* device = WMF_GD_GetData(api);
            device->type = wmf_gd_png;
            device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
            device->sink.context = &png;
            device->sink.function = AppendPng;
            device->bbox = bbox;
            unsigned int width = 0;
            unsigned int height = 0;
            wmf_display_size(api, &width, &height, 96, 96);
            QSize size(static_cast<int>(std::min(width, 65535u)), static_cast<int>(std::min(height, 65535u)));
            if (size.width() > MaxMetafileSide || size.height() > MaxMetafileSide)
                size.scale(MaxMetafileSide, MaxMetafileSide, Qt::KeepAspectRatio);
            device->width = static_cast<unsigned int>(std::max(1, size.width()));
            device->height = static_cast<unsigned int>(std::max(1, size.height()));
            if (wmf_play(api, 0, &bbox) != wmf_E_None)
                png.clear();
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return QImage::fromData(png, "PNG");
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
    if (descriptionChars != 0 && (descriptionOffset < 88 || descriptionChars > headerSize / 2 ||
                                  descriptionOffset > headerSize - 2 * descriptionChars))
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

QImage ReadMetafile(const QByteArray& bytes)
{
    switch (DetectMetafile(bytes)) {
    case MetafileKind::Wmf:
        return DrawWmf(bytes);
    case MetafileKind::Emf:
        return DrawSvg(EmfToSvg(bytes));
    case MetafileKind::None:
        break;
    }
    return {};
}

} // namespace pictureviewer
