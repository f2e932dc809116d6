#pragma once
// The engine's play lists 0..2: paths in order, with titles read from the files' tags when first asked.
// GUI thread. Indexes are 0-based; out-of-range requests fail or give "".

#include <QString>

#include <array>
#include <vector>

namespace engine {

class PlayLists {
public:
    static constexpr int Count = 3;

    static bool validList(int list) { return list >= 0 && list < Count; }
    int count(int list) const;
    QString item(int list, int index, int field);
    void add(int list, const QString& path, int position);
    bool remove(int list, int index); // -1 removes all
    bool load(int list, const QString& path);
    bool save(int list, const QString& path, int form) const;

private:
    struct Entry {
        explicit Entry(QString p) : path(std::move(p)) {}
        QString path;
        bool titleRead = false;
        QString title;
    };
    std::array<std::vector<Entry>, Count> m_lists;
};

} // namespace engine
