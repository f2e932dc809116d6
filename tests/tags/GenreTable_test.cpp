// The converter's genre table: its own spellings and the name-to-number lookup.
#include "tags/GenreTable.h"

#include <gtest/gtest.h>

using genres::GenreTable;

TEST(GenreTable, FilledByInitGenreWithItsOwnSpellings)
{
    genres::InitGenre();
    EXPECT_EQ(GenreTable[0], QStringLiteral("Blues"));
    EXPECT_EQ(GenreTable[25], QStringLiteral("Euro -Techno"));
    EXPECT_EQ(GenreTable[29], QStringLiteral("Jazz Funk"));
    EXPECT_EQ(GenreTable[51], QStringLiteral("Techno -Industrial"));
    EXPECT_EQ(GenreTable[53], QStringLiteral("Pop -Folk"));
    EXPECT_EQ(GenreTable[100], QStringLiteral("Humour2"));
    EXPECT_EQ(GenreTable[125], QStringLiteral("Dance Hall"));
    EXPECT_TRUE(GenreTable[126].isEmpty());
    EXPECT_TRUE(GenreTable[200].isEmpty());
    EXPECT_TRUE(genres::GenreTableName(201).isEmpty());
    EXPECT_TRUE(genres::GenreTableName(-1).isEmpty());
}

TEST(GenreTable, GetGenreNumber)
{
    genres::InitGenre();
    const struct {
        const char* name;
        int number;
    } cases[] = {
        {"Rock", 17},                         // exact beats "Classic Rock", which comes first and contains it
        {"rock", 17},                         // exact without regard to case
        {"Pop", 13},         {"Humour", 100}, // contained in "Humour2"
        {"Folk", 80},                         // "Folk" itself, not "Pop -Folk"
        {"", 126},                            // the empty name names nothing
        {"Jazz+Funk", 126},                   // the table spells it "Jazz Funk"
        {"Dance Hall", 125}, {"Classic", 1},  // first containing entry, case counts
        {"classic", 126},    {"Blues", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(genres::GetGenreNumber(QString::fromLatin1(c.name)), c.number) << c.name;
}
