/*
 * Keeps numbered lists of file paths that can be edited, read field by field and exchanged with
 * list files. An entry starts with only its path; item() reads its title on the first request and
 * stores it in the entry, where it stays until the entry is removed or the list is loaded anew.
 */
#include "engine/PlayLists.h"

#include "engine/PlayListFiles.h"
#include "media/AudioDecoder.h"

#include <QFileInfo>

namespace engine {

int PlayLists::count(int list) const
{
    return validList(list) ? static_cast<int>(m_lists[list].size()) : 0;
}

QString PlayLists::item(int list, int index, int field)
{
    if (!validList(list) || index < 0 || index >= count(list))
        return {};
    Entry& entry = m_lists[list][static_cast<size_t>(index)];
    switch (field) {
    case 0:
        return entry.path;
    case 1:
        return QFileInfo(entry.path).fileName();
    case 10:
        // The flag is set even when the probe fails, so such a file is probed once and then keeps
        // an empty title.
        if (!entry.titleRead) {
            media::MediaInfo info;
            if (media::Probe(entry.path, info).ok())
                entry.title = info.title.trimmed();
            entry.titleRead = true;
        }
        return entry.title;
    default:
        return {};
    }
}

void PlayLists::add(int list, const QString& path, int position)
{
    if (!validList(list))
        return;
    auto& entries = m_lists[list];
    // A negative position appends, and one past the end is cut to the end: 9 in a list of 3
    // inserts at 3.
    const size_t at = position < 0 ? entries.size() : std::min(static_cast<size_t>(position), entries.size());
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), Entry(path));
}

bool PlayLists::remove(int list, int index)
{
    if (!validList(list))
        return false;
    auto& entries = m_lists[list];
    if (index == -1) {
        entries.clear();
        return true;
    }
    if (index < 0 || index >= count(list))
        return false;
    entries.erase(entries.begin() + index);
    return true;
}

bool PlayLists::load(int list, const QString& path)
{
    // Reading into a local list first leaves the old entries in place when the file cannot be
    // read.
    QStringList paths;
    if (!validList(list) || !ReadPlayListFile(path, paths))
        return false;
    auto& entries = m_lists[list];
    entries.clear();
    for (const QString& p : paths)
        entries.push_back(Entry(p));
    return true;
}

bool PlayLists::save(int list, const QString& path, int form) const
{
    if (!validList(list) || form < 0 || form > 2)
        return false;
    QStringList paths;
    for (const Entry& e : m_lists[list])
        paths << e.path;
    return WritePlayListFile(path, paths, static_cast<ListForm>(form));
}

} // namespace engine
