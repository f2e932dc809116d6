#pragma once
// Tiny Windows metafiles written byte by byte for the reader's tests: a 100 x 100 picture whose left half
// is one colour and right half another, drawn as two filled rectangles without outline.

#include <QByteArray>
#include <QColor>
#include <QtEndian>

namespace metafiletest {

class Bytes {
public:
    Bytes& u16(int v)
    {
        char b[2];
        qToLittleEndian<quint16>(static_cast<quint16>(v), b);
        m_data.append(b, 2);
        return *this;
    }
    Bytes& u32(quint32 v)
    {
        char b[4];
        qToLittleEndian<quint32>(v, b);
        m_data.append(b, 4);
        return *this;
    }
    QByteArray& data() { return m_data; }

private:
    QByteArray m_data;
};

inline quint32 ColorRef(const QColor& c)
{
    return static_cast<quint32>(c.red()) | static_cast<quint32>(c.green()) << 8 | static_cast<quint32>(c.blue()) << 16;
}

// A placeable WMF of 100 x 100 units at 100 units per inch.
inline QByteArray TwoColourWmf(const QColor& left, const QColor& right)
{
    Bytes records;
    auto brushAndRectangle = [&](const QColor& colour, int index, int x0, int x1) {
        records.u32(7).u16(0x02FC).u16(0).u32(ColorRef(colour)).u16(0); // CREATEBRUSHINDIRECT, solid
        records.u32(4).u16(0x012D).u16(index);                          // SELECTOBJECT
        records.u32(7).u16(0x041B).u16(100).u16(x1).u16(0).u16(x0);     // RECTANGLE bottom right top left
    };
    records.u32(5).u16(0x020B).u16(0).u16(0);               // SETWINDOWORG y x
    records.u32(5).u16(0x020C).u16(100).u16(100);           // SETWINDOWEXT height width
    records.u32(8).u16(0x02FA).u16(5).u16(0).u16(0).u32(0); // CREATEPENINDIRECT, null pen
    records.u32(4).u16(0x012D).u16(0);
    brushAndRectangle(left, 1, 0, 51);
    brushAndRectangle(right, 2, 50, 101);
    records.u32(3).u16(0); // EOF

    Bytes header;
    header.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(100).u16(100).u16(100).u32(0);
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(header.data().constData() + 2 * i);
    header.u16(checksum);
    const quint32 words = static_cast<quint32>(9 + records.data().size() / 2);
    header.u16(1).u16(9).u16(0x0300).u32(words).u16(3).u32(8).u16(0);
    return header.data() + records.data();
}

// An EMF of 100 x 100 device units on a 1000 x 1000 pixel, 100 x 100 mm device.
inline QByteArray TwoColourEmf(const QColor& left, const QColor& right)
{
    Bytes records;
    auto brushAndRectangle = [&](const QColor& colour, quint32 handle, int x0, int x1) {
        records.u32(39).u32(24).u32(handle).u32(0).u32(ColorRef(colour)).u32(0); // CREATEBRUSHINDIRECT
        records.u32(37).u32(12).u32(handle);                                     // SELECTOBJECT
        records.u32(43).u32(24).u32(x0).u32(0).u32(x1).u32(100);                 // RECTANGLE
    };
    records.u32(37).u32(12).u32(0x80000008); // SELECTOBJECT stock NULL_PEN
    brushAndRectangle(left, 1, 0, 51);
    brushAndRectangle(right, 2, 50, 101);
    records.u32(14).u32(20).u32(0).u32(16).u32(20); // EOF

    const quint32 total = 88 + static_cast<quint32>(records.data().size());
    Bytes header;
    header.u32(1).u32(88);
    header.u32(0).u32(0).u32(99).u32(99);     // bounds, device units
    header.u32(0).u32(0).u32(1000).u32(1000); // frame, 0.01 mm
    header.u32(0x464D4520).u32(0x10000).u32(total).u32(8);
    header.u16(3).u16(0).u32(0).u32(0).u32(0);
    header.u32(1000).u32(1000).u32(100).u32(100); // device pixels, millimetres
    return header.data() + records.data();
}

// The EMF with a description in its header record, as most programs write one: its size, its length in
// characters and its offset in the header's words at 4, 60 and 64, the file's size at 48.
inline QByteArray Described(QByteArray emf)
{
    // "Korvane" and three NULs in UTF-16.
    QByteArray description(20, '\0');
    for (int i = 0; i < 7; ++i)
        description[2 * i] = "Korvane"[i];
    emf.insert(88, description);
    const auto put = [&emf](int at, quint32 value) { qToLittleEndian<quint32>(value, emf.data() + at); };
    put(4, 88 + description.size());
    put(48, static_cast<quint32>(emf.size()));
    put(60, description.size() / 2);
    put(64, 88);
    return emf;
}

} // namespace metafiletest
