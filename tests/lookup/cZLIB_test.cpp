#include "common/Fixtures.h"
#include "lookup/cZLIB.h"

#include <gtest/gtest.h>

namespace {

// Python's zlib and gzip make the compressed bodies, so the wrapper is checked against an outside encoder.
QByteArray Compressed(const QString& how, const QByteArray& plain)
{
    const QString in = fixtures::TempDir() + QStringLiteral("/plain.bin");
    const QString out = fixtures::TempDir() + QStringLiteral("/packed.bin");
    fixtures::WriteFile(in, plain);
    EXPECT_EQ(fixtures::RunPython(QStringLiteral("import sys,zlib,gzip\nd=open(sys.argv[2],'rb').read()\n"
                                                 "o={'gzip':lambda:gzip.compress(d),'zlib':lambda:zlib.compress(d,9),"
                                                 "'raw':lambda:zlib.compress(d)[2:-4]}[sys.argv[1]]()\n"
                                                 "open(sys.argv[3],'wb').write(o)\n"),
                                  {how, in, out}),
              0);
    return fixtures::ReadFile(out);
}

QByteArray Reply()
{
    QByteArray text;
    for (int i = 0; i < 400; ++i)
        text += "<track><title>Song " + QByteArray::number(i) + "</title></track>\r\n";
    return text;
}

} // namespace

TEST(cZLIB, InflatesGzipAndZlibBodies)
{
    const QByteArray plain = Reply();
    for (const char* how : {"gzip", "zlib"}) {
        QByteArray data = Compressed(QLatin1String(how), plain);
        ASSERT_GT(plain.size(), data.size() * 10) << how; // more than ten-fold
        EXPECT_EQ(cZLIB().UncompressString(data, 47), 0) << how;
        EXPECT_EQ(data, plain) << how;
    }
    QByteArray empty;
    EXPECT_EQ(cZLIB().UncompressString(empty, 47), 0);
    EXPECT_TRUE(empty.isEmpty());
    QByteArray emptyBody = Compressed(QStringLiteral("gzip"), QByteArray());
    EXPECT_EQ(cZLIB().UncompressString(emptyBody, 47), 0);
    EXPECT_TRUE(emptyBody.isEmpty());
}

TEST(cZLIB, RefusesDamagedTruncatedAndOversizedBodiesUnchanged)
{
    const QByteArray gz = Compressed(QStringLiteral("gzip"), Reply());
    QByteArray damaged = gz;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
    const QByteArray cases[] = {
        QByteArray("HTTP body that is plain text"),
        gz.left(gz.size() / 2),
        gz.left(gz.size() - 4), // the length trailer is missing
        damaged,
        Compressed(QStringLiteral("raw"), Reply()), // no header: not what window bits 47 take
    };
    for (const QByteArray& c : cases) {
        QByteArray data = c;
        EXPECT_EQ(cZLIB().UncompressString(data, 47), -1) << c.size();
        EXPECT_EQ(data, c);
    }
    // 100 MB of zeros inflate past the cap: refused as too large, and the data stays the small compressed body.
    QByteArray bomb = Compressed(QStringLiteral("gzip"), QByteArray(100 * 1024 * 1024, '\0'));
    const QByteArray original = bomb;
    EXPECT_EQ(cZLIB().UncompressString(bomb, 47), cZLIB::kOverflow);
    EXPECT_EQ(bomb, original);
}
