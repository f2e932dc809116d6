// Writing and removing tags. A new tag that fits where the old one stands is written there, with the end
// blocks, and nothing else of the song is touched; otherwise the new file is assembled in full next to the
// song and replaces it by rename. Either way (SafeRewrite) a failure at any point leaves the song as it was.
#include "tags/clsID3.h"

#include "app/RuntimeText.h"
#include "tags/ID3Build.h"
#include "tags/ID3Frames.h"
#include "tags/Lyrics3.h"
#include "tags/MpegHeader.h"
#include "tags/SafeRewrite.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <limits>

namespace {

constexpr qint64 kDefaultPadding = 2048;
// A tag written into the old one's room keeps the rest as padding, up to this much and a hundredth of the
// audio more than the old padding: beyond it (a large picture removed) the song is written anew, so the
// room does not stay behind as zeros. Within it a cover replaced by a somewhat smaller one costs no copy
// of the audio.
constexpr qint64 kSpareRoom = 16 * 1024;
constexpr qint64 kSpareShareOfAudio = 100;
constexpr qint64 kHeaderSize = 10;
constexpr quint64 kMaxTagSize = 0x0FFFFFFF; // what a synch-safe tag size can say
constexpr int kNoGenre = 255;
constexpr int kOther = 12;

using K = id3::FrameKind;

bool IsListKind(K kind) { return kind == K::CommercialList || kind == K::ArtistList || kind == K::PictureList; }

// Kinds whose every old frame is rewritten, kept or deleted by its own rule, in the set or not.
bool HasOwnRule(K kind) { return IsListKind(kind) || kind == K::Comment || kind == K::Lyrics; }

int ListSlot(K kind) { return kind == K::CommercialList ? 0 : (kind == K::ArtistList ? 1 : 2); }

// The frame ids the revision writes, as indexes into id3::kFrames, in table order.
std::vector<int> FrameOrder(int rules)
{
    if (rules == 2)
        return {id3::kFrameOrderV22.begin(), id3::kFrameOrderV22.end()};
    std::vector<int> order(id3::kFrames.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    return order;
}

QByteArray FrameID(int index, int rules)
{
    const id3::FrameInfo& frame = id3::kFrames[static_cast<std::size_t>(index)];
    if (rules == 2)
        return frame.v22;
    if (rules >= 4 && frame.kind == K::Year)
        return "TDRC";
    if (rules >= 4 && frame.kind == K::OriginalYear)
        return "TDOR";
    return frame.v23;
}

QString Joined(const QString& number, const QString& total)
{
    if (number.isEmpty())
        return QString();
    return total.isEmpty() ? number : number + QLatin1Char('/') + total;
}

} // namespace

QString clsID3::GenreFrameText() const
{
    const QString genre = Genre();
    const QString lower = genre.toLower().trimmed();
    if (m_GenreID == NoGenreFrame)
        return genre;
    QString code = QString::number(m_GenreID);
    if (m_GenreID == -2)
        code = QStringLiteral("CR");
    else if (m_GenreID == -1)
        code = QStringLiteral("RX");
    if (!lower.isEmpty() && (m_GenreID == kOther || m_GenreID == kNoGenre))
        return genre;
    if (!lower.isEmpty() && lower != QLatin1String("other") && lower != QLatin1String("unknown"))
        return QLatin1Char('(') + code + QLatin1Char(')') + genre;
    return QLatin1Char('(') + code + QLatin1Char(')');
}

QString clsID3::ValueText(int index) const
{
    const id3::FrameInfo& frame = id3::kFrames[static_cast<std::size_t>(index)];
    switch (frame.kind) {
    case K::Genre:
        return GenreFrameText();
    case K::Track:
        return Joined(TrackNumber(), TracksTotal());
    case K::Disc:
        return Joined(DiscNumber(), DiscsTotal());
    default:
        return Text(frame.field);
    }
}

QByteArray clsID3::ValueBody(int index, int revision) const
{
    const id3::FrameInfo& frame = id3::kFrames[static_cast<std::size_t>(index)];
    const QString value = ValueText(index);
    if (value.isEmpty())
        return QByteArray();
    if (frame.kind == K::Comment || frame.kind == K::Lyrics)
        return id3build::CommentBody(value, revision);
    return frame.v23[0] == 'W' ? id3build::UrlBody(value) : id3build::TextBody(value, revision);
}

bool clsID3::PicturesReplaced() const
{
    const int count = m_AttachedPictures ? m_AttachedPictures->Count() : 0;
    if (count != m_PicturesAsRead.size())
        return true;
    for (int n = 1; n <= count; ++n) {
        if (m_AttachedPictures->Item(n) != m_PicturesAsRead[n - 1])
            return true;
    }
    return false;
}

bool clsID3::NewFrames(const id3::TagBody& old, int revision, qint64& padding, id3build::Pieces& out) const
{
    const int rules = id3::Rules(revision);
    const std::vector<int> order = FrameOrder(rules);
    std::array<bool, id3::kFrames.size()> inSet{};
    for (int index : order)
        inSet[static_cast<std::size_t>(index)] = true;
    const std::array<MultiFrameData*, 3> lists = {m_CommercialInfo.get(), m_ArtistURL.get(), m_AttachedPictures.get()};
    std::array<int, 3> next = {1, 1, 1};
    const auto listCount = [&](K kind) {
        const MultiFrameData* list = lists[static_cast<std::size_t>(ListSlot(kind))];
        return list ? list->Count() : 0;
    };

    bool fits = true;
    const auto header = [&](QByteArrayView id, qint64 bodySize) {
        const std::optional<QByteArray> bytes = id3build::FrameHeader(id, bodySize, revision);
        fits = fits && bytes.has_value();
        if (bytes)
            out.Add(*bytes);
        return bytes.has_value();
    };
    const auto append = [&](QByteArrayView id, const QByteArray& body) {
        if (header(id, body.size()))
            out.Add(body);
    };
    // A list item's frame; a picture's bytes are shared with the list, not copied.
    const auto appendItem = [&](QByteArrayView id, K kind, int n) {
        const QByteArray item = lists[static_cast<std::size_t>(ListSlot(kind))]->Item(n);
        if (kind != K::PictureList)
            return append(id, item);
        const id3build::PictureBodyParts parts = id3build::PictureBody(item, revision);
        if (header(id, parts.head.size() + item.size() - parts.dataFrom)) {
            out.Add(parts.head);
            out.Add(item, parts.dataFrom);
        }
    };

    const QByteArrayView body = old.framesRead ? QByteArrayView(old.frames) : QByteArrayView();
    const id3::FrameLayout layout = old.Layout();
    const auto keep = [&](qint64 pos, qint64 length) {
        if (std::optional<QByteArray> rewritten = id3build::RewrittenFrame(body, pos, length, layout))
            out.Add(*rewritten);
        else
            out.Add(old.frames, pos, length);
    };
    const auto indexOf = [&](QByteArrayView id) {
        int index = -1;
        for (int candidate : order)
            if (FrameID(candidate, rules) == id)
                index = candidate;
        return index;
    };
    // A frame past the reader's cap is in no field and no list, so no edit can be meant for it: it goes
    // through as it stands (carry), unless it is a field's own frame (a comment or lyrics without a
    // description among them, told by its first bytes in head) and the field now holds a value, or a
    // picture and this write replaces the pictures: it then goes with the others.
    const bool picturesReplaced = PicturesReplaced();
    const auto tooLarge = [&](QByteArrayView head, const std::function<void()>& carry) {
        const QByteArrayView id = head.first(std::min<qsizetype>(head.size(), id3::FrameIDLength(revision)));
        const int index = indexOf(id);
        if (index < 0) {
            if (id3::IsFrameID(id))
                carry();
            return;
        }
        const std::size_t slot = static_cast<std::size_t>(index);
        const K kind = id3::kFrames[slot].kind;
        if (kind == K::PictureList && picturesReplaced)
            return;
        const auto describedOrUnread = [&] {
            const id3::FrameData data = id3::ReadFrameData(head, 0, layout);
            return data.unreadable || id3::DecodeFrameText(data.data, revision, true, true).hasDescription;
        };
        if (IsListKind(kind) || ((kind == K::Comment || kind == K::Lyrics) && describedOrUnread())) {
            carry();
        } else if (inSet[slot]) {
            inSet[slot] = false;
            const QByteArray value = ValueBody(index, revision);
            if (value.isEmpty())
                carry();
            else
                append(id, value);
        } // else a second frame of a kind already written: it goes, as every such duplicate does
    };
    // Such a frame that the read left in the song: copied from it when the tag is written, behind a header
    // with a synch-safe size in revision 4 and its own unsynchronisation flag where the whole tag's said so
    // (the new tag's does not).
    const auto carryFromSong = [&](const id3::LeftOutFrame& frame) {
        const qint64 headerLength = id3::FrameHeaderLength(revision);
        if (rules < 4 || (layout.synchSafeSizes && !layout.tagUnsynchronised)) {
            out.AddFromSong(frame.fileOffset, frame.length);
            return;
        }
        const char format = static_cast<char>(frame.head[9] | (layout.tagUnsynchronised ? 0x02 : 0));
        const std::optional<QByteArray> size =
            id3build::EncodeSize(static_cast<quint64>(frame.length - headerLength), 4, true);
        fits = fits && size.has_value();
        if (size) {
            out.Add(frame.head.first(4) + *size + frame.head[8] + format);
            out.AddFromSong(frame.fileOffset + headerLength, frame.length - headerLength);
        }
    };
    std::size_t leftOut = 0;
    const auto carryLeftOutBefore = [&](qint64 pos) {
        for (; leftOut < old.leftOut.size() && old.leftOut[leftOut].at <= pos; ++leftOut) {
            const id3::LeftOutFrame& frame = old.leftOut[leftOut];
            tooLarge(frame.head, [&] { carryFromSong(frame); });
        }
    };
    qint64 pos = 0;
    while (pos < body.size() && !id3::IsEndOfFrames(body, pos, revision)) {
        carryLeftOutBefore(pos);
        const std::optional<qint64> length = id3::FrameLength(body, pos, layout);
        if (!length || pos + *length > body.size())
            break; // a frame larger than what remains ends the tag
        const QByteArrayView id = body.sliced(pos, id3::FrameIDLength(revision));
        if (*length > id3::kMaxFrameData) {
            tooLarge(body.sliced(pos, std::min<qint64>(*length, 64)), [&] { keep(pos, *length); });
            pos += *length;
            continue;
        }
        const int index = indexOf(id);
        const std::size_t slot = static_cast<std::size_t>(index);
        const K kind = index >= 0 ? id3::kFrames[slot].kind : K::Text;
        // A frame whose field still holds what the frame gave keeps its bytes: a full date, values after the
        // first, a comment's language and the frame's own encoding stay.
        const auto asRead = [&](const id3::FrameData& data, const QString& text) {
            return ValueText(index) == (data.unreadable ? QString() : id3::FieldText(id, text));
        };
        if (index < 0) {
            // A frame the tag does not manage stays, unless its id is no frame id: kept, it would make the
            // next read take the frame sizes by the other rule (WalkLands) and misread the whole tag.
            if (id3::IsFrameID(id))
                keep(pos, *length);
        } else if (!HasOwnRule(kind) && !inSet[slot]) {
            // A second frame of a kind already written is deleted: readers show the first, so a duplicate
            // left behind would only stand for a value the user no longer sees or has just replaced.
        } else if (kind == K::Comment || kind == K::Lyrics) {
            const id3::FrameData data = id3::ReadFrameData(body, pos, layout);
            const id3::FrameText text = id3::DecodeFrameText(data.data, revision, true, true);
            if (data.unreadable || text.hasDescription) {
                keep(pos, *length);
            } else if (inSet[slot]) {
                inSet[slot] = false;
                const QByteArray value = ValueBody(index, revision);
                if (asRead(data, text.text))
                    keep(pos, *length);
                else if (!value.isEmpty())
                    append(id, value);
            } // a second frame without description is deleted
        } else if (IsListKind(kind)) {
            int& n = next[static_cast<std::size_t>(ListSlot(kind))];
            if (n <= listCount(kind)) {
                appendItem(id, kind, n);
                if (n == listCount(kind))
                    inSet[slot] = false;
                ++n;
            } // surplus old frames are deleted
        } else {
            inSet[slot] = false;
            const id3::FrameData data = id3::ReadFrameData(body, pos, layout);
            const QByteArray value = ValueBody(index, revision);
            if (asRead(data, id3::DecodeFrameText(data.data, revision, false, true).text))
                keep(pos, *length);
            else if (!value.isEmpty())
                append(id, value);
        }
        pos += *length;
    }
    carryLeftOutBefore(std::numeric_limits<qint64>::max());
    padding = std::max<qint64>(0, body.size() - pos);
    if (padding == 0)
        padding = kDefaultPadding;

    for (int index : order) {
        const std::size_t slot = static_cast<std::size_t>(index);
        if (!inSet[slot])
            continue;
        const K kind = id3::kFrames[slot].kind;
        const QByteArray id = FrameID(index, rules);
        if (IsListKind(kind)) {
            for (int& n = next[static_cast<std::size_t>(ListSlot(kind))]; n <= listCount(kind); ++n)
                appendItem(id, kind, n);
        } else {
            const QByteArray value = ValueBody(index, revision);
            if (!value.isEmpty())
                append(id, value);
        }
    }
    return fits;
}

int clsID3::ID3v1Genre() const
{
    const QString lower = Genre().toLower();
    int genre = m_GenreID == NoGenreFrame ? kNoGenre : m_GenreID;
    if ((lower != QLatin1String("other") && m_GenreID == kOther) ||
        (lower != QLatin1String("unknown") && genre == kNoGenre))
        genre = ToGenreID(Genre());
    return genre == -1 || genre == -2 ? kOther : genre;
}

QByteArray clsID3::EndBlocks() const
{
    const QByteArray lyrics = id3build::Lyrics3v2Block(Album(), Artist(), Title());
    const int genre = ID3v1Genre();
    if (genre < 0 || genre > 255)
        return lyrics; // a number the block cannot hold
    bool numeric = false;
    const double number = TrackNumber().trimmed().toDouble(&numeric);
    const int track = numeric && number >= 1 && number <= 255 ? static_cast<int>(app::RoundHalfEven(number)) : 0;
    const bool empty = Title().isEmpty() && Artist().isEmpty() && Album().isEmpty() && Year().isEmpty() &&
                       Comments().isEmpty() && TrackNumber().isEmpty();
    if (empty && (genre == kOther || genre == kNoGenre))
        return lyrics;
    return lyrics + id3build::ID3v1Block(Title(), Artist(), Album(), Year(), Comments(), track, genre);
}

bool clsID3::UpdateID3Tags()
{
    saferewrite::Rewrite rewrite(m_FileName);
    QFile file(m_FileName);
    if (!QFileInfo(m_FileName).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const id3::TagBody old = id3::ReadTagBody(file);
    const int revision = old.present ? old.revision : 3;
    m_ID3RevisionV2 = static_cast<quint8>(revision);
    const qint64 audioStart = old.tagEnd;
    const qint64 audioEnd = lyrics3::ReadEndBlocks(file).blocksStart;
    if (audioStart > audioEnd)
        return false; // the tag claims more than the file holds: writing would drop audio
    if (!MpegAudioFollows(file, audioStart, audioEnd))
        return false; // no MPEG audio follows: a tag would only damage whatever the file is

    qint64 padding = 0;
    id3build::Pieces frames;
    if (!NewFrames(old, revision, padding, frames))
        return false;
    // The old tag's room: from the file's start to the audio. A tag that carries frames from the song is
    // written anew, so that they are copied, not held in memory.
    const qint64 room = old.present ? audioStart - kHeaderSize - frames.Size() : -1;
    const bool inPlace =
        frames.InMemory() && room >= 0 && room <= padding + kSpareRoom + (audioEnd - audioStart) / kSpareShareOfAudio;
    if (inPlace)
        padding = room;
    const quint64 size = static_cast<quint64>(frames.Size() + padding);
    if (size > kMaxTagSize)
        return false;
    const QByteArray header =
        "ID3" + QByteArray(1, static_cast<char>(revision)) + QByteArray(2, '\0') + *id3build::EncodeSize(size, 4, true);
    const QByteArray tail = EndBlocks();
    if (inPlace) {
        // Made in one buffer of its final size: each picture's bytes are copied once, from the list into it.
        QByteArray tag;
        tag.reserve(kHeaderSize + frames.Size() + padding);
        tag += header;
        frames.AppendTo(tag);
        tag.append(padding, '\0');
        return rewrite.ReplaceEnds(tag, audioEnd, tail);
    }
    return rewrite.Replace([&](QFileDevice& out) {
        return out.write(header) == header.size() && frames.WriteTo(out, file) &&
               out.write(QByteArray(padding, '\0')) == padding &&
               saferewrite::CopyRange(file, audioStart, audioEnd, out) && out.write(tail) == tail.size();
    });
}

bool clsID3::DeleteID3Tags()
{
    ResetFields();
    m_ID3RevisionV2 = 0;
    saferewrite::Rewrite rewrite(m_FileName);
    QFile file(m_FileName);
    if (!QFileInfo(m_FileName).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const id3::TagBody old = id3::ReadTagBody(file, false);
    m_ID3RevisionV2 = old.revision;
    const qint64 audioStart = id3::SkipFollowingTags(file, old.tagEnd);
    const qint64 audioEnd = lyrics3::ReadEndBlocks(file).blocksStart;
    if (audioStart > audioEnd)
        return false;
    if (audioStart == 0 && audioEnd == file.size())
        return true; // no tag: the file stays as it is
    return rewrite.Replace([&](QFileDevice& out) {
        return saferewrite::CopyRange(file, audioStart, audioEnd, out);
    });
}
