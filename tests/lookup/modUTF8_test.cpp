/*
 * Checks UTF-8 decoding and encoding with hand-made byte sequences, then by round trips and
 * against Python's codecs. Decoding is lenient: input cut short is dropped, and values that cannot
 * be represented become U+FFFD. Encoding joins surrogate pairs into four bytes but still writes a
 * lone half, so neither direction rejects its input.
 */
#include "common/Fixtures.h"
#include "lookup/modUTF8.h"

#include <gtest/gtest.h>

namespace {

// Takes ints so that byte values above 127 and character literals can be mixed without a cast at
// each use.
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
    // The case 200, 65 shows how an unchecked continuation byte counts: (200 - 192) * 64 + (65 -
    // 128) = 449, which is 0x1C1. Masking the second byte to six bits would give 0x201 instead.
    const struct {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {Bytes({226, 130, 172}), QString(QChar(0x20AC))},  // euro sign
        {Bytes({195, 169}), QString(QChar(0xE9))},         // é
        {Bytes({195}), QString()},                         // cut short
        {Bytes({'A', 226, 130}), QStringLiteral("A")},     // the rest is cut short
        {Bytes({200, 65}), QString(QChar(0x01C1))},        // continuation byte not checked
        {Bytes({0x85, 'b'}), QString(QChar(0x85)) + u'b'}, // stray continuation byte stands for itself
        {Bytes({240, 159, 142, 181}), QString::fromUtf8("\xF0\x9F\x8E\xB5")}, // U+1F3B5 as a surrogate pair
        {Bytes({244, 144, 128, 128}), QString(QChar(0xFFFD))},                // past U+10FFFF
        {Bytes({248, 'x'}), QString(QChar(0xFFFD)) + u'x'},
        {Bytes({240, 159, 142}), QString()},
        {QByteArray(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modUTF8::UTF8Decode(c.bytes), c.expected) << c.bytes.toHex().constData();
}

TEST(UTF8Decode, RoundTripsTextAcrossThePlanes)
{
    // Mixes characters of one, two, three and four bytes, the last being a surrogate pair in the
    // QString.
    const QString text = QString::fromUtf8("Ёлка ゆき 🎵 naïve");
    EXPECT_EQ(modUTF8::UTF8Decode(text.toUtf8()), text);
}

TEST(UTF8Encode, MatchesPythonAndJoinsSurrogatePairs)
{
    // Two QChars, D83C and DFB5, that together stand for U+1F3B5.
    const QString pair = QString::fromUtf8("\xF0\x9F\x8E\xB5");
    const struct {
        QString text;
        QByteArray expected;
    } cases[] = {
        {QString(QChar(0xE9)), Bytes({195, 169})},
        {QString(QChar(0x20AC)), Bytes({226, 130, 172})},
        {QString(QChar(0xFFFD)), Bytes({239, 191, 189})},
        {u'a' + pair + u'b', QByteArray("a") + Bytes({240, 159, 142, 181}) + "b"},
        {QString(QChar(0xD83C)) + u'x', Bytes({237, 160, 188, 'x'})}, // a lone half keeps its 3-byte form
        {QString(), QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modUTF8::UTF8Encode(c.text), c.expected) << c.expected.toHex().constData();

    // Python's codecs as the outside judge, surrogatepass for the lone half.
    QByteArray python;
    // The script's strings repeat the first five cases in the same order, so both lists must
    // change together. The empty case is left out, as trimming the output would remove its blank
    // line.
    ASSERT_EQ(fixtures::RunPython(
                  QStringLiteral("import codecs,sys\n"
                                 "for t in ['\\u00e9','\\u20ac','\\ufffd','a\\U0001F3B5b','\\ud83cx']:\n"
                                 "    sys.stdout.write(codecs.encode(t,'utf-8','surrogatepass').hex()+'\\n')\n"),
                  {}, &python),
              0);
    const QList<QByteArray> lines = python.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(modUTF8::UTF8Encode(cases[i].text).toHex(), lines[i].trimmed());
    const QString mixed = QStringLiteral("x\u00e9\u20ac") + pair;
    EXPECT_EQ(modUTF8::UTF8Decode(modUTF8::UTF8Encode(mixed)), mixed);
}
