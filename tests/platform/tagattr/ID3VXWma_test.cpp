// The attribute component on WMA files: events while reading, and writes that mutagen reads back.
#include "AttributeTest.h"
#include "../../tags/TaggedFiles.h"
#include "app/AppFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using tagattr::ID3VX;

namespace {

// Prints the tags as JSON: text values as lists of strings, pictures as [mime, description, hex].
const char* DumpScript = R"(
import sys, struct, json
from mutagen.asf import ASF
f = ASF(sys.argv[1])
out = {}
for key, values in f.tags.as_dict().items():
    items = []
    for v in values:
        if key == 'WM/Picture':
            b = bytes(v.value)
            n = struct.unpack('<I', b[1:5])[0]
            rest = b[5:].decode('latin-1')
            parts = []
            i = 0
            for _ in range(2):
                j = i
                while b[5 + j:5 + j + 2] != b'\0\0': j += 2
                parts.append(b[5 + i:5 + j].decode('utf-16-le'))
                i = j + 2
            items.append([parts[0], parts[1], b[5 + i:5 + i + n].hex()])
        else:
            items.append(str(v))
    out[key] = items
print(json.dumps(out))
)";

QJsonObject Dump(const QString& path)
{
    QByteArray out;
    EXPECT_EQ(fixtures::RunPython(QString::fromUtf8(DumpScript), {path}, &out), 0);
    return QJsonDocument::fromJson(out).object();
}

// Each test gets its own WMA with two texts beyond Latin-1, a plain one, a number and a picture.
// The number 300 does not fit in one byte, so a value cut short would show.
class ID3VXWma : public AttributeTest {
protected:
    void SetUp() override
    {
        AttributeTest::SetUp();
        jpeg = taggedfiles::Picture("JPEG");
        path = TestFile("wma");
        const QJsonObject attributes{{QStringLiteral("Title"), QStringLiteral("Žluťoučký")},
                                     {QStringLiteral("Author"), QStringLiteral("Артист")},
                                     {QStringLiteral("WM/AlbumTitle"), QStringLiteral("Album")},
                                     {QStringLiteral("WM/TrackNumber"), 300}};
        ASSERT_TRUE(taggedfiles::MakeWMA(path, attributes, jpeg, QStringLiteral("image\\jpg"), QStringLiteral("Old")));
    }

    QString path;
    QByteArray jpeg;
};

} // namespace

// Values are checked together with their types: texts come in quotation marks as STRING, the
// number as DWORD.
TEST_F(ID3VXWma, ReadAttributesRaisesOneEventPerAttributeDuringTheCall)
{
    EXPECT_EQ(component.ReadAttributes(path, 0), 0);
    const Tag title = Find(QStringLiteral("Title"));
    EXPECT_EQ(title.type, QStringLiteral("STRING"));
    EXPECT_EQ(title.value, QStringLiteral("\"Žluťoučký\""));
    EXPECT_EQ(Find(QStringLiteral("Author")).value, QStringLiteral("\"Артист\""));
    EXPECT_EQ(Find(QStringLiteral("WM/AlbumTitle")).value, QStringLiteral("\"Album\""));
    const Tag track = Find(QStringLiteral("WM/TrackNumber"));
    EXPECT_EQ(track.type, QStringLiteral("DWORD"));
    // Just the part before the first comma is compared, so "300" passes with or without something
    // after it.
    EXPECT_EQ(track.value.section(QLatin1Char(','), 0, 0), QStringLiteral("300"));
    EXPECT_EQ(Find(QStringLiteral("WM/Picture")).type, QStringLiteral("BINARY"));
    // The index equals the event's position, counted from 0. Modify and delete take this same
    // index.
    for (int i = 0; i < tags.size(); ++i)
        EXPECT_EQ(tags[i].index, i);

    // Emptied first, so the list shows whether the failed read raised events of its own.
    tags.clear();
    EXPECT_NE(component.ReadAttributes(fixtures::TempPath(QStringLiteral("missing.wma")), 0), 0);
    EXPECT_TRUE(tags.isEmpty());
}

TEST_F(ID3VXWma, BinaryFileExistsDuringTheEventAndIsGoneAfter)
{
    int events = 0;
    QString seen;
    QObject::connect(&component, &ID3VX::ReadBinaryTags,
                     [&](int index, int, const QString& name, const QString& file, const QString& mime,
                         const QString& description, int) {
                         ++events;
                         // The name is kept for the checks after the call, when the file has to be
                         // gone.
                         seen = file;
                         EXPECT_EQ(name, QStringLiteral("WM/Picture"));
                         EXPECT_EQ(index, Find(QStringLiteral("WM/Picture")).index);
                         // The type comes back as it was stored, backslash included.
                         EXPECT_EQ(mime, QStringLiteral("image\\jpg"));
                         EXPECT_EQ(description, QStringLiteral("Old"));
                         EXPECT_EQ(fixtures::ReadFile(file), jpeg);
                         EXPECT_TRUE(file.endsWith(QStringLiteral(".jpg")));
                         EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("tmp_cover_pic")));
                     });
    // Has to run before the binary read, since the handler looks up the picture's index in the
    // events collected here.
    component.ReadAttributes(path, 0);
    EXPECT_EQ(component.ReadBinaryAttributes(path, 0, app::AppFolder() + QStringLiteral("/tmp_cover_pic")), 0);
    EXPECT_EQ(events, 1);
    // Had no event come, seen would be empty and the next check would pass without proving a
    // thing.
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_FALSE(QFile::exists(seen));
}

// Text attributes and pictures behave differently when added twice: a second text under a name
// replaces the first, while a second picture joins the one already there.
TEST_F(ID3VXWma, AddedAttributesAreReadBackByMutagen)
{
    const QString picture = fixtures::TempPath(QStringLiteral("new.jpg"));
    const QByteArray newJpeg = taggedfiles::Picture("JPEG", 8, 8, Qt::green);
    ASSERT_TRUE(fixtures::WriteFile(picture, newJpeg));
    EXPECT_EQ(component.AddAttribute(path, 0, QStringLiteral("WM/Lyrics"), 1, QStringLiteral("Ligne één\nСтрока"), 0), 0);
    EXPECT_EQ(component.AddAttribute(path, 0, QStringLiteral("WM/Year"), 1, QStringLiteral("1998"), 0), 0);
    EXPECT_EQ(component.AddAttribute(path, 0, QStringLiteral("WM/Year"), 1, QStringLiteral("1999"), 0), 0);
    EXPECT_EQ(component.AddAttribute(path, 0, QStringLiteral("Title"), 1, QStringLiteral("New title"), 0), 0);
    EXPECT_EQ(component.AddBinaryAttribute(path, 0, QStringLiteral("WM/Picture"), picture, QStringLiteral("image\\jpg"),
                                           QStringLiteral("Cover Comment."), 0),
              0);
    const QJsonObject dump = Dump(path);
    EXPECT_EQ(dump[QStringLiteral("WM/Lyrics")].toArray(), QJsonArray{QStringLiteral("Ligne één\nСтрока")});
    EXPECT_EQ(dump[QStringLiteral("WM/Year")].toArray(), QJsonArray{QStringLiteral("1999")}) << "a text attribute is replaced";
    EXPECT_EQ(dump[QStringLiteral("Title")].toArray(), QJsonArray{QStringLiteral("New title")});
    const QJsonArray pictures = dump[QStringLiteral("WM/Picture")].toArray();
    ASSERT_EQ(pictures.size(), 2);
    // The new picture comes after the old one, and its type, given as image\jpg, is stored as
    // image/jpeg.
    EXPECT_EQ(pictures[1].toArray(), (QJsonArray{QStringLiteral("image/jpeg"), QStringLiteral("Cover Comment."),
                                                 QString::fromLatin1(newJpeg.toHex())}));
}

// An index is good for the read it came from. Removing an attribute moves those behind it down by
// one, so each change is preceded by a new read into an emptied list.
TEST_F(ID3VXWma, ModifyAndDeleteByTheIndexOfTheLastRead)
{
    component.ReadAttributes(path, 0);
    // An empty text is stored as a value and does not remove the attribute.
    EXPECT_EQ(component.ModifyAttribute(path, 0, Find(QStringLiteral("WM/AlbumTitle")).index, 1, QString(), 0), 0);
    tags.clear();
    component.ReadAttributes(path, 0);
    EXPECT_EQ(component.DeleteAttribute(path, 0, Find(QStringLiteral("WM/Picture")).index), 0);
    tags.clear();
    component.ReadAttributes(path, 0);
    EXPECT_EQ(component.ModifyAttribute(path, 0, Find(QStringLiteral("Author")).index, 1, QStringLiteral("Б"), 0), 0);

    const QJsonObject dump = Dump(path);
    // An array holding one empty string, which differs from the empty array that a missing name
    // would give.
    EXPECT_EQ(dump[QStringLiteral("WM/AlbumTitle")].toArray(), QJsonArray{QString()});
    EXPECT_FALSE(dump.contains(QStringLiteral("WM/Picture")));
    EXPECT_EQ(dump[QStringLiteral("Author")].toArray(), QJsonArray{QStringLiteral("Б")});
    EXPECT_EQ(dump[QStringLiteral("Title")].toArray(), QJsonArray{QStringLiteral("Žluťoučký")});

    const QByteArray before = fixtures::ReadFile(path);
    // 999 lies beyond the list, and -1 is what Find returns for a name it does not know, so a
    // failed lookup passed straight on must be refused too.
    EXPECT_NE(component.DeleteAttribute(path, 0, 999), 0);
    EXPECT_NE(component.ModifyAttribute(path, 0, -1, 1, QStringLiteral("x"), 0), 0);
    EXPECT_EQ(fixtures::ReadFile(path), before) << "a failed write leaves the file as it was";
}

// Covers two things that a save by replacing the file can break: a link turned into a plain file,
// and a read-only file swapped for a new one.
TEST_F(ID3VXWma, WritesReachTheFileBehindALinkAndLeaveReadOnlyFilesAlone)
{
    const QString link = TestFile("link.wma");
    ASSERT_TRUE(QFile::link(path, link));
    // Renaming a finished temporary file onto the link's own name would replace the link and leave
    // the song behind it unchanged, so the write has to go to the target.
    EXPECT_EQ(component.AddAttribute(link, 0, QStringLiteral("Title"), 1, QStringLiteral("Linked"), 0), 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link stays a link";
    EXPECT_EQ(Dump(path)[QStringLiteral("Title")].toArray(), QJsonArray{QStringLiteral("Linked")});

    const QByteArray before = fixtures::ReadFile(path);
    // Replacing a file needs write permission for its folder, not for the file, so the component
    // has to respect the file's own permissions for this write to fail.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_NE(component.AddAttribute(path, 0, QStringLiteral("Title"), 1, QStringLiteral("Refused"), 0), 0);
    EXPECT_EQ(fixtures::ReadFile(path), before);
    // The refused write must not have made the file writable along the way.
    EXPECT_EQ(QFileInfo(path).permissions() & QFileDevice::WriteOwner, 0);
}
