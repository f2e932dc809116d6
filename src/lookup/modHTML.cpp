/*
 * Escapes text for XML with five replacements and decodes references in two passes, numeric ones
 * first and then the named table. Both passes turn codes into characters through CharOfAnsiCode,
 * so numbers in the text and in the table mean Windows-1252 codes, not Unicode. Text that one pass
 * produces is seen by the steps after it, which makes the order of the passes and of the table
 * rows part of the result.
 */
#include "lookup/modHTML.h"

#include <array>

namespace modHTML {

namespace {

// Windows-1252 codes 0x80 to 0x9F; the five codes the page leaves unassigned stand for the control
// character of the same value, as the system's own conversion gives them.
constexpr std::array<char16_t, 32> kAnsi80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// `name` holds the whole reference with its "&" and ";", so a replacement cannot hit the start of
// a longer name. `code` goes through CharOfAnsiCode: 151 for "&mdash;" becomes U+2014.
struct Named {
    const char* name;
    int code;
};

// Rows 1 to 62, then the ISO 8859-1 names 161 to 255 with four older spellings beside their codes.
constexpr Named kNames[] = {
    {"&sp;", 32},      {"&excl;", 33},    {"&quot;", 34},    {"&num;", 35},     {"&dollar;", 36},  {"&percent;", 37},
    {"&amp;", 38},     {"&apos;", 39},    {"&lpar;", 40},    {"&rpar;", 41},    {"&ast;", 42},     {"&plus;", 43},
    {"&comma;", 44},   {"&hyphen;", 45},  {"&minus;", 45},   {"&period;", 46},  {"&sol;", 47},     {"&colon;", 58},
    {"&semi;", 59},    {"&lt;", 60},      {"&equals;", 61},  {"&gt;", 62},      {"&quest;", 63},   {"&commat;", 64},
    {"&lsqb;", 91},    {"&bsol;", 92},    {"&rsqb;", 93},    {"&circ;", 94},    {"&lowbar;", 95},  {"&horbar;", 95},
    {"&grave;", 96},   {"&lcub;", 123},   {"&verbar;", 124}, {"&rcub;", 125},   {"&tilde;", 126},  {"&lsquor;", 130},
    {"&fnof;", 131},   {"&ldquor;", 132}, {"&hellip;", 133}, {"&ldots;", 133},  {"&dagger;", 134}, {"&Dagger;", 135},
    {"&permil;", 137}, {"&Scaron;", 138}, {"&lsaquo;", 139}, {"&OElig;", 140},  {"&lsquo;", 145},  {"&rsquor;", 145},
    {"&rsquo;", 146},  {"&ldquo;", 147},  {"&rdquor;", 148}, {"&bull;", 149},   {"&ndash;", 150},  {"&endash;", 150},
    {"&mdash;", 151},  {"&emdash;", 151}, {"&trade;", 153},  {"&scaron;", 154}, {"&rsaquo;", 155}, {"&oelig;", 156},
    {"&Yuml;", 159},   {"&nbsp;", 32},    {"&iexcl;", 161},  {"&cent;", 162},   {"&pound;", 163},  {"&curren;", 164},
    {"&yen;", 165},    {"&brvbar;", 166}, {"&brkbar;", 166}, {"&sect;", 167},   {"&uml;", 168},    {"&die;", 168},
    {"&copy;", 169},   {"&ordf;", 170},   {"&laquo;", 171},  {"&not;", 172},    {"&shy;", 173},    {"&reg;", 174},
    {"&macr;", 175},   {"&hibar;", 175},  {"&deg;", 176},    {"&plusmn;", 177}, {"&sup2;", 178},   {"&sup3;", 179},
    {"&acute;", 180},  {"&micro;", 181},  {"&para;", 182},   {"&middot;", 183}, {"&cedil;", 184},  {"&sup1;", 185},
    {"&ordm;", 186},   {"&raquo;", 187},  {"&frac14;", 188}, {"&frac12;", 189}, {"&half;", 189},   {"&frac34;", 190},
    {"&iquest;", 191}, {"&Agrave;", 192}, {"&Aacute;", 193}, {"&Acirc;", 194},  {"&Atilde;", 195}, {"&Auml;", 196},
    {"&Aring;", 197},  {"&AElig;", 198},  {"&Ccedil;", 199}, {"&Egrave;", 200}, {"&Eacute;", 201}, {"&Ecirc;", 202},
    {"&Euml;", 203},   {"&Igrave;", 204}, {"&Iacute;", 205}, {"&Icirc;", 206},  {"&Iuml;", 207},   {"&ETH;", 208},
    {"&Ntilde;", 209}, {"&Ograve;", 210}, {"&Oacute;", 211}, {"&Ocirc;", 212},  {"&Otilde;", 213}, {"&Ouml;", 214},
    {"&times;", 215},  {"&Oslash;", 216}, {"&Ugrave;", 217}, {"&Uacute;", 218}, {"&Ucirc;", 219},  {"&Uuml;", 220},
    {"&Yacute;", 221}, {"&THORN;", 222},  {"&szlig;", 223},  {"&agrave;", 224}, {"&aacute;", 225}, {"&acirc;", 226},
    {"&atilde;", 227}, {"&auml;", 228},   {"&aring;", 229},  {"&aelig;", 230},  {"&ccedil;", 231}, {"&egrave;", 232},
    {"&eacute;", 233}, {"&ecirc;", 234},  {"&euml;", 235},   {"&igrave;", 236}, {"&iacute;", 237}, {"&icirc;", 238},
    {"&iuml;", 239},   {"&eth;", 240},    {"&ntilde;", 241}, {"&ograve;", 242}, {"&oacute;", 243}, {"&ocirc;", 244},
    {"&otilde;", 245}, {"&ouml;", 246},   {"&divide;", 247}, {"&oslash;", 248}, {"&ugrave;", 249}, {"&uacute;", 250},
    {"&ucirc;", 251},  {"&uuml;", 252},   {"&yacute;", 253}, {"&thorn;", 254},  {"&yuml;", 255},
};
// A row lost or added by accident stops the build here; change the number together with the table.
static_assert(std::size(kNames) == 161);

// "&#" digits ";" at `i`: the code 0 to 255, else -1 with `length` unset.
int NumericReference(const QString& text, qsizetype i, qsizetype& length)
{
    // Four characters is the shortest form, as in "&#0;", and the check also keeps the two reads
    // after it inside the text.
    if (text.size() - i < 4 || text[i] != u'&' || text[i + 1] != u'#')
        return -1;
    qsizetype end = i + 2;
    int value = 0;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') {
        if (value <= 255) // past 255 the reference stays; stop growing so it cannot overflow
            value = value * 10 + (text[end].unicode() - u'0');
        ++end;
    }
    // Refuses a reference without digits, without the closing ";" or above 255. "&#9999;" grows to
    // 999, then stays there while the digits are skipped, and is refused here.
    if (end == i + 2 || end >= text.size() || text[end] != u';' || value > 255)
        return -1;
    // Counts from "&" through ";": for "&#65;" at 0, `end` is 4 and the length 5.
    length = end + 1 - i;
    return value;
}

} // namespace

// Only 0x80 to 0x9F need the table, because elsewhere a Windows-1252 code equals its Unicode
// value. Code 150 reads entry 22, U+2013. The mask below keeps just the low byte of a code outside
// 0 to 255.
QChar CharOfAnsiCode(int code)
{
    if (code >= 0x80 && code <= 0x9F)
        return QChar(kAnsi80[static_cast<size_t>(code - 0x80)]);
    return QChar(static_cast<char16_t>(code & 0xFF));
}

QString EncodeEntities(const QString& text)
{
    QString out = text;
    // The ampersand must go first. Done later, it would escape the "&" of the references just
    // written, and "<" would end as "&amp;lt;".
    out.replace(u'&', QStringLiteral("&amp;"));
    out.replace(u'"', QStringLiteral("&quot;"));
    out.replace(u'\'', QStringLiteral("&apos;"));
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    return out;
}

QString DecodeEntities(const QString& text)
{
    QString out = text;
    // The walk goes on after each produced character, so "&#38;#65;" gives "&#65;".
    const qsizetype entryLength = out.size();
    // `out` only shrinks, as at least four characters become one, so the second bound is the one
    // that ends the loop once something was replaced.
    for (qsizetype i = 0; i < entryLength && i < out.size(); ++i) {
        qsizetype length = 0;
        const int code = NumericReference(out, i, length);
        if (code >= 0)
            out.replace(i, length, CharOfAnsiCode(code));
    }
    // Matching is case-sensitive, which keeps "&dagger;" and "&Dagger;" apart. Row order shows in
    // the result: "&amp;lt;" becomes "&lt;" and then "<", as "&lt;" stands after "&amp;", while
    // "&amp;quot;" stops at "&quot;", whose row has already been done.
    for (const Named& n : kNames)
        out.replace(QLatin1String(n.name), QString(CharOfAnsiCode(n.code)));
    return out;
}

} // namespace modHTML
