// The song table on a fixture database: the window's statements (checked again by the sqlite3 program),
// outside text kept out of every statement, the search, the flags file, and opening a file that is not
// a database.
#include "common/Fixtures.h"
#include "database/SongTable.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace database;

namespace {

// Indexes count from 0 and must lie below app::FileTypeCount; nothing here checks them.
TypeFlags Only(std::initializer_list<int> on)
{
    // The braces set every flag to 0 first; without them the flags not named in the list would
    // have no defined value.
    TypeFlags flags{};
    for (int i : on)
        flags[i] = 1;
    return flags;
}

TypeFlags All()
{
    TypeFlags flags;
    flags.fill(1);
    return flags;
}

// Each test gets a database named after itself, so tests do not see one another's rows.
class SongTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = fixtures::TempPath(QStringLiteral("songs-%1.sqlite")
                                      .arg(QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name())));
        // A file left by an earlier run would bring its old rows along.
        QFile::remove(file);
        ASSERT_TRUE(table.Open(file, nullptr));
    }

    void add(const QString& path, const QString& title, const QString& artist, const QVariant& tempo = {})
    {
        // The path alone fills the file, path and type fields; the title and artist then replace
        // what was derived from the name.
        SongRecord record = RecordForFile(path);
        record.set(SongTitle, title);
        record.set(Artist, artist);
        // Written past set() so that a missing tempo stays an unset value and is stored as NULL,
        // which the Tempo order tells apart from empty text.
        record.fields[Tempo] = tempo;
        ASSERT_TRUE(table.Insert(record));
    }

    // A column of the statement's rows, run by the sqlite3 program on the file.
    QStringList cli(const QString& statement, int column)
    {
        QByteArray out;
        EXPECT_EQ(fixtures::Run(QStringLiteral("sqlite3"),
                                {QStringLiteral("-separator"), QStringLiteral("|"), file, statement}, &out),
                  0);
        QStringList values;
        // Lines are split at the newline and columns at the bar, so a stored value holding either
        // would shift the result; the tests use none.
        for (const QString& line : QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            values << line.section(QLatin1Char('|'), column, column);
        return values;
    }

    QString file;
    SongTable table;
};

} // namespace

TEST_F(SongTableTest, StatementsFilterByTypeAndOrderCaselessly)
{
    add(QStringLiteral("/m/b.mp3"), QStringLiteral("beta"), QStringLiteral("Zed"), QStringLiteral("120"));
    add(QStringLiteral("/m/a.WMA"), QStringLiteral("Alpha"), QStringLiteral("amy"), QStringLiteral("095"));
    add(QStringLiteral("/m/c.flac"), QStringLiteral("Gamma"), QStringLiteral("Bob"));
    add(QStringLiteral("/m/d.aif"), QStringLiteral("delta"), QStringLiteral("Cy"), QStringLiteral("000"));
    add(QStringLiteral("/m/e.wv"), QStringLiteral("Echo"), QStringLiteral("Dee"), QStringLiteral(""));

    // The order numbers used are 2 for Song Title, 3 for Artist and 8 for Tempo. In the second
    // case "amy" comes before "Zed", giving a then b; a byte comparison would put the capital Z
    // first and give b then a.
    const struct {
        TypeFlags flags;
        int order;
        QStringList files;
    } cases[] = {
        {TypeFlags{}, 2, {}},                                    // no type: the 'XXX' term, no row
        {Only({2, 3}), 3, {"a", "b"}},                           // MP3 and WMA by Artist, case ignored
        {All(), 2, {"a", "b", "d", "e", "c"}},                   // every type by Song Title
        {Only({20}), 2, {"d"}},                                  // the AIFF box lists .aif
        {All(), 8, {"c", "e", "d", "a", "b"}},                   // Tempo: NULL, "", 000, 095, 120
    };
    for (const auto& c : cases) {
        const QString statement = SongTable::SelectStatement(c.flags, c.order);
        SCOPED_TRACE(statement.toStdString());
        // The same text runs through Qt and then through the sqlite3 program, so it cannot depend
        // on anything that exists just on the window's connection.
        QSqlQuery query(statement, table.connection());
        QStringList files;
        while (query.next())
            files << query.value(File).toString();
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(cli(statement, File), c.files) << "the sqlite3 program reads the statement alike";
    }
    EXPECT_TRUE(SongTable::SelectStatement(All(), 99).isEmpty()) << "no statement for an unknown order";
    EXPECT_TRUE(SongTable::SelectStatement(All(), 1).isEmpty());
    // The patterns follow the order of the type indexes and are joined by semicolons, with none at
    // the end.
    EXPECT_EQ(TypeFilePattern(Only({0, 20, 26})), QStringLiteral("*.MP1;*.AIF;*.MO3"));
    EXPECT_TRUE(TypeFilePattern(TypeFlags{}).isEmpty());
}

TEST_F(SongTableTest, OutsideTextIsStoredAndSearchedAsItIs)
{
    // If this name were pasted into a statement, its apostrophe would end the text and the rest
    // would run as SQL.
    const QString hostile = QStringLiteral("/m/Don't Stop'); DROP TABLE SongData;--.mp3");
    add(hostile, QStringLiteral("100% _pure_ \\ 'quoted'"), QStringLiteral("O'Neil"));
    // A near match for the searches below: it would be found as well if "%" or "_" acted as
    // wildcards, since "_p" would then match the blank and p in " pure".
    add(QStringLiteral("/m/plain.mp3"), QStringLiteral("100 X pureX"), QStringLiteral("Oneil"));
    add(QStringLiteral("/m/star.mp3"), QStringLiteral("A*B"), QStringLiteral("ab"));

    QSqlQuery query(SongTable::SelectStatement(All(), 2), table.connection());
    ASSERT_TRUE(query.next()) << "the table is still there";
    // Rows come back in the order they were added, so the first one is the hostile path, which
    // must be whole.
    EXPECT_EQ(cli(QStringLiteral("SELECT * FROM SongData WHERE \"Type\" = 'MP3' ORDER BY rowid"), PathFile).first(),
              hostile);

    const struct {
        int field;
        QString text;
        QStringList found;
    } searches[] = {
        {3, QStringLiteral("o'n"), {hostile}},          // apostrophe, case ignored
        {2, QStringLiteral("%"), {hostile}},            // LIKE's characters stand for themselves
        {2, QStringLiteral("_p"), {hostile}},
        {2, QStringLiteral("\\"), {hostile}},
        {2, QStringLiteral("A*B"), {QStringLiteral("/m/star.mp3")}},
        {1, QStringLiteral("DROP TABLE"), {hostile}},
        {4, QStringLiteral("x"), {}},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.text.toStdString());
        EXPECT_EQ(table.Search(All(), 2, s.field, s.text), s.found);
    }
    // "1" occurs in two of the titles, so these empty results come from the unknown order, the
    // unknown field and the type filter, not from a lack of matches.
    EXPECT_TRUE(table.Search(All(), 99, 2, QStringLiteral("1")).isEmpty());
    EXPECT_TRUE(table.Search(All(), 2, 7, QStringLiteral("1")).isEmpty());
    EXPECT_TRUE(table.Search(Only({3}), 2, 2, QStringLiteral("1")).isEmpty()) << "within the window's types";

    SongRecord again = RecordForFile(hostile);
    // The second record is refused and does not replace the first.
    EXPECT_FALSE(table.Insert(again)) << "one record per full path";
    EXPECT_TRUE(table.DeleteAll());
    EXPECT_TRUE(cli(QStringLiteral("SELECT count(*) FROM SongData"), 0) == QStringList{QStringLiteral("0")});
}

TEST(SongTableFile, IsMadeOwnerOnlyAndAForeignFileIsLeftAlone)
{
    const QString made = fixtures::TempPath(QStringLiteral("made.sqlite"));
    QFile::remove(made);
    {
        // The inner block closes the database before its permissions are read.
        SongTable table;
        ASSERT_TRUE(table.Open(made, nullptr));
    }
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(made) & others, 0) << "only its owner reads the catalogue";
    EXPECT_TRUE(QFile::permissions(made) & QFileDevice::WriteOwner);

    const QString foreign = fixtures::TempPath(QStringLiteral("foreign.sqlite"));
    // These bytes do not begin with the SQLite header, so Open has to refuse the file and give a
    // reason.
    const QByteArray junk(4096, 'x');
    ASSERT_TRUE(fixtures::WriteFile(foreign, junk));
    SongTable table;
    QString error;
    EXPECT_FALSE(table.Open(foreign, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(fixtures::ReadFile(foreign), junk) << "never replaced";
    // A table whose Open failed reports failure here and does nothing else.
    EXPECT_FALSE(table.DeleteAll());
}

TEST(DataFilt, ReadsWhatIsThereAndWritesTwentySevenLines)
{
    const QString path = fixtures::TempPath(QStringLiteral("DataFilt.flt"));
    QFile::remove(path);
    TypeFlags all;
    all.fill(1);
    EXPECT_EQ(LoadDataFilt(path), all) << "missing: every type on";

    QByteArray ten;
    // Builds ten lines that alternate between 0 and 1, in the form the file uses: a blank on each
    // side and a line end of two characters.
    for (int i = 0; i < 10; ++i)
        ten += i % 2 ? " 1 \r\n" : " 0 \r\n";
    ASSERT_TRUE(fixtures::WriteFile(path, ten));
    TypeFlags flags = LoadDataFilt(path);
    // The first ten flags follow the file and the rest stay on: flag 3 is 1, flag 4 is 0, and flag
    // 12, which has no line, is 1.
    for (int i = 0; i < app::FileTypeCount; ++i)
        EXPECT_EQ(flags[i], i < 10 ? i % 2 : 1) << i;

    // Forty lines are more than there are types; the surplus must be ignored and not written past
    // the end of the flags.
    ASSERT_TRUE(fixtures::WriteFile(path, QByteArray(" 0 \r\n").repeated(40)));
    flags = LoadDataFilt(path);
    EXPECT_EQ(flags, TypeFlags{});
    ASSERT_TRUE(fixtures::WriteFile(path, " 0 \r\nx\r\n 2 \r\n 0 \r\n"));
    flags = LoadDataFilt(path);
    // Flags 1 and 2 are on because "x" and 2 are not valid values, and flag 4 because the file
    // ends after four lines.
    EXPECT_EQ((std::vector<int>{flags[0], flags[1], flags[2], flags[3], flags[4]}), (std::vector<int>{0, 1, 1, 0, 1}))
        << "a line that is not 0 or 1 leaves its type on";

    ASSERT_TRUE(SaveDataFilt(path, flags));
    const QByteArray written = fixtures::ReadFile(path);
    // The last line also ends with a line break, so the count of breaks equals the count of types.
    EXPECT_EQ(written.count("\r\n"), 27);
    EXPECT_TRUE(written.startsWith(" 0 \r\n 1 \r\n"));
}
