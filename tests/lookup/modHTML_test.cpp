/*
 * Checks entity encoding and decoding against literal tables, then checks the decoder's characters
 * against Python. The decoding tables pin the order of replacement, because one replacement can
 * produce the start of another. Named entities are compared through CharOfAnsiCode, so that step
 * ties names to codes, and a second loop ties codes 128 to 159 to characters using Python's codec.
 * The last two tests need a Python interpreter that the fixtures can run.
 */
#include "common/Fixtures.h"
#include "lookup/modHTML.h"

#include <gtest/gtest.h>

using modHTML::DecodeEntities;

TEST(EncodeEntities, EscapesTheFiveMarkupCharactersOnly)
{
    EXPECT_EQ(modHTML::EncodeEntities(QStringLiteral("Tom & Jerry's <Best>")),
              QStringLiteral("Tom &amp; Jerry&apos;s &lt;Best&gt;"));
    // Encoding is not idempotent: the ampersand of an entity already in the text is escaped again,
    // so &amp; becomes &amp;amp;.
    EXPECT_EQ(modHTML::EncodeEntities(QStringLiteral("\"&amp;\"")), QStringLiteral("&quot;&amp;amp;&quot;"));
    // Characters outside ASCII pass through as they are; even the no-break space does not become a
    // named entity.
    EXPECT_EQ(modHTML::EncodeEntities(QStringLiteral("\u00a0\u00e9")), QStringLiteral("\u00a0\u00e9"));
    EXPECT_EQ(modHTML::EncodeEntities(QString()), QString());
}

// Numeric references are replaced before names, and names in table order. So &#38;lt; first
// becomes &lt; and then <, while &amp;quot; stops at &quot; because the quot row has already been
// passed when amp is replaced.
TEST(DecodeEntities, NumericReferencesAndTheirOrder)
{
    // Malformed, hexadecimal and out-of-range references stay as written: 255 is converted, 300 is
    // not, and a number too long for an integer must not wrap into range.
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"&#65;&#66;C", u"ABC"},
        {u"&#65", u"&#65"},
        {u"&#x41;", u"&#x41;"},
        {u"&#300;", u"&#300;"},
        {u"&#99999999999999999999;", u"&#99999999999999999999;"},
        {u"x&#9;", u"x\t"},
        {u"&#;", u"&#;"},
        {u"&#133;&#128;&#255;", u"\u2026\u20ac\u00ff"},
        {u"&#38;#65;", u"&#65;"},   // a produced "&" does not start a numeric reference
        {u"&#38;lt;", u"<"},        // but it starts a name
        {u"&amp;lt;", u"<"},        // later in the table
        {u"&amp;quot;", u"&quot;"}, // earlier in the table
        {u"&EACUTE;&eacute;&Eacute;", u"&EACUTE;\u00e9\u00c9"},
        {u"&nbsp;&hellip;&trade;&Yuml;", u" \u2026\u2122\u0178"},
        {u"&brkbar;&die;&hibar;&half;", u"\u00a6\u00a8\u00af\u00bd"},
        {u"&unknown; &amp", u"&unknown; &amp"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeEntities(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
    // Kept out of the table because fromUtf16 without a length stops at the first zero unit, which
    // would cut the expected string to "a".
    EXPECT_EQ(DecodeEntities(QStringLiteral("a&#0;b")), QString(u'a') + QChar(0) + u'b');
}

TEST(DecodeEntities, NamedTableRowsOneToSixtyTwo)
{
    // Some names share a code, such as hyphen and minus at 45, and nbsp maps to the plain space
    // 32, not to 160.
    const char* names[] = {"sp",    "excl",   "quot",   "num",    "dollar", "percent", "amp",    "apos",   "lpar",
                           "rpar",  "ast",    "plus",   "comma",  "hyphen", "minus",   "period", "sol",    "colon",
                           "semi",  "lt",     "equals", "gt",     "quest",  "commat",  "lsqb",   "bsol",   "rsqb",
                           "circ",  "lowbar", "horbar", "grave",  "lcub",   "verbar",  "rcub",   "tilde",  "lsquor",
                           "fnof",  "ldquor", "hellip", "ldots",  "dagger", "Dagger",  "permil", "Scaron", "lsaquo",
                           "OElig", "lsquo",  "rsquor", "rsquo",  "ldquo",  "rdquor",  "bull",   "ndash",  "endash",
                           "mdash", "emdash", "trade",  "scaron", "rsaquo", "oelig",   "Yuml",   "nbsp"};
    // Paired with names by index, so a row must be added or removed in both arrays at the same
    // place.
    const int codes[] = {32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  45,  46,
                         47,  58,  59,  60,  61,  62,  63,  64,  91,  92,  93,  94,  95,  95,  96,  123,
                         124, 125, 126, 130, 131, 132, 133, 133, 134, 135, 137, 138, 139, 140, 145, 145,
                         146, 147, 148, 149, 150, 150, 151, 151, 153, 154, 155, 156, 159, 32};
    static_assert(std::size(names) == 62 && std::size(codes) == 62);
    // The angle brackets show that the whole reference is consumed and nothing around it, which
    // matters for sp and nbsp, whose result is a bare space.
    for (size_t i = 0; i < 62; ++i)
        EXPECT_EQ(DecodeEntities(u'<' + QStringLiteral("&%1;").arg(QLatin1String(names[i])) + u'>'),
                  u'<' + QString(modHTML::CharOfAnsiCode(codes[i])) + u'>')
            << names[i];
    // Code 130 and friends are the Windows-1252 characters, checked against python's codec.
    QByteArray python;
    // Bytes the code page leaves unassigned come out as lone surrogates, 0x81 as U+DC81, and
    // surrogatepass lets them be written. Each byte thus yields exactly four hex digits.
    const QString script = QStringLiteral("import sys\nsys.stdout.write(bytes(range(128,160)).decode("
                                          "'cp1252','surrogateescape').encode('utf-16-be','surrogatepass').hex())");
    ASSERT_EQ(fixtures::RunPython(script, {}, &python), 0);
    for (int code = 128; code < 160; ++code) {
        // Code 133 starts at digit (133 - 128) * 4 = 20, where the four digits are 2026, the
        // ellipsis.
        const QByteArray hex = python.mid((code - 128) * 4, 4);
        const char16_t expected = static_cast<char16_t>(hex.toUInt(nullptr, 16));
        if (expected >= 0xDC00 && expected <= 0xDCFF) // unassigned in the code page: the control code
            EXPECT_EQ(modHTML::CharOfAnsiCode(code).unicode(), code);
        else
            EXPECT_EQ(modHTML::CharOfAnsiCode(code).unicode(), expected) << code;
    }
}

// The range starts at 161 because 160 is nbsp, which this decoder turns into a plain space, unlike
// Python's table.
TEST(DecodeEntities, Latin1NamesMatchPythonHtmlEntities)
{
    QByteArray python;
    ASSERT_EQ(fixtures::RunPython(QStringLiteral("import html.entities as h,sys\n"
                                                 "for c in range(161,256): sys.stdout.write('%d %s\\n' % "
                                                 "(c, h.codepoint2name[c]))\n"),
                                  {}, &python),
              0);
    const QList<QByteArray> lines = python.trimmed().split('\n');
    // Stops here if the script printed too little, since the loop would otherwise pass without
    // checking every name.
    ASSERT_EQ(lines.size(), 95);
    for (const QByteArray& line : lines) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        const QString name = u'&' + QString::fromLatin1(parts[1]) + u';';
        EXPECT_EQ(DecodeEntities(u'x' + name + u'x'), u'x' + QString(QChar(parts[0].toInt())) + u'x')
            << parts[1].constData();
    }
}
