/*
 * Saves tags by letting TagLib edit a copy of the song, which takes the song's place only after
 * checks. SaveTagLibTags copies the bytes, gives TagLib a CheckedStream on the copy's descriptor,
 * runs the caller's edit and the save, then writes the appended bytes behind the result. Whole
 * compares the stream's failure flag and counted length with the disk. ReadsBack then opens the
 * copy by its path and compares its tags with a snapshot taken after the save.
 */
#include "tags/TagLibWrite.h"

#include "tags/SafeRewrite.h"
#include "tags/TagLibFile.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/tfile.h>
#include <taglib/tiostream.h>
#include <taglib/tpropertymap.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace tags {

namespace {

constexpr qint64 kBlock = 256 * 1024;

// TagLib's file on an open descriptor that remembers any read or write the system did not complete
// (TagLib's own file stream drops the result of every write). Once a write has failed, nothing more is
// written: the copy is thrown away.
class CheckedStream : public TagLib::IOStream {
public:
    // The starting length comes from fstat, so the copy must be flushed to the descriptor before
    // this runs. The descriptor stays the caller's: nothing here closes it.
    CheckedStream(int fd, const QString& name) : m_Fd(fd), m_Name(QFile::encodeName(name))
    {
        struct stat info {};
        m_Failed = ::fstat(fd, &info) != 0;
        m_Length = info.st_size;
    }

    bool Failed() const { return m_Failed; }
    qint64 Length() const { return m_Length; }

    TagLib::FileName name() const override { return m_Name.constData(); }
    bool readOnly() const override { return false; }
    bool isOpen() const override { return true; }
    long tell() const override { return static_cast<long>(m_Pos); }
    long length() override { return static_cast<long>(m_Length); }

    TagLib::ByteVector readBlock(unsigned long length) override
    {
        // At or past the end this gives an empty block: position 120 in a file of 100 bytes makes
        // -20, clamped to 0. The cap of 1 GiB keeps the count within the integer types used below.
        const qint64 want = std::clamp<qint64>(m_Length - m_Pos, 0, static_cast<qint64>(std::min(length, 1ul << 30)));
        TagLib::ByteVector block(static_cast<unsigned>(want), '\0');
        const qint64 got = ReadAt(block.data(), want, m_Pos);
        block.resize(static_cast<unsigned>(got));
        m_Pos += got;
        return block;
    }

    void writeBlock(const TagLib::ByteVector& data) override
    {
        WriteAt(data.data(), data.size(), m_Pos);
        m_Pos += data.size();
    }

    // data in place of the `replace` bytes at start, the bytes after them moved to follow it.
    void insert(const TagLib::ByteVector& data, unsigned long start, unsigned long replace) override
    {
        // A start beyond the end is pulled back to it, so no gap arises. In a file of 1000 bytes,
        // 30 bytes replacing 10 at 100 give tail 110 and shift 20: bytes 110 to 999 move to 130 to
        // 1019.
        const qint64 end = m_Length;
        const qint64 at = std::min<qint64>(static_cast<qint64>(start), end);
        const qint64 tail = std::min<qint64>(at + static_cast<qint64>(replace), end);
        const qint64 shift = static_cast<qint64>(data.size()) - (tail - at);
        if (shift > 0) {
            // Growing moves the last block first; going forward, a moved block would cover bytes
            // not yet read.
            for (qint64 to = end; to > tail && !m_Failed;) {
                const qint64 from = std::max(tail, to - kBlock);
                Move(from, to - from, from + shift);
                to = from;
            }
        } else if (shift < 0) {
            // Shrinking goes forward for the mirrored reason. With 4 bytes replacing 10, shift is
            // -6 and a file of 1000 bytes is cut to 994 below.
            for (qint64 from = tail; from < end && !m_Failed; from += kBlock)
                Move(from, std::min(kBlock, end - from), from + shift);
        }
        // Only now, since data longer than the part it replaces reaches into the tail's old place.
        WriteAt(data.data(), data.size(), at);
        if (shift < 0)
            truncate(static_cast<long>(end + shift));
        m_Pos = at + data.size();
    }

    void removeBlock(unsigned long start, unsigned long length) override
    {
        insert(TagLib::ByteVector(), start, length);
    }

    void seek(long offset, Position p) override
    {
        const qint64 base = p == Beginning ? 0 : p == Current ? m_Pos : m_Length;
        if (base + offset >= 0)
            m_Pos = base + offset;
    }

    void truncate(long length) override
    {
        if (m_Failed)
            return;
        if (::ftruncate(m_Fd, length) != 0)
            m_Failed = true;
        else
            m_Length = length;
    }

private:
    // Loops because pread may return less than asked. An error sets the failure flag; the end of
    // the file only gives a short count, which the caller judges.
    qint64 ReadAt(char* into, qint64 size, qint64 at)
    {
        qint64 done = 0;
        while (done < size) {
            const ssize_t got = ::pread(m_Fd, into + done, static_cast<size_t>(size - done), at + done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                m_Failed = m_Failed || got < 0;
                break;
            }
            done += got;
        }
        return done;
    }

    // m_Length grows only with bytes the system took: 10 bytes written at 50 in a file of 100
    // leave max(100, 60) = 100.
    void WriteAt(const char* from, qint64 size, qint64 at)
    {
        for (qint64 done = 0; done < size && !m_Failed;) {
            const ssize_t put = ::pwrite(m_Fd, from + done, static_cast<size_t>(size - done), at + done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                m_Failed = true;
                break;
            }
            done += put;
            m_Length = std::max(m_Length, at + done);
        }
    }

    // The whole piece is read into the buffer before it is written, so source and target may
    // overlap. A short read is a failure here, because the tail would lose bytes.
    void Move(qint64 from, qint64 size, qint64 to)
    {
        m_Buffer.resize(size);
        if (ReadAt(m_Buffer.data(), size, from) != size)
            m_Failed = true;
        else
            WriteAt(m_Buffer.constData(), size, to);
    }

    int m_Fd;
    QByteArray m_Name;
    QByteArray m_Buffer;
    qint64 m_Pos = 0;
    qint64 m_Length = 0;
    bool m_Failed = false;
};

// What a file's tags read as: its fields and its pictures (in any order: a format may store large
// pictures apart from small ones).
struct TagsRead {
    TagLib::PropertyMap fields;
    QList<QByteArray> pictures;
    bool operator==(const TagsRead&) const = default;
};

// Joins each picture's type, MIME type, description and data into one byte string and sorts the
// strings, so that comparing ignores the storing order but still notices a lost or doubled
// picture.
TagsRead TagsOf(TagLib::File& file)
{
    TagsRead read{file.properties(), {}};
    for (const TagPicture& picture : TagLibPictures(file))
        read.pictures << QByteArray::number(picture.type) + '\n' + picture.mime.toUtf8() + '\n' +
                             picture.description.toUtf8() + '\n' + picture.data;
    std::sort(read.pictures.begin(), read.pictures.end());
    return read;
}

// The copy on disk as it was made: every write went through, it is synced and has the length made.
bool Whole(const CheckedStream& stream, QFileDevice& copy)
{
    struct stat info {};
    return !stream.Failed() && saferewrite::Synced(copy) && ::fstat(copy.handle(), &info) == 0 &&
           info.st_size == stream.Length();
}

// The copy opened afresh is a valid file whose tags read as saved.
bool ReadsBack(const QString& copy, const QString& extension, const TagsRead& saved)
{
    const std::unique_ptr<TagLib::File> file = OpenTagLibFile(copy, extension);
    return file && file->isValid() && file->tag() && TagsOf(*file) == saved;
}

} // namespace

bool SaveTagLibTags(const QString& path, const TagLibEdit& edit, const QByteArray& appended)
{
    if (!QFileInfo(path).isFile())
        return false;
    const QString extension = QFileInfo(path).suffix().toLower();
    saferewrite::Rewrite rewrite(path);
    QFile original(path);
    if (!original.open(QIODevice::ReadOnly))
        return false;
    return rewrite.Replace([&](QFileDevice& copy) {
        // Bytes left in Qt's buffer would be missing from the length the stream takes next, and
        // could be written later over TagLib's edits.
        if (!saferewrite::CopyRange(original, 0, original.size(), copy) || !copy.flush())
            return false;
        // From here the copy is written through the stream alone.
        CheckedStream stream(copy.handle(), copy.fileName());
        TagsRead saved;
        {
            // The enclosing block destroys the file object before the stream is used again. The
            // snapshot follows save(), so the later check compares against what this object
            // reports once saved.
            const std::unique_ptr<TagLib::File> file = OpenTagLibFile(&stream, extension);
            if (!file || !file->isValid() || !file->tag() || !edit(*file) || !file->save())
                return false;
            saved = TagsOf(*file);
        }
        if (!appended.isEmpty()) {
            stream.seek(0, TagLib::IOStream::End);
            stream.writeBlock(TagLib::ByteVector(appended.constData(), static_cast<unsigned>(appended.size())));
        }
        return Whole(stream, copy) && ReadsBack(copy.fileName(), extension, saved);
    });
}

} // namespace tags
