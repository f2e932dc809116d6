/*
 * Checks a list of byte arrays, counted from 1, that refuses duplicates. Add derives a key from
 * the item and drops the item without notice if that key is taken; setItem stores a value without
 * a key; Remove and Clear give keys free again. The tests run such calls in sequence and compare
 * the order through Joined.
 */
#include "tags/MultiFrameData.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

namespace {

QByteArray Joined(const MultiFrameData& list)
{
    QByteArrayList parts;
    for (int i = 1; i <= list.Count(); ++i)
        parts << list.Item(i);
    return parts.join(',');
}

MultiFrameData Three()
{
    MultiFrameData list;
    list.Add("a");
    list.Add("b");
    list.Add("c");
    return list;
}

} // namespace

TEST(MultiFrameData, RefusesDuplicateKeys)
{
    // Outer spaces and letter case do not make a new key, and the spelling added first is the one
    // that stays.
    MultiFrameData list;
    list.Add("http://x.org/");
    list.Add(" http://x.org/ ");
    list.Add("HTTP://X.ORG/");
    list.Add("http://x.org/\0tail");
    list.Add("http://y.org/");
    EXPECT_EQ(Joined(list), "http://x.org/,http://y.org/");

    MultiFrameData binary;
    // The explicit length keeps the bytes behind the NUL, where the first two items differ. The
    // third equals the first but for case, which leaves 2.
    binary.Add(QByteArray("pic\0one", 7), std::nullopt, std::nullopt, true);
    binary.Add(QByteArray("pic\0two", 7), std::nullopt, std::nullopt, true);
    binary.Add(QByteArray("PIC\0ONE", 7), std::nullopt, std::nullopt, true);
    EXPECT_EQ(binary.Count(), 2);
}

// Pictures are told apart by their whole bytes, letter case aside, however they come and go.
TEST(MultiFrameData, BinaryDuplicatesAreFoundAfterRemovalsAndReplacements)
{
    const auto add = [](MultiFrameData& list, const QByteArray& item) {
        list.Add(item, std::nullopt, std::nullopt, true);
    };
    const QByteArray one("pic\0one", 7), two("pic\0two", 7), upper("PIC\0ONE", 7), longer("pic\0three", 9);
    MultiFrameData list;
    add(list, one);
    add(list, longer);
    add(list, upper); // the first of its size to come twice
    add(list, two);
    add(list, QByteArray("pic\0TWO", 7));
    // The length is given because the items contain NULs: 7 + 9 + 7 bytes and 2 commas make 25.
    EXPECT_EQ(Joined(list), QByteArray("pic\0one,pic\0three,pic\0two", 25));
    ASSERT_TRUE(list.Remove(1));
    add(list, upper); // no longer there: taken
    add(list, longer);
    EXPECT_EQ(Joined(list), QByteArray("pic\0three,pic\0two,PIC\0ONE", 25));
    // The key of the replaced item goes and none takes its place, so the same bytes can be added
    // once more, while "two" still has its key and is refused.
    list.setItem(3, one); // a replacement is not a picture's key
    add(list, one);
    add(list, two);
    EXPECT_EQ(Joined(list), QByteArray("pic\0three,pic\0two,pic\0one,pic\0one", 33));
    list.Clear();
    add(list, two);
    add(list, QByteArray("PIC\0two", 7));
    EXPECT_EQ(list.Count(), 1);
}

TEST(MultiFrameData, AddPlacesBeforeOrAfter)
{
    // The position before wins when both are given, as {1, 3} shows. Positions past the end
    // append, and 0 counts as the first item: before 0 puts N in front, after 0 puts it behind
    // "a".
    const struct {
        std::optional<int> before;
        std::optional<int> after;
        const char* expected;
    } cases[] = {
        {0, std::nullopt, "N,a,b,c"}, {std::nullopt, 0, "a,N,b,c"}, {std::nullopt, 7, "a,b,c,N"},
        {2, std::nullopt, "a,N,b,c"}, {9, std::nullopt, "a,b,c,N"}, {std::nullopt, 3, "a,b,c,N"},
        {std::nullopt, 1, "a,N,b,c"}, {1, 3, "N,a,b,c"},          {std::nullopt, std::nullopt, "a,b,c,N"},
    };
    for (const auto& c : cases) {
        MultiFrameData list = Three();
        list.Add("N", c.before, c.after);
        EXPECT_EQ(Joined(list), c.expected) << c.before.value_or(-99) << " " << c.after.value_or(-99);
    }
    MultiFrameData empty;
    // With no item to stand beside, both positions are ignored.
    empty.Add("N", 5, 5);
    EXPECT_EQ(Joined(empty), "N");
}

TEST(MultiFrameData, ItemLetReplacesWithoutKey)
{
    MultiFrameData list = Three();
    list.setItem(2, "B");
    EXPECT_EQ(Joined(list), "a,B,c");
    // One past the end appends, whereas position 0 below changes nothing.
    list.setItem(4, "d");
    EXPECT_EQ(Joined(list), "a,B,c,d");
    list.setItem(0, "z");
    EXPECT_EQ(Joined(list), "a,B,c,d");
    list.setItem(1, "x");
    list.Add("a"); // the replaced item no longer blocks it
    EXPECT_EQ(Joined(list), "x,B,c,d,a");
}

TEST(MultiFrameData, OutOfRangeItemAndRemoveReportFailure)
{
    MultiFrameData list = Three();
    bool ok = true;
    EXPECT_EQ(list.Item(0, &ok), QByteArray());
    EXPECT_FALSE(ok);
    list.Item(4, &ok);
    EXPECT_FALSE(ok);
    // ok is still false from the calls before, so a successful read has to set it to true.
    EXPECT_EQ(list.Item(3, &ok), "c");
    EXPECT_TRUE(ok);
    EXPECT_FALSE(list.Remove(4));
    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(Joined(list), "b,c");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Add("b"); // cleared keys are gone too
    EXPECT_EQ(list.Count(), 1);
}
