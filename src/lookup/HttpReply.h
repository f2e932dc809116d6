#pragma once
// One HTTP/1.0 reply as it arrives over a Socket: the bytes collected up to a cap, the header block once
// its blank line came, its Content-Length and Content-Encoding, and whether the body is complete. Only
// the header block is searched for headers, so nothing in a body can end or re-encode a reply. Any thread.

#include <QByteArray>
#include <QString>

#include <optional>

namespace lookup {

class HttpReply {
public:
    // A lookup reply is capped at 8 MB, a cover picture at 16 MB.
    static constexpr qsizetype kReplyCap = 8 * 1024 * 1024;
    static constexpr qsizetype kCoverCap = 16 * 1024 * 1024;

    explicit HttpReply(qsizetype cap) : m_cap(cap) {}

    enum Progress {
        Waiting,  // more to come (or the peer's close ends it)
        Complete, // the body holds exactly Content-Length bytes
        TooLarge, // past the cap, or a Content-Length that announces more
    };
    Progress Append(const QByteArray& bytes);

    bool HaveHeaderEnd() const { return m_bodyStart >= 0; }
    bool HaveLength() const { return m_contentLength >= 0; }
    qint64 ContentLength() const { return m_contentLength; }
    QString ContentEncoding() const { return m_contentEncoding; }
    // Body bytes received so far; 0 before the header end.
    qint64 Received() const { return HaveHeaderEnd() ? m_buffer.size() - m_bodyStart : 0; }
    // Everything after the header block; empty when no header end was seen.
    QByteArray Body() const { return HaveHeaderEnd() ? m_buffer.mid(m_bodyStart) : QByteArray(); }
    // The body inflated when the reply says gzip; a body that does not inflate comes as it is. Nothing
    // when it inflates past what a reply may hold: passing it on still compressed would read as no match.
    std::optional<QByteArray> Content() const;
    // The status code and reason of the first line (0 and "" when it is no "HTTP/" line).
    int Status(QString& reason) const;

private:
    void ReadHeaders();

    qsizetype m_cap;
    QByteArray m_buffer;
    qsizetype m_bodyStart = -1;
    qint64 m_contentLength = -1;
    QString m_contentEncoding;
};

} // namespace lookup
