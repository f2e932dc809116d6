// The readers of a metadata service reply over arbitrary bytes: status line, XML values with UTF-8 and
// entity decoding, the reply as it arrives in pieces, its candidates, and the inflate of a compressed body.
#include "FuzzTarget.h"

#include "lookup/CandidateList.h"
#include "lookup/HttpReply.h"
#include "lookup/cZLIB.h"
#include "lookup/modITunesRetrieval.h"
#include "lookup/modWMRetrieval.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString reason;
    volatile qsizetype sink = modITunesRetrieval::ParseStatusLine(reply, reason) + reason.size();
    sink = sink + modWMRetrieval::GetXMLValue(reply, QStringLiteral("title"), true).size();
    bool noMore = false;
    for (int n = 1; n <= 4 && !noMore; ++n)
        sink = sink + modWMRetrieval::GetXMLChildValue(reply, QStringLiteral("track"), QStringLiteral("trackTitle"), n,
                                                       noMore, true)
                          .size();
    lookup::HttpReply pieces(4096);
    for (qsizetype at = 0; at < reply.size(); at += 7)
        if (pieces.Append(reply.mid(at, 7)) != lookup::HttpReply::Waiting)
            break;
    sink = sink + pieces.Body().size() + pieces.ContentEncoding().size() + pieces.Status(reason);
    sink = sink + lookup::ReadCandidates(reply).Candidates.size();
    QByteArray body = reply;
    sink = sink + cZLIB().UncompressString(body, 47) + body.size();
    (void)sink;
    return 0;
}

std::vector<QByteArray> FuzzSeeds()
{
    // A gzip of "<track><trackTitle>A</trackTitle></track>" and a zlib stream of zeros.
    const QByteArray gzip = QByteArray::fromHex("1f8b0800000000000203b329294a4cceb6b3015321992539a9768e36fa483c28c70e"
                                                "0066f3f7bc29000000");
    const QByteArray zlib = QByteArray::fromHex("789c63601805a360140c77000003e80001");
    return {
        "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n<METADATA><title>Caf\xC3\xA9 &amp;&#233;&eacute;</title>"
        "<track><trackTitle>One&#38;lt;</trackTitle></track><track><trackTitle>Two</trackTitle></track></METADATA>",
        gzip,
        zlib,
        "<track><track><trackTitle>&#9999999999999999999;&#x41;&#65</trackTitle></track>\xF0\x9F\xE0",
    };
}
