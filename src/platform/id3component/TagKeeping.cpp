/*
 * Carries over what a newly written song file lacks from the tag of the file it replaces. The
 * public function picks a route by file extension: MPEG audio is spliced together from byte ranges
 * of both files, while MP4 and WMA go through TagLib item by item. Both TagLib routes share one
 * template, which takes a test for whether the old tag holds anything worth carrying and a step
 * that copies it. The old file is only read, and a result of true covers "nothing to carry" as
 * well as "carried".
 */
#include "id3component/TagKeeping.h"

#include "tags/ID3Frames.h"
#include "tags/SafeRewrite.h"
#include "tags/TagLibFile.h"
#include "tags/TagLibWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <taglib/asffile.h>
#include <taglib/mp4file.h>

#include <algorithm>

namespace id3component {

namespace {

// The result is the old file's bytes up to its tag's end, then the new file's from its audio on,
// so frames are never parsed or re-encoded. With an old tag ending at 4096 and audio starting at
// 128 in a new file of 10000 bytes, that gives 4096 + 9872 = 13968 bytes.
bool KeepID3v2(const QString& from, const QString& to)
{
    QFile old(from);
    if (!old.open(QIODevice::ReadOnly))
        return false;
    const id3::TagBody tag = id3::ReadTagBody(old, false);
    if (!tag.present)
        return true; // nothing to carry
    saferewrite::Rewrite rewrite(to);
    QFile fresh(to);
    if (!fresh.open(QIODevice::ReadOnly))
        return false;
    // Tags stacked behind the first one are skipped too; otherwise they would end up between the
    // carried tag and the audio.
    const qint64 audio = id3::SkipFollowingTags(fresh, id3::ReadTagBody(fresh, false).tagEnd);
    return rewrite.Replace([&](QFileDevice& out) {
        return saferewrite::CopyRange(old, 0, tag.tagEnd, out) && saferewrite::CopyRange(fresh, audio, fresh.size(), out);
    });
}

// Opens `from` with TagLib as type F and, when `carried` finds anything in its tag to carry, writes what
// `add` carries into `to`.
template <class F, class Tag, class Carried, class Add>
bool KeepItems(const QString& from, const QString& to, Carried carried, Add add)
{
    const QByteArray oldName = QFile::encodeName(from);
    // False skips reading the audio properties, as only the tag is needed.
    F old(oldName.constData(), false);
    auto* oldTag = old.isValid() ? dynamic_cast<Tag*>(old.tag()) : nullptr;
    // Testing before the save spares `to` a rewrite that would add nothing.
    if (!oldTag || !carried(*oldTag))
        return true; // nothing to carry
    return tags::SaveTagLibTags(to, [&](TagLib::File& file) {
        auto* tag = dynamic_cast<Tag*>(file.tag());
        if (!tag)
            return false;
        add(*oldTag, *tag);
        return true;
    });
}

} // namespace

bool KeepOtherTags(const QString& from, const QString& to)
{
    const QString kind = QFileInfo(to).suffix().toLower();
    if (!QFileInfo(to).isFile())
        return false;
    // Case is ignored, so "A.MP3" matches "b.mp3", but m4a to mp4 counts as different kinds and
    // carries nothing.
    if (QFileInfo(from).suffix().toLower() != kind)
        return true; // nothing this can carry
    if (kind == QLatin1String("mp3") || kind == QLatin1String("mp2") || kind == QLatin1String("mp1"))
        return KeepID3v2(from, to);
    if (kind == QLatin1String("m4a") || kind == QLatin1String("mp4")) {
        // the save writes the fields its tag dialog shows, and an emptied field stays empty
        static const QStringList shown = {QStringLiteral("\u00A9nam"), QStringLiteral("\u00A9ART"),
                                          QStringLiteral("\u00A9alb"), QStringLiteral("\u00A9cmt"),
                                          QStringLiteral("\u00A9day"), QStringLiteral("\u00A9gen"),
                                          QStringLiteral("gnre"),       QStringLiteral("trkn")};
        const auto kept = [](const TagLib::String& key) { return !shown.contains(tags::Text(key)); };
        return KeepItems<TagLib::MP4::File, TagLib::MP4::Tag>(
            from, to,
            [&](const TagLib::MP4::Tag& old) {
                const auto& items = old.itemMap();
                return std::any_of(items.begin(), items.end(), [&](const auto& item) { return kept(item.first); });
            },
            [&](const TagLib::MP4::Tag& old, TagLib::MP4::Tag& fresh) {
                for (const auto& [key, item] : old.itemMap()) {
                    // An item the new file already has wins. An old cover is copied if missing,
                    // but a missing title is not, since its key is in the shown list.
                    if (!fresh.contains(key) && kept(key))
                        fresh.setItem(key, item);
                }
            });
    }
    if (kind == QLatin1String("wma") || kind == QLatin1String("asf")) {
        return KeepItems<TagLib::ASF::File, TagLib::ASF::Tag>(
            from, to, [](const TagLib::ASF::Tag& old) { return !old.attributeListMap().isEmpty(); },
            [](const TagLib::ASF::Tag& old, TagLib::ASF::Tag& fresh) {
                for (const auto& [name, values] : old.attributeListMap()) {
                    // An attribute's values go over as one list, never merged with the new file's.
                    if (!fresh.contains(name))
                        fresh.setAttribute(name, values);
                }
            });
    }
    return true; // a kind whose tags are not carried
}

} // namespace id3component
