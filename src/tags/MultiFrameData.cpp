#include "tags/MultiFrameData.h"

#include <QCryptographicHash>

namespace {

// The duplicate key of an item. A binary key stands for the whole item folded to lower case; a digest of
// it keeps large pictures from being held twice.
QByteArray ItemKey(const QByteArray& item, bool binaryMatch)
{
    if (binaryMatch)
        return "I_#" + QCryptographicHash::hash(item.toLower(), QCryptographicHash::Sha256).toHex();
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
