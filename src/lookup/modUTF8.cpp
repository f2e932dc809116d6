/*
 * Converts between UTF-8 bytes and UTF-16 text by plain arithmetic in one pass each way. The
 * decoder does not check continuation bytes, so its value can leave the expected range and is
 * brought back before it is stored.
 */
#include "lookup/modUTF8.h"

namespace modUTF8 {

QString UTF8Decode(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const int lead = b[i];
        int more = 0;
        qint64 value = lead;
        if (lead >= 248) {
            value = 0xFFFD;
        } else if (lead >= 240) {
            more = 3;
            value = lead - 240;
        } else if (lead >= 224) {
            more = 2;
            value = lead - 224;
        } else if (lead >= 192) {
            more = 1;
            value = lead - 192;
        }
        // `more` bytes must follow the lead: a lead of 226 at index 5 needs index 7, so with 7
        // bytes the decoding stops.
        if (more > 0 && i + more >= n)
            break; // the sequence runs past the end
        // Continuation bytes are taken as they come, as the original decoder did: 200 65 gives U+01C1.
        for (int k = 1; k <= more; ++k)
            value = value * 64 + (b[i + k] - 128);
        i += 1 + more;
        if (more == 3) {
            // Unchecked continuation bytes can even make the value negative: 240 0 0 0 does.
            if (value < 0 || value > 0x10FFFF)
                value = 0xFFFD;
            if (value >= 0x10000) {
                const char32_t scalar = static_cast<char32_t>(value);
                text += QString::fromUcs4(&scalar, 1);
                continue;
            }
        }
        // The mask keeps 16 bits, as unchecked bytes can take shorter sequences out of range too:
        // 192 0 gives -128 and is stored as 0xFF80.
        text += QChar(static_cast<char16_t>(value & 0xFFFF));
    }
    return text;
}

QByteArray UTF8Encode(const QString& text)
{
    QByteArray out;
    // Enough for the worst case: one unit takes at most three bytes, and a surrogate pair four for
    // its two units.
    out.reserve(text.size() * 3);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        uint u = text[i].unicode();
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            // The inner ++i consumes the low half, so the loop does not encode it again. U+1F600
            // comes out as F0 9F 98 80.
            const uint scalar = QChar::surrogateToUcs4(static_cast<char16_t>(u), text[++i].unicode());
            out += static_cast<char>(0xF0 | (scalar >> 18));
            out += static_cast<char>(0x80 | ((scalar >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (scalar & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

} // namespace modUTF8
