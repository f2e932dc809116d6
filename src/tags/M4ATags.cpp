#include "tags/M4ATags.h"

#include "app/SettingsFile.h"
#include "tags/FileBytes.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

namespace tags {
namespace {

// No metadata value worth showing is larger; a bigger claim is damage.
constexpr qint64 MaxValueBytes = 64 * 1024 * 1024;
// Bounds the walk over a hostile tree of tiny boxes.
constexpr int MaxBoxesPerLevel = 100000;
// Text of the converter's appended lyrics item, which carries no sizes, stops here at the latest.
constexpr qint64 MaxAppendedLyrics = 1024 * 1024;

constexpr char CopyrightSign = '\xA9';

struct Box {
    QByteArray type;     // four bytes
    qint64 contentStart; // first byte after the header
    qint64 end;          // one past the last byte, within the parent
};

quint32 Be32(const char* p) { return qFromBigEndian<quint32>(p); }

// The box at pos inside [pos, limit); false when no header fits. A size that runs past the parent is
// cut to the parent, so a truncated file still yields what it holds.
bool ReadBox(QIODevice& device, qint64 pos, qint64 limit, Box& box)
{
    if (limit - pos < 8 || !device.seek(pos))
        return false;
    const QByteArray header = device.read(8);
    if (header.size() != 8)
        return false;
    quint64 size = Be32(header.constData());
    box.type = header.mid(4, 4);
    box.contentStart = pos + 8;
    if (size == 1) { // 64-bit size follows
        const QByteArray large = device.read(8);
        if (large.size() != 8)
            return false;
        size = qFromBigEndian<quint64>(large.constData());
        box.contentStart = pos + 16;
        if (size < 16)
            return false;
    } else if (size == 0) { // runs to the end of its parent
        size = static_cast<quint64>(limit - pos);
    } else if (size < 8) {
        return false;
    }
    const quint64 room = static_cast<quint64>(limit - pos);
    box.end = pos + static_cast<qint64>(size > room ? room : size);
    return box.contentStart <= box.end;
}

// The first child of the given type inside [start, end).
bool FindChild(QIODevice& device, qint64 start, qint64 end, const char* type, Box& found)
{
    qint64 pos = start;
    for (int n = 0; n < MaxBoxesPerLevel; ++n) {
        Box box;
        if (!ReadBox(device, pos, end, box))
            return false;
        if (box.type == QByteArray(type, 4)) {
            found = box;
            return true;
        }
        pos = box.end;
    }
    return false;
}

QByteArray ReadRange(QIODevice& device, qint64 start, qint64 end)
{
    const qint64 length = end - start;
    if (length <= 0 || length > MaxValueBytes)
        return {};
    return filebytes::ReadAt(device, start, length);
}

// 'meta' is a full box in MP4 files (four bytes of version and flags before its children) and a plain
// box in some QuickTime files; the handler box that comes first tells which.
qint64 MetaChildrenStart(QIODevice& device, const Box& meta)
{
    if (device.seek(meta.contentStart)) {
        const QByteArray probe = device.read(8);
        if (probe.size() == 8 && probe.mid(4, 4) == "hdlr")
            return meta.contentStart;
    }
    return meta.contentStart + 4;
}

bool FindIlst(QIODevice& device, Box& ilst)
{
    Box moov;
    if (!FindChild(device, 0, device.size(), "moov", moov))
        return false;
    Box udta;
    Box meta;
    const bool found = (FindChild(device, moov.contentStart, moov.end, "udta", udta)
                        && FindChild(device, udta.contentStart, udta.end, "meta", meta))
                       || FindChild(device, moov.contentStart, moov.end, "meta", meta);
    return found && FindChild(device, MetaChildrenStart(device, meta), meta.end, "ilst", ilst);
}

struct DataValue {
    quint32 type = 0; // the well-known type: 1 UTF-8, 2 UTF-16BE, 13 JPEG, 14 PNG, 0 binary
    QByteArray bytes;
};

// The 'data' children of one item, in file order.
QList<DataValue> ItemData(QIODevice& device, const Box& item)
{
    QList<DataValue> values;
    qint64 pos = item.contentStart;
    for (int n = 0; n < MaxBoxesPerLevel; ++n) {
        Box box;
        if (!ReadBox(device, pos, item.end, box))
            break;
        if (box.type == "data" && box.end - box.contentStart >= 8) {
            const QByteArray head = ReadRange(device, box.contentStart, box.contentStart + 8);
            if (head.size() == 8) {
                DataValue value;
                value.type = Be32(head.constData()) & 0xFFFFFF;
                value.bytes = ReadRange(device, box.contentStart + 8, box.end);
                values.append(value);
            }
        }
        pos = box.end;
    }
    return values;
}

QString DecodeText(const DataValue& value)
{
    QByteArray bytes = value.bytes;
    if (value.type == 2) {
        QString text;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            text.append(QChar(static_cast<char16_t>((static_cast<uchar>(bytes[i]) << 8) | static_cast<uchar>(bytes[i + 1]))));
        return text.section(QChar(0), 0, 0);
    }
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

quint16 Be16At(const QByteArray& bytes, qsizetype offset)
{
    if (bytes.size() < offset + 2)
        return 0;
    return qFromBigEndian<quint16>(bytes.constData() + offset);
}

// Some taggers store covers with the implicit data type 0, so the picture's own signature comes first.
CoverKind CoverKindOf(const DataValue& value)
{
    if (value.bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return CoverKind::Png;
    if (value.bytes.startsWith("\xFF\xD8\xFF"))
        return CoverKind::Jpeg;
    if (value.bytes.isEmpty())
        return CoverKind::None;
    return value.type == 13 ? CoverKind::Jpeg : (value.type == 14 ? CoverKind::Png : CoverKind::None);
}

void TakeItem(QIODevice& device, const Box& item, M4ATags& tags)
{
    const QList<DataValue> values = ItemData(device, item);
    if (values.isEmpty())
        return;
    const DataValue& first = values.first();
    const QByteArray& name = item.type;
    if (name == "covr") {
        for (const DataValue& value : values) {
            const CoverKind kind = CoverKindOf(value);
            if (kind != CoverKind::None && tags.cover.isEmpty()) {
                tags.cover = value.bytes;
                tags.coverKind = kind;
            }
        }
    } else if (name == "gnre") {
        if (first.bytes.size() >= 2) {
            tags.hasGenre = true;
            tags.genreCode = Be16At(first.bytes, 0);
        }
    } else if (name == "trkn") {
        tags.track = Be16At(first.bytes, 2);
    } else if (name.size() == 4 && name[0] == CopyrightSign) {
        const QByteArray key = name.mid(1);
        QString* target = key == "nam"   ? &tags.title
                          : key == "ART" ? &tags.artist
                          : key == "alb" ? &tags.album
                          : key == "cmt" ? &tags.comment
                          : key == "day" ? &tags.year
                          : key == "lyr" ? &tags.lyrics
                          : key == "gen" ? &tags.genreText
                                         : nullptr;
        if (target && target->isEmpty())
            *target = DecodeText(first);
    }
}

// The converter of earlier versions appended lyrics after the box tree as an item of size 0 whose
// data box has size 0 too: the text runs from byte 24 of the item to the first zero byte.
QString AppendedLyrics(QIODevice& device)
{
    qint64 pos = 0;
    for (int n = 0; n < MaxBoxesPerLevel; ++n) {
        Box box;
        if (!ReadBox(device, pos, device.size(), box))
            return {};
        if (box.type == QByteArray("\xA9lyr", 4)) {
            const qint64 start = box.contentStart + 16;
            QByteArray text = ReadRange(device, start, qMin(device.size(), start + MaxAppendedLyrics));
            const qsizetype zero = text.indexOf('\0');
            if (zero >= 0)
                text.truncate(zero);
            // Items of older versions hold the text in the ANSI code page.
            return app::DecodeText(text);
        }
        pos = box.end;
    }
    return {};
}

} // namespace

M4ATags ReadM4ATags(QIODevice& device)
{
    M4ATags tags;
    Box ilst;
    if (FindIlst(device, ilst)) {
        qint64 pos = ilst.contentStart;
        for (int n = 0; n < MaxBoxesPerLevel; ++n) {
            Box item;
            if (!ReadBox(device, pos, ilst.end, item))
                break;
            TakeItem(device, item, tags);
            pos = item.end;
        }
    }
    if (tags.lyrics.isEmpty())
        tags.lyrics = AppendedLyrics(device);
    return tags;
}

bool IsMp4Type(const QString& type)
{
    return type == QLatin1String("M4A") || type == QLatin1String("MP4") || type == QLatin1String("M4B") ||
           type == QLatin1String("M4V");
}

M4ATags ReadM4ATags(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ReadM4ATags(file);
}

} // namespace tags
