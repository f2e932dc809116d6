// The update check's page over arbitrary bytes: the input's first byte picks the content type the server
// names, the rest is the page; its text as a browser shows it, and the version read from that text.
#include "FuzzBytes.h"
#include "FuzzTarget.h"

#include "player/web/UpdateCheck.h"

#include <cstdlib>

using namespace fuzzbytes;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString kTypes[] = {QString(), QStringLiteral("text/html"), QStringLiteral("text/plain"),
                                     QStringLiteral("text/html; charset=ISO-8859-1"),
                                     QStringLiteral("application/xhtml+xml")};
    if (size == 0)
        return 0;
    const QString& type = kTypes[data[0] % std::size(kTypes)];
    const QString text = player::UpdateCheck::PageText(Input(data + 1, size - 1), type);
    const QString version = player::UpdateCheck::DottedVersion(text);
    if (version.size() > 9) // five characters with dots between
        std::abort();
    volatile bool sink = player::UpdateCheck::IsNewer(text, QString::fromLatin1(player::OwnVersionCaption));
    (void)sink;
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    return {
        "\x01<html><head><title>Versions</title><script>x()</script><style>p{}</style></head>"
        "<body><p>Latest version of Korvane:51653</p></body></html>",
        "\x02"
        "Current version number is: 51652\r\n",
        "\x03<meta charset=\"windows-1252\"><p>\xe9t\xe9 &amp; &#x41; &nbsp; 5.1.6.5</p><table><tr><td>1</td></tr>",
        QByteArray(1, '\0') + "  <p>12345678901234567890123456712.45e9</p>",
        "\x04<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\"><body>&#1234567; &unknown;",
    };
}
