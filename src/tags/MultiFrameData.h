#pragma once
// The ordered bodies of one repeatable ID3v2 frame kind (pictures, artist URLs, commercial URLs),
// numbered from 1. Items are byte strings. Window thread; not thread-safe.

#include "tags/modCollection.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <optional>

class MultiFrameData {
public:
    int Count() const;

    // The item of number n; an empty byte string and *ok false when n is outside 1 to Count.
    QByteArray Item(int n, bool* ok = nullptr) const;

    // Replaces item n without a key (modCollection::ReplaceItem): the last item is replaced in place, a
    // number past the end appends, a number below 1 on a list of two or more changes nothing.
    void setItem(int n, const QByteArray& NewValue);

    // Adds an item unless one with the same key is present. The key is the whole item when BinaryMatch is
    // set, else the item trimmed of blanks and cut at its first NUL; keys ignore letter case. Before wins
    // over After; Before below 1 inserts first, After below 1 inserts second, past the end appends.
    void Add(const QByteArray& Item, std::optional<int> Before = std::nullopt, std::optional<int> After = std::nullopt,
             bool BinaryMatch = false);

    // Removes item n; false when n is outside 1 to Count.
    bool Remove(int n);

    void Clear();

private:
    // A binary item's key is a digest of it, made only once another binary item of its size is added: two
    // items of different sizes cannot be the same, and most lists hold one picture or pictures of
    // different sizes.
    struct Entry {
        QByteArray bytes;
        bool binary = false;
        mutable QByteArray digest; // of a binary item, made when first needed
    };
    // The digest of a binary item about to be added where another one has its size, each of those then
    // with its own; empty where none has.
    QByteArray DigestAmongItsSize(const QByteArray& item);
    void Forget(const Entry& entry);

    Collection<Entry> m_Items;              // text items under their key, binary ones without
    QHash<qsizetype, int> m_BinarySizes;    // how many binary items there are of each size
    QSet<QByteArray> m_BinaryDigests;       // the digests made so far
};
