// Reading a file into the tag object: ID3v2 first, then Lyrics3 and ID3v1 into what is still empty,
// then the first MPEG frame. A damaged tag keeps the fields read before the damage.
#include "tags/clsID3.h"

#include "tags/ID3Frames.h"
#include "tags/Lyrics3.h"

#include <QFile>
#include <QFileInfo>

#include <bitset>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 kHeaderSize = 10;

// A piece that is neither empty nor a number becomes "0".
QString NumberOrZero(const QString& piece)
{
    // Blanks are trimmed only for the test; the piece itself is returned as it came. An empty
    // piece stays empty, while "abc" gives "0".
    bool numeric = false;
    piece.trimmed().toDouble(&numeric);
    return piece.isEmpty() || numeric ? piece : QStringLiteral("0");
}

// Up to the first NUL, without trailing blanks.
QString FixedText(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    QString text = id3::Latin1Text(nul >= 0 ? bytes.first(nul) : bytes);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

// Texts that need splitting wait here until all frames have been walked; StorePending then turns
// them into fields.
struct clsID3::PendingFrames {
    QString genre;
    QString track;
    QString disc;
    bool walked = false;
    // Fields a frame has given already: of two frames of a kind the first counts, as other readers show
    // and as the writer rewrites it.
    std::bitset<kID3FieldCount> taken;
};

void clsID3::ReadFileTags()
{
    // Resetting before the file is opened means that a file that fails to open shows an empty tag,
    // not the values of the one before.
    ResetFields();
    // Holds only during the read: the early return below and ReadID3v2 both replace it.
    m_ID3RevisionV2 = 0;
    m_Mpeg = MpegFacts();
    m_AudioSearchStart = 1;
    m_AudioEnd = 0;

    QFile file(m_FileName);
    // Only regular files: a pipe or device would block the read.
    if (!QFileInfo(m_FileName).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_ID3RevisionV2 = 3;
        return;
    }
    // Must run before the other tags are stored, since those fill only empty fields. It also sets
    // m_AudioSearchStart, which the MPEG search at the end needs along with m_AudioEnd.
    ReadID3v2(file);
    // Items are numbered from 1. The list was new and empty before ReadID3v2, so this records just
    // the pictures of this read.
    for (int n = 1; n <= m_AttachedPictures->Count(); ++n)
        m_PicturesAsRead << m_AttachedPictures->Item(n);
    const lyrics3::EndBlocks blocks = lyrics3::ReadEndBlocks(file);
    m_ID3v1Exists = !blocks.id3v1.isEmpty();
    m_AudioEnd = blocks.audioEnd;
    m_Lyrics3v2Exists = blocks.v2Marker;
    m_Lyrics3v1Exists = blocks.v1Marker;
    ReadLyrics3Fields(blocks);
    if (m_ID3v1Exists)
        StoreID3v1(blocks.id3v1);
    m_Mpeg = FindMpegFrame(file, m_AudioSearchStart, m_AudioEnd);
}

void clsID3::ReadID3v2(QFileDevice& file)
{
    const id3::TagBody tag = id3::ReadTagBody(file);
    if (!tag.present) {
        m_ID3RevisionV2 = 3;
        return;
    }
    m_ID3v2Exists = true;
    m_ID3RevisionV2 = tag.revision;
    // The frame search starts after the tag and any tag right behind it, or after the header of a tag
    // that cannot be read.
    m_AudioSearchStart = (tag.framesRead ? id3::SkipFollowingTags(file, tag.tagEnd) : kHeaderSize) + 1;
    // The tag still counts as found, with its revision, though it gives no fields.
    if (!tag.framesRead)
        return;

    const QByteArray& body = tag.frames;
    const id3::FrameLayout layout = tag.Layout();
    PendingFrames pending;
    pending.walked = true;
    for (qint64 pos = 0; pos < body.size() && !id3::IsEndOfFrames(body, pos, tag.revision);) {
        StoreFrame(body, pos, layout, pending);
        // Without a length the next frame cannot be located, so the walk ends. StorePending still
        // runs and keeps what was gathered.
        const std::optional<qint64> length = id3::FrameLength(body, pos, layout);
        if (!length)
            break;
        pos += *length;
    }
    StorePending(pending);
}

void clsID3::StoreFrame(QByteArrayView body, qint64 pos, const id3::FrameLayout& layout, PendingFrames& pending)
{
    const int revision = layout.revision;
    const QByteArrayView id = body.sliced(pos, id3::FrameIDLength(revision));
    const id3::FrameInfo* frame = id3::FindFrame(id);
    if (!frame)
        return;
    using K = id3::FrameKind;
    // A frame over the cap is skipped here only; its length is known, so the caller steps over it
    // to the next one.
    const std::optional<qint64> length = id3::FrameLength(body, pos, layout);
    if (!length || *length > id3::kMaxFrameData)
        return; // frames past the cap are left out
    id3::FrameData data = id3::ReadFrameData(body, pos, layout);
    // Returning before the taken test lets every picture into the list, not just the first.
    if (frame->kind == K::PictureList) {
        m_AttachedPictures->Add(id3::PictureItem(std::move(data.data), revision), std::nullopt, std::nullopt, true);
        return;
    }
    const bool commentOrLyrics = frame->kind == K::Comment || frame->kind == K::Lyrics;
    const id3::FrameText text = id3::DecodeFrameText(data.data, revision, commentOrLyrics, true);
    // A described comment or lyrics frame is not the field's; every other managed frame is.
    if (frame->kind != K::CommercialList && frame->kind != K::ArtistList && !(commentOrLyrics && text.hasDescription)) {
        // The field is marked even if the frame's text is empty, so a second frame of the kind is
        // ignored. Lyrics3 or ID3v1 may still fill an empty field later.
        const auto field = static_cast<std::size_t>(frame->field);
        if (pending.taken.test(field))
            return;
        pending.taken.set(field);
    }
    switch (frame->kind) {
    case K::Comment:
    case K::Lyrics:
        if (!text.hasDescription)
            SetText(frame->field, text.text);
        break;
    case K::Genre:
        pending.genre = id3::FieldText(id, text.text);
        break;
    case K::Track:
        pending.track = text.text;
        break;
    case K::Disc:
        pending.disc = text.text;
        break;
    case K::Year:
    case K::OriginalYear:
        SetText(frame->field, id3::FieldText(id, text.text));
        break;
    case K::CommercialList:
        m_CommercialInfo->Add(text.text.toLatin1());
        break;
    case K::ArtistList:
        m_ArtistURL->Add(text.text.toLatin1());
        break;
    case K::Text:
        SetText(frame->field, text.text);
        break;
    // Pictures have returned above; the case only completes the switch.
    case K::PictureList:
        break;
    }
}

void clsID3::StorePending(const PendingFrames& pending)
{
    if (!pending.walked)
        return;
    const QString& genre = pending.genre;
    // "(17)Rock" has its bracket at 3, so the code is "17", the genre text "Rock" and the number
    // 17. "(RX)" gives -1 and an empty text. Plain "Rock" sets the text only and leaves the number
    // at 255.
    const qsizetype close = genre.indexOf(QLatin1Char(')'));
    if (genre.startsWith(QLatin1Char('(')) && close > 0) {
        const QString code = genre.mid(1, close - 1);
        SetText(ID3Field::Genre, genre.mid(close + 1));
        bool numeric = false;
        const double number = code.trimmed().toDouble(&numeric);
        // The range is tested before rounding, so the result fits an int. A larger number leaves
        // the genre number as it was.
        if (numeric && std::abs(number) <= std::numeric_limits<qint32>::max())
            m_GenreID = static_cast<int>(std::lround(number));
        else if (code == QLatin1String("CR"))
            m_GenreID = -2;
        else if (code == QLatin1String("RX"))
            m_GenreID = -1;
    } else {
        SetText(ID3Field::Genre, genre);
    }

    const auto split = [this](const QString& text, ID3Field number, ID3Field total) {
        if (text.isEmpty())
            return;
        // "3/12" gives number 3 and total 12, and "3" gives only a number. With "1/2/3" there are
        // three pieces, so the total is not set.
        const QStringList pieces = text.split(QLatin1Char('/'));
        SetText(number, NumberOrZero(pieces[0]));
        if (pieces.size() == 2)
            SetText(total, NumberOrZero(pieces[1]));
    };
    split(pending.track, ID3Field::TrackNumber, ID3Field::TracksTotal);
    split(pending.disc, ID3Field::DiscNumber, ID3Field::DiscsTotal);
}

void clsID3::ReadLyrics3Fields(const lyrics3::EndBlocks& blocks)
{
    const QByteArray& fields = blocks.v2Fields;
    qint64 pos = 0;
    while (pos < fields.size()) {
        // Each field is a 3-character name, 5 digits of length and the value. "ETT00005Hello"
        // gives ETT, a count of 5 and a step of 13 bytes. A rest shorter than 8 bytes or a length
        // that is not all digits ends the loop.
        const QByteArrayView length = QByteArrayView(fields).sliced(pos).sliced(0, std::min<qint64>(8, fields.size() - pos));
        if (length.size() < 8 || !id3::IsAllDigits(length.sliced(3)))
            break;
        const qint64 count = length.sliced(3).toByteArray().toLongLong();
        // A count beyond the end is cut to the bytes left. The step below still uses the full
        // count, which passes the end and stops the loop.
        const QByteArrayView value = QByteArrayView(fields).sliced(pos + 8).first(std::min(count, fields.size() - pos - 8));
        StoreLyrics3Field(length.first(3), lyrics3::ReadLyrics3Field(value));
        pos += 8 + count;
    }
    // Runs after the version 2 fields, so version 1 text is used only when neither they nor the
    // ID3v2 tag gave lyrics.
    if (blocks.v1Found && Lyrics().isEmpty())
        setLyrics(id3::Latin1Text(blocks.v1Text));
}

void clsID3::StoreLyrics3Field(QByteArrayView id, const QString& text)
{
    const auto fill = [this, &text](ID3Field field) {
        if (Text(field).isEmpty())
            SetText(field, text);
    };
    if (id == "IND") {
        // The second character tells whether the lyrics carry timestamps. Fields are handled in
        // file order, so the flag affects only an LYR that comes after it.
        m_Lyrics3Timestamps = text.size() >= 2 && text[1] == QLatin1Char('1');
    } else if (id == "LYR") {
        if (Lyrics().isEmpty())
            setLyrics(m_Lyrics3Timestamps ? lyrics3::StripTimestamps(text) : text);
    } else if (id == "AUT") {
        fill(ID3Field::Lyricist);
    } else if (id == "EAL") {
        fill(ID3Field::Album);
    } else if (id == "EAR") {
        fill(ID3Field::Artist);
    } else if (id == "ETT") {
        fill(ID3Field::Title);
    }
}

// The block must hold 128 bytes, as the last one read is at index 127.
void clsID3::StoreID3v1(QByteArrayView block)
{
    const auto fill = [this](ID3Field field, QByteArrayView bytes) {
        const QString text = FixedText(bytes);
        if (!text.isEmpty() && Text(field).isEmpty())
            SetText(field, text);
    };
    // A zero at 125 followed by a nonzero byte means the latter is a track number, and the comment
    // is then 28 bytes long, not 30. With 0 and 7 the track is "7".
    const bool v11 = block[125] == '\0' && block[126] != '\0';
    fill(ID3Field::Title, block.sliced(3, 30));
    fill(ID3Field::Artist, block.sliced(33, 30));
    fill(ID3Field::Album, block.sliced(63, 30));
    fill(ID3Field::Year, block.sliced(93, 4));
    fill(ID3Field::Comments, block.sliced(97, v11 ? 28 : 30));
    const int track = static_cast<quint8>(block[126]);
    if (v11 && TrackNumber().isEmpty())
        setTrackNumber(QString::number(track));
    // Only 255 (none) and 12 give way to the block's genre; any other number from the ID3v2 tag
    // stays, -1 and -2 included. The cast keeps bytes above 127 from turning negative.
    if (m_GenreID == 255 || m_GenreID == 12)
        m_GenreID = static_cast<quint8>(block[127]);
}
