#include "lookup/modUTF8.h"

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

} // namespace

TEST(UTF8Decode, DecodesByLeadByteWithoutValidating)
{
    const struct {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {Bytes({226, 130, 172}), QString(QChar(0x20AC))},  // euro sign
        {Bytes({195, 169}), QString(QChar(0xE9))},        // é
        {Bytes({195}), QString()},                        // cut short
        {Bytes({'A', 226, 130}), QStringLiteral("A")},    // the rest is cut short
        {Bytes({200, 65}), QString(QChar(0x01C1))},       // continuation byte not checked
        {Bytes({0x85, 'b'}), QString(QChar(0x85)) + u'b'}, // stray continuation byte stands for itself
        {Bytes({240, 159, 142, 181}), QString::fromUtf8("\xF0\x9F\x8E\xB5")}, // U+1F3B5 as a surrogate pair
        {Bytes({244, 144, 128, 128}), QString(QChar(0xFFFD))}, // past U+10FFFF
        {Bytes({248, 'x'}), QString(QChar(0xFFFD)) + u'x'},
        {Bytes({240, 159, 142}), QString()},
        {QByteArray(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modUTF8::UTF8Decode(c.bytes), c.expected) << c.bytes.toHex().constData();
}

TEST(UTF8Decode, RoundTripsTextAcrossThePlanes)
{
    const QString text = QString::fromUtf8("Ёлка ゆき 🎵 naïve");
    EXPECT_EQ(modUTF8::UTF8Decode(text.toUtf8()), text);
}
