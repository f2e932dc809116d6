#pragma once
// An ordered list of values, numbered from 1, whose items may carry a text key (compared without regard
// to letter case), and the in-place replacement that the tag editor and the tag model share.
// Header-only so that lower folders can use it without linking this one. Not thread-safe.

#include <QByteArray>
#include <QSet>

#include <optional>
#include <utility>
#include <vector>

template <typename T> class Collection {
public:
    int Count() const { return static_cast<int>(m_Entries.size()); }

    // The item of number n (1 to Count); nullptr when there is none.
    const T* Item(int n) const { return Valid(n) ? &m_Entries[n - 1].value : nullptr; }

    // The number of the item stored under the key, or 0.
    int IndexOfKey(const QByteArray& key) const
    {
        const QByteArray folded = key.toLower();
        if (!m_Keys.contains(folded)) // most look-ups miss: no walk, so filling a long list stays linear
            return 0;
        for (std::size_t i = 0; i < m_Entries.size(); ++i)
            if (m_Entries[i].key && *m_Entries[i].key == folded)
                return static_cast<int>(i) + 1;
        return 0;
    }

    // Inserts before item `before` (1 to Count), else at the end. Refuses (returns false) a key that is
    // already present or a position outside the list.
    bool AddBefore(T value, int before, std::optional<QByteArray> key = std::nullopt)
    {
        if (key && IndexOfKey(*key) != 0)
            return false;
        if (!Valid(before))
            return false;
        m_Entries.insert(m_Entries.begin() + (before - 1), Entry{std::move(value), Fold(key)});
        Remember(m_Entries[static_cast<std::size_t>(before - 1)].key);
        return true;
    }

    bool AddLast(T value, std::optional<QByteArray> key = std::nullopt)
    {
        if (key && IndexOfKey(*key) != 0)
            return false;
        m_Entries.push_back(Entry{std::move(value), Fold(key)});
        Remember(m_Entries.back().key);
        return true;
    }

    // Removes item n; false when there is none.
    bool Remove(int n)
    {
        if (!Valid(n))
            return false;
        if (const auto& key = m_Entries[static_cast<std::size_t>(n - 1)].key)
            m_Keys.remove(*key);
        m_Entries.erase(m_Entries.begin() + (n - 1));
        return true;
    }

    void Clear()
    {
        m_Entries.clear();
        m_Keys.clear();
    }

private:
    struct Entry {
        T value;
        std::optional<QByteArray> key;
    };

    bool Valid(int n) const { return n >= 1 && n <= Count(); }
    static std::optional<QByteArray> Fold(const std::optional<QByteArray>& key)
    {
        return key ? std::optional<QByteArray>(key->toLower()) : std::nullopt;
    }
    void Remember(const std::optional<QByteArray>& folded)
    {
        if (folded)
            m_Keys.insert(*folded);
    }

    std::vector<Entry> m_Entries;
    QSet<QByteArray> m_Keys; // the folded keys of m_Entries, each held by one entry
};

namespace modCollection {

// Replaces item n by a value without a key. When n is below Count and the list holds more than one item
// the value takes the place of the removed item; otherwise it is appended (so the last item is replaced in
// place, a number past the end appends, and a number below 1 on a list of two or more changes nothing).
template <typename T> void ReplaceItem(Collection<T>& list, int n, T value)
{
    const bool putBack = n < list.Count() && list.Count() > 1;
    list.Remove(n);
    if (putBack)
        list.AddBefore(std::move(value), n);
    else
        list.AddLast(std::move(value));
}

} // namespace modCollection
