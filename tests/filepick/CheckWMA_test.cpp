/*
 * Checks that CheckWMA returns 1 when a file holds a nine-byte marker and 0 when the marker is
 * absent or the file cannot be read. FileWith writes filler with the marker at a chosen offset,
 * and the table moves that offset around block borders and the end of the file.
 */
#include "filepick/CheckWMA.h"

#include "common/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using filepick::CheckWMA;

namespace {

// The explicit length is needed because the text holds zero bytes: without it the array would end
// after the D.
const QByteArray Marker = QByteArray("D\0R\0M\0&\0P", 9);

// A file of `size` filler bytes with the marker (or other bytes) placed at a 0-based offset.
QString FileWith(const QString& name, qsizetype size, qsizetype offset, const QByteArray& inside = Marker)
{
    QByteArray bytes(size, 'x');
    // A negative offset leaves plain filler. Otherwise as many bytes go out as come in, so the
    // file keeps its size.
    if (offset >= 0)
        bytes.replace(offset, inside.size(), inside);
    const QString path = fixtures::TempPath(name);
    EXPECT_TRUE(fixtures::WriteFile(path, bytes));
    return path;
}

} // namespace

TEST(CheckWMA, FindsTheMarkerWhereverItLies)
{
    struct Case {
        const char* name;
        qsizetype size;
        qsizetype offset;
        int expected;
    } cases[] = {
        {"last-block.wma", 100000, 100000 - 500, 1},
        {"at-the-very-end.wma", 100000, 100000 - 9, 1},
        {"first-block.wma", 100000, 10, 1},
        {"middle.wma", 100000, 50000, 1},
        // Starts at 1-based byte 1899: straddles the first two blocks, outside the last 1900 bytes.
        {"block-edge.wma", 10000, 1898, 1},
        {"short.wma", 100, 40, 1},
        {"exactly-one-block.wma", 1900, 1891, 1},
        {"none.wma", 20000, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckWMA(FileWith(QString::fromLatin1(c.name), c.size, c.offset)), c.expected) << c.name;
}

TEST(CheckWMA, NeedsTheWideFormAndAReadableFile)
{
    EXPECT_EQ(CheckWMA(FileWith(QStringLiteral("narrow.wma"), 5000, 4000, QByteArray("DRM&P"))), 0);
    // The eight bytes fill offsets 4991 to 4998 and offset 4999 stays filler, so only the final P
    // is missing.
    EXPECT_EQ(CheckWMA(FileWith(QStringLiteral("cut-short.wma"), 5000, 4991, Marker.left(8))), 0);
    EXPECT_EQ(CheckWMA(FileWith(QStringLiteral("empty.wma"), 0, -1)), 0);
    EXPECT_EQ(CheckWMA(fixtures::TempPath(QStringLiteral("missing.wma"))), 0);

    const QString folder = fixtures::TempPath(QStringLiteral("folder.wma"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(CheckWMA(folder), 0);

    const QString locked = FileWith(QStringLiteral("locked.wma"), 3000, 100);
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (!QFileInfo(locked).isReadable()) { // root reads everything
        EXPECT_EQ(CheckWMA(locked), 0);
    }
}
