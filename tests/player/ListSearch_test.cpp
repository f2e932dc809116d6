// The list tools' text rules: the resuming search, GotoSong's page and the lyrics search words.
#include "player/playlist/ListSearch.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace player;

// Checks three text and number helpers without a window: a search that resumes after the last
// match, the scroll value that brings a row into view, and the encoding of search words. Rows
// count from 1, and 0 means no match or a start from the top.
TEST(ListSearch, TheSearchWalksThroughTheMatchesAfterTheLastOne)
{
    const QStringList artists = {QStringLiteral("Soft Band"), QStringLiteral("Hard Rock Band"), QStringLiteral("Jazz"),
                                 QStringLiteral("rockers"), QStringLiteral("ROCK")};
    auto cell = [&](int row) { return artists.value(row - 1); };
    int last = 0;
    QList<int> found;
    for (int press = 0; press < 5; ++press) {
        // Case is ignored, so "rockers" and "ROCK" match too. A result of 0 leaves the start row
        // at 5, so the next press finds nothing again.
        const int row = FindNextMatch(artists.size(), cell, QStringLiteral("rock"), last);
        if (row > 0)
            last = row;
        found << row;
    }
    EXPECT_EQ(found, (QList<int>{2, 4, 5, 0, 0})) << "after the last match further presses find nothing";
    EXPECT_EQ(FindNextMatch(artists.size(), cell, QString(), 0), 0);
    EXPECT_EQ(FindNextMatch(0, cell, QStringLiteral("rock"), 0), 0) << "an empty list";
    EXPECT_EQ(FindNextMatch(artists.size(), cell, QStringLiteral("rock"), 9), 0) << "a start past the end";
}

TEST(ListSearch, GotoSongPagesOfSevenPanels)
{
    // Row, scroll value for a list of 20 rows and seven panels.
    const std::pair<int, int> cases[] = {{3, 0}, {7, 0}, {10, 7}, {14, 7}, {19, 13}, {20, 13}, {8, 7}};
    // The 6 is the last panel's index. Row 10 lies on the page that starts after row 7; row 19
    // would give 14 but is held at 20 - 7 = 13.
    for (const auto& [row, top] : cases)
        EXPECT_EQ(GotoSongTop(row, 6, 20), top) << row;
    EXPECT_EQ(GotoSongTop(5, 6, 5), 0) << "a list shorter than a page";
    EXPECT_EQ(GotoSongTop(3, -1, 20), 0) << "no panel shown";
}

TEST(ListSearch, LyricsWordsAreJoinedWithPlusAndEncoded)
{
    QString text = QStringLiteral(" My  Song ");
    EXPECT_EQ(AddPlusSign(text), QStringLiteral("+My++Song+"));
    EXPECT_EQ(text, QStringLiteral("+My++Song+")) << "the argument changes too";

    EXPECT_EQ(SearchQueryWords(QStringLiteral(" My Song")), QStringLiteral("+My+Song"));
    // A plus sign in the text becomes %2B, which keeps it apart from the pluses that stand for
    // blanks.
    EXPECT_EQ(SearchQueryWords(QStringLiteral("AC/DC & Co Rock+Roll #1 Caf\u00e9")),
              QStringLiteral("AC%2FDC+%26+Co+Rock%2BRoll+%231+Caf%C3%A9"));
}
