#include "tags/MultiFrameData.h"

#include <QCryptographicHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

// The ASCII capitals of eight bytes made small, all at once: a byte below 0x80 gets 0x20 added where it
// lies from 'A' to 'Z'.
quint64 FoldedWord(quint64 word)
{
    constexpr quint64 kOnes = 0x0101010101010101ULL;
    constexpr quint64 kHigh = 0x8080808080808080ULL;
    const quint64 low = word & ~kHigh;
    const quint64 fromA = low + (0x80 - 'A') * kOnes; // high bit set from 'A' on
    const quint64 pastZ = low + (0x80 - 'Z' - 1) * kOnes; // high bit set past 'Z'
    const quint64 capital = (fromA ^ pastZ) & ~word & kHigh;
    return word | (capital >> 2);
}

// A digest of the item with ASCII letters folded to lower case, fed in blocks so a large picture is not
// copied. BLAKE2b: collision-resistant like SHA-256 and several times faster, which tag reading feels.
QByteArray FoldedDigest(const QByteArray& item)
{
    // A batch write adds the same picture to every song, between the reads of their own: the digests of
    // the last two items are kept.
    thread_local std::array<std::pair<QByteArray, QByteArray>, 2> known;
    for (const auto& [bytes, digest] : known)
        if (!digest.isEmpty() && bytes == item)
            return digest;
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    alignas(8) char block[16384];
    const char* bytes = item.constData();
    for (qsizetype start = 0; start < item.size(); start += qsizetype(sizeof block)) {
        const qsizetype length = std::min<qsizetype>(sizeof block, item.size() - start);
        qsizetype i = 0;
        for (; i + 8 <= length; i += 8) {
            quint64 word;
            std::memcpy(&word, bytes + start + i, 8);
            word = FoldedWord(word);
            std::memcpy(block + i, &word, 8);
        }
        for (; i < length; ++i) {
            const char c = bytes[start + i];
            block[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
        }
        hash.addData(QByteArrayView(block, length));
    }
    known[1] = std::move(known[0]);
    known[0] = {item, hash.result().toHex()};
    return known[0].second;
}

// The duplicate key of an item. A binary key stands for the whole item folded to lower case; a digest of
// it keeps large pictures from being held twice.
QByteArray ItemKey(const QByteArray& item, bool binaryMatch)
{
    if (binaryMatch)
        return "I_#" + FoldedDigest(item);
    QByteArray text = item;
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    return "I_" + text.mid(first, last - first);
}

} // namespace

int MultiFrameData::Count() const { return m_Items.Count(); }

QByteArray MultiFrameData::Item(int n, bool* ok) const
{
    const QByteArray* item = m_Items.Item(n);
    if (ok)
        *ok = item != nullptr;
    return item ? *item : QByteArray();
}

void MultiFrameData::setItem(int n, const QByteArray& NewValue) { modCollection::ReplaceItem(m_Items, n, NewValue); }

void MultiFrameData::Add(const QByteArray& Item, std::optional<int> Before, std::optional<int> After, bool BinaryMatch)
{
    const QByteArray key = ItemKey(Item, BinaryMatch);
    if (m_Items.IndexOfKey(key) != 0)
        return;
    const int count = m_Items.Count();
    int before = 0; // 0 appends
    if (count > 0) {
        if (Before) {
            before = *Before < 1 ? 1 : (*Before <= count ? *Before : 0);
        } else if (After) {
            const int after = *After < 1 ? 1 : *After;
            before = after < count ? after + 1 : 0;
        }
    }
    if (before > 0)
        m_Items.AddBefore(Item, before, key);
    else
        m_Items.AddLast(Item, key);
}

bool MultiFrameData::Remove(int n) { return m_Items.Remove(n); }

void MultiFrameData::Clear() { m_Items = Collection<QByteArray>(); }
