#include "tags/MultiFrameData.h"

#include <QCryptographicHash>

#include <algorithm>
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
    return hash.result();
}

// The duplicate key of a text item: the item cut at its first NUL and trimmed of blanks.
QByteArray ItemKey(const QByteArray& item)
{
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
    const Entry* entry = m_Items.Item(n);
    if (ok)
        *ok = entry != nullptr;
    return entry ? entry->bytes : QByteArray();
}

void MultiFrameData::Forget(const Entry& entry)
{
    if (!entry.binary)
        return;
    if (--m_BinarySizes[entry.bytes.size()] == 0)
        m_BinarySizes.remove(entry.bytes.size());
    m_BinaryDigests.remove(entry.digest);
}

void MultiFrameData::setItem(int n, const QByteArray& NewValue)
{
    if (const Entry* old = m_Items.Item(n))
        Forget(*old);
    modCollection::ReplaceItem(m_Items, n, Entry{NewValue, false, {}});
}

QByteArray MultiFrameData::DigestAmongItsSize(const QByteArray& item)
{
    const int sameSize = m_BinarySizes.value(item.size());
    if (sameSize == 0)
        return QByteArray();
    // The first time a size comes twice the item already there gets its digest; from then on every item
    // of that size has one.
    if (sameSize == 1) {
        for (int n = 1; n <= m_Items.Count(); ++n) {
            const Entry* entry = m_Items.Item(n);
            if (entry->binary && entry->digest.isEmpty() && entry->bytes.size() == item.size()) {
                entry->digest = FoldedDigest(entry->bytes);
                m_BinaryDigests.insert(entry->digest);
            }
        }
    }
    return FoldedDigest(item);
}

void MultiFrameData::Add(const QByteArray& Item, std::optional<int> Before, std::optional<int> After, bool BinaryMatch)
{
    std::optional<QByteArray> key;
    Entry entry{Item, BinaryMatch, {}};
    if (BinaryMatch) {
        entry.digest = DigestAmongItsSize(Item);
        if (!entry.digest.isEmpty() && m_BinaryDigests.contains(entry.digest))
            return;
    } else {
        key = ItemKey(Item);
        if (m_Items.IndexOfKey(*key) != 0)
            return;
    }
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
    if (BinaryMatch) {
        ++m_BinarySizes[Item.size()];
        if (!entry.digest.isEmpty())
            m_BinaryDigests.insert(entry.digest);
    }
    if (before > 0)
        m_Items.AddBefore(std::move(entry), before, key);
    else
        m_Items.AddLast(std::move(entry), key);
}

bool MultiFrameData::Remove(int n)
{
    if (const Entry* entry = m_Items.Item(n))
        Forget(*entry);
    return m_Items.Remove(n);
}

void MultiFrameData::Clear()
{
    m_Items = Collection<Entry>();
    m_BinarySizes.clear();
    m_BinaryDigests.clear();
}
