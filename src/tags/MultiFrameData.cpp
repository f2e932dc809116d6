#include "tags/MultiFrameData.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {

// A digest of the item with ASCII letters folded to lower case, fed in blocks so a large picture is not
// copied. BLAKE2b: collision-resistant like SHA-256 and several times faster, which tag reading feels.
QByteArray FoldedDigest(const QByteArray& item)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    char block[4096];
    for (qsizetype start = 0; start < item.size(); start += qsizetype(sizeof block)) {
        const qsizetype length = std::min<qsizetype>(sizeof block, item.size() - start);
        for (qsizetype i = 0; i < length; ++i) {
            const char c = item[start + i];
            block[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
        }
        hash.addData(QByteArrayView(block, length));
    }
    return hash.result().toHex();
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
