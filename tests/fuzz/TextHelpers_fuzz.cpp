// The character helpers of the lookup over arbitrary text: UTF-8 decoding of reply bytes (and the round
// trip of any text through the encoder), and the escaping and decoding of character references.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "lookup/modHTML.h"
#include "lookup/modUTF8.h"

#include <cstdlib>

using namespace fuzzbytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Input(data, size);
    const QString decoded = modUTF8::UTF8Decode(bytes);
    // Any text, lone surrogate halves included, comes back unchanged through the encoder.
    const QString wide = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    for (const QString& text : {decoded, wide})
        if (modUTF8::UTF8Decode(modUTF8::UTF8Encode(text)) != text)
            std::abort();
    const QString latin = QString::fromLatin1(bytes);
    volatile qsizetype sink = modHTML::DecodeEntities(decoded).size() + modHTML::DecodeEntities(latin).size() +
                              modHTML::EncodeEntities(decoded).size();
    (void)sink;
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    return {
        "Caf\xC3\xA9 &amp; &#233;&eacute;&#38;lt; &#9999999999999999999; &#x41; &#65 &quot;&apos;&lt;&gt;",
        "\xF0\x9F\x8E\xB5 \xE2\x82\xAC \xED\xA0\x80 \xF8\x88\x80\x80\x80 \xC3",
        QByteArray("\x00\xD8\x41\x00\x00\xDC", 6),
    };
}
