/*
 * Checks replacing an item by position in a keyed list and converting himetric lengths to pixels.
 * The list tests build their input with Make, change it through ReplaceItem and compare it as
 * flattened by Joined, so one string shows both content and order.
 */
#include "tags/modCollection.h"
#include "tageditor/modHimetrics.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

Collection<QString> Make(std::initializer_list<const char*> items)
{
    Collection<QString> list;
    // Counted up before use, so the first key is "k1" and key numbers match the positions, which
    // start at 1.
    int k = 0;
    for (const char* item : items)
        list.AddLast(QString::fromLatin1(item), QByteArray("k") + QByteArray::number(++k));
    return list;
}

QString Joined(const Collection<QString>& list)
{
    QStringList parts;
    for (int i = 1; i <= list.Count(); ++i)
        parts << *list.Item(i);
    return parts.join(QLatin1Char(','));
}

} // namespace

TEST(ReplaceItem, ReplacesInPlaceAppendsPastTheEndAndIgnoresBadPositions)
{
    // Position 0 leaves three items alone but appends to a list of one.
    const struct {
        std::initializer_list<const char*> items;
        int n;
        const char* expected;
    } cases[] = {
        {{"a", "b", "c"}, 2, "a,X,c"},
        {{"a", "b", "c"}, 3, "a,b,X"},
        {{"a"}, 1, "X"},
        {{"a", "b", "c"}, 4, "a,b,c,X"},
        {{"a", "b", "c"}, 0, "a,b,c"},
        {{"a", "b", "c"}, -5, "a,b,c"},
        {{"a"}, 0, "a,X"},
        {{}, 1, "X"},
        {{"a", "b", "c"}, 1, "X,b,c"},
    };
    for (const auto& c : cases) {
        Collection<QString> list = Make(c.items);
        modCollection::ReplaceItem(list, c.n, QStringLiteral("X"));
        EXPECT_EQ(Joined(list), QString::fromLatin1(c.expected)) << c.n;
    }
}

TEST(ReplaceItem, TheNewValueCarriesNoKey)
{
    Collection<QString> list = Make({"a", "b", "c"});
    EXPECT_EQ(list.IndexOfKey("K2"), 2); // keys ignore letter case
    modCollection::ReplaceItem(list, 2, QStringLiteral("X"));
    // 0 means that the key is not found.
    EXPECT_EQ(list.IndexOfKey("k2"), 0);
    EXPECT_EQ(list.IndexOfKey("k3"), 3);
    EXPECT_FALSE(list.AddLast(QStringLiteral("d"), "K1"));
}

TEST(Himetrics, ConvertsAtTheScreenResolution)
{
    // The offscreen screen reports 96 pixels per inch: 15 twips per pixel.
    EXPECT_EQ(modHimetrics::HimetricToPixelsX(0), 0);
    EXPECT_EQ(modHimetrics::HimetricToPixelsX(2540), 96);
    // 847 x 96 / 2540 is 32.01 and 846 gives 31.97, so the fraction is cut off, not rounded.
    EXPECT_EQ(modHimetrics::HimetricToPixelsY(847), 32);
    EXPECT_EQ(modHimetrics::HimetricToPixelsY(846), 31);
}
