/*
 * Collects a reply piece by piece and decides after each piece whether it is complete. Append
 * looks for the blank line, has the headers read once when it appears, and from then on compares
 * the body size with the announced length. Without a usable length it keeps answering Waiting, so
 * the caller must take the peer's close as the end.
 */
#include "lookup/HttpReply.h"

#include "lookup/cZLIB.h"
#include "lookup/modITunesRetrieval.h"

#include <QList>

#include <algorithm>

namespace lookup {

HttpReply::Progress HttpReply::Append(const QByteArray& bytes)
{
    // Checked before the append, so the buffer never grows past the cap; the refused piece is not
    // kept.
    if (bytes.size() > m_cap - m_buffer.size())
        return TooLarge;
    // The blank line may be split between pieces: when the buffer ends in "\r\n\r" and the next
    // piece starts with "\n", the search must step back three bytes to see it.
    const qsizetype searchFrom = std::max<qsizetype>(0, m_buffer.size() - 3);
    m_buffer += bytes;
    if (!HaveHeaderEnd()) {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n", searchFrom);
        if (end < 0)
            return Waiting;
        m_bodyStart = end + 4;
        ReadHeaders();
    }
    if (!HaveLength())
        return Waiting;
    if (m_contentLength > m_cap - m_bodyStart)
        return TooLarge;
    // A length of 0 is complete as soon as the header block is.
    return Received() == m_contentLength ? Complete : Waiting;
}

void HttpReply::ReadHeaders()
{
    static const QByteArray length = "content-length: ";
    static const QByteArray encoding = "content-encoding: ";
    const QList<QByteArray> lines = m_buffer.left(m_bodyStart - 4).split('\n');
    // The first line is the status line; a header is a line of its own, its name at the start.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        // Lower case serves only to match the name; the value is cut from the line as it came.
        const QByteArray lower = line.toLower();
        if (!HaveLength() && lower.startsWith(length)) {
            const QByteArray value = line.mid(length.size());
            // A whole number only: no sign, no blank, no fraction.
            bool ok = false;
            const qint64 n = value.toLongLong(&ok);
            // toLongLong would also take a sign or leading blanks, so the first character must be
            // a digit.
            if (ok && !value.isEmpty() && value.front() >= '0' && value.front() <= '9')
                m_contentLength = n;
        } else if (m_contentEncoding.isEmpty() && lower.startsWith(encoding)) {
            m_contentEncoding = QString::fromLatin1(line.mid(encoding.size()));
        }
    }
}

std::optional<QByteArray> HttpReply::Content() const
{
    QByteArray body = Body();
    if (m_contentEncoding.contains(QLatin1String("gzip"), Qt::CaseInsensitive)) {
        const int result = cZLIB().UncompressString(body, 47);
        if (result == cZLIB::kOverflow || result == cZLIB::kOutOfMemory)
            return std::nullopt;
    }
    return body;
}

int HttpReply::Status(QString& reason) const
{
    return modITunesRetrieval::ParseStatusLine(m_buffer, reason);
}

} // namespace lookup
