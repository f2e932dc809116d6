/*
 * Checks the genre mapping of clsID3 both ways, from number to name and from loosely spelled name
 * to number; 255, -1 and -2 work in both directions.
 */
#include "tags/clsID3.h"

#include <gtest/gtest.h>

TEST(Genres, NamesByNumber)
{
    const struct {
        int id;
        const char* name;
    } cases[] = {{0, "Blues"}, {147, "Synthpop"}, {255, "Unknown"}, {-1, "Remix"}, {-2, "Cover"}, {78, "Rock & Roll"},
                 {148, ""},    {254, ""},         {256, ""},        {-3, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(clsID3::GenreName(c.id), QString::fromLatin1(c.name)) << c.id;
}

TEST(Genres, NumbersByNormalisedName)
{
    // A blank name gives 255, but an unmatched one such as "Dubstep" gives 12, like "Other". A
    // lower-case "and" matches "&" (78), while "And" does not (12).
    const struct {
        const char* name;
        int id;
    } cases[] = {
        {"", 255},          {"   ", 255},          {"Rock", 17},       {"rock", 17},    {"ROCK", 17},
        {"Hip Hop", 7},     {"Drum and Bass", 127}, {"Club House", 128}, {"Jazz & Funk", 29}, {"Synth-Pop", 147},
        {"Top 40", 60},     {"Rock and Roll", 78}, {"Rock And Roll", 12}, {"Other", 12}, {"Unknown", 255},
        {"Remix", -1},      {"Cover", -2},         {"Dubstep", 12},    {"&", 12},       {"Pop/Funk", 62},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clsID3::ToGenreID(QString::fromLatin1(c.name)), c.id) << c.name;
}
