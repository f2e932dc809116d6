/*
 * Looks up a disc on a CDDB server by walking a fixed sequence of steps, each entered when the
 * reply to the previous command arrives. Socket data is cut into lines in onReadyRead, and onLine
 * either collects a line into the current list or lets the current step judge it and send the next
 * command. Each way out, good or bad, goes through finish, which parses the collected entry on
 * success, emits the result and schedules the object's deletion. The object must therefore live on
 * the heap, and start is meant to be called once.
 */
#include "recorder/CddbLookup.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTimer>

namespace recorder {

namespace {

constexpr int MaxTracks = 99;

// An xmcd value: "\n", "\t" and "\\" are escapes.
QString Unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept as it is; before any
        // character but n or t it just drops out, so "\x" gives "x".
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            out += next == QLatin1Char('n') ? QLatin1Char('\n') : next == QLatin1Char('t') ? QLatin1Char('\t') : next;
        } else {
            out += c;
        }
    }
    return out;
}

// Lines come as UTF-8 (protocol level 6) or Latin-1 (older servers).
QString DecodeLine(const QByteArray& bytes)
{
    // One invalid UTF-8 sequence makes the whole line Latin-1, so a line is never a mix of both
    // decodings.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// The reply code that starts a line: three digits, then the line's end, a space or a dash; else -1.
int Code(const QString& line)
{
    if (line.size() < 3)
        return -1;
    bool ok = false;
    const int code = line.left(3).toInt(&ok);
    // "210 Found" gives 210, but "2100" gives -1 because a digit follows the first three.
    return ok && (line.size() == 3 || line.at(3) == QLatin1Char(' ') || line.at(3) == QLatin1Char('-')) ? code : -1;
}

// "category discid ..." with a plain category word and an 8-digit hex id, else empty: only checked
// words go back to the server.
QString MatchOf(const QString& text)
{
    static const QRegularExpression match(QStringLiteral("^([a-z]{1,20}) ([0-9a-f]{8})(\\s|$)"));
    const QRegularExpressionMatch m = match.match(text);
    return m.hasMatch() ? m.captured(1) + QLatin1Char(' ') + m.captured(2) : QString();
}

} // namespace

CddbAnswer ParseXmcd(const QStringList& lines)
{
    CddbAnswer answer;
    QString title;
    QStringList tracks;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines with no "=" or with nothing before it, including the empty marker line that
        // onLine puts first in the list.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = Unescape(line.mid(eq + 1));
        if (key == QLatin1String("DTITLE")) {
            title += value; // long values continue on further lines of the same key
        } else if (key == QLatin1String("DYEAR")) {
            answer.year += value;
        } else if (key == QLatin1String("DGENRE")) {
            answer.genre += value;
        } else if (key.startsWith(QLatin1String("TTITLE"))) {
            bool ok = false;
            const int n = key.mid(6).toInt(&ok);
            // The upper limit also bounds the padding below: a key such as TTITLE99999 can't grow
            // the list.
            if (!ok || n < 0 || n >= MaxTracks)
                continue;
            // Missing numbers are filled with empty titles, so index and track stay in step:
            // TTITLE2 arriving first makes a list of three.
            while (tracks.size() <= n)
                tracks << QString();
            tracks[n] += value;
        }
    }
    // "Artist / Album"; a title without the separator names both.
    const qsizetype slash = title.indexOf(QLatin1String(" / "));
    // The first separator splits: "A / B / C" gives artist "A" and album "B / C".
    answer.artist = (slash < 0 ? title : title.left(slash)).trimmed();
    answer.album = (slash < 0 ? title : title.mid(slash + 3)).trimmed();
    answer.year = answer.year.trimmed();
    answer.genre = answer.genre.trimmed();
    answer.trackTitles = tracks;
    return answer;
}

CddbLookup::CddbLookup(const QString& host, quint16 port, const cd::Toc& toc, QObject* parent)
    : QObject(parent), m_host(host), m_port(port), m_toc(toc), m_socket(new QTcpSocket(this)),
      m_timeout(new QTimer(this))
{
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] { finish(false); });
    connect(m_socket, &QTcpSocket::readyRead, this, &CddbLookup::onReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { finish(false); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { finish(false); });
}

CddbLookup::~CddbLookup() = default;

void CddbLookup::start()
{
    // Started once and not restarted by incoming data, so the limit covers the whole conversation
    // rather than each reply.
    m_timeout->start(TimeoutMs);
    m_socket->connectToHost(m_host, m_port);
}

void CddbLookup::onReadyRead()
{
    // One readyRead may bring several lines, so all complete ones are handled now; the flag ends
    // the loop when a line has finished the lookup.
    while (!m_finished) {
        if (!m_socket->canReadLine()) {
            // An incomplete line normally waits for more data, but not once it has outgrown the
            // cap.
            if (m_socket->bytesAvailable() > MaxLineBytes)
                finish(false);
            return;
        }
        // The two extra bytes leave room for "\r\n"; a result without "\n" was cut off and fails
        // below.
        const QByteArray raw = m_socket->readLine(MaxLineBytes + 2);
        m_received += raw.size();
        if (m_received > MaxAnswerBytes || !raw.endsWith('\n')) {
            finish(false);
            return;
        }
        QByteArray bytes = raw;
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        onLine(DecodeLine(bytes));
    }
}

void CddbLookup::send(const QString& command)
{
    m_socket->write(command.toUtf8() + "\r\n");
}

void CddbLookup::onLine(const QString& line)
{
    // List lines are only stored. The closing "." falls through to the switch with m_inList
    // already false, which is how a step learns that its list is complete.
    if (m_inList) {
        if (line == QLatin1String(".")) {
            m_inList = false;
        } else {
            m_list << line;
            return;
        }
    }
    switch (m_step) {
    case Step::Greeting: {
        const int code = Code(line);
        if (code != 200 && code != 201)
            return finish(false);
        // The hello names the program only: no user or host of this machine goes to the server.
        send(QStringLiteral("cddb hello anonymous localhost Korvane 1.0"));
        m_step = Step::Hello;
        return;
    }
    case Step::Hello: {
        const int code = Code(line);
        if (code != 200 && code != 402)
            return finish(false);
        send(QStringLiteral("proto 6"));
        m_step = Step::Proto;
        return;
    }
    case Step::Proto: {
        // An older server refuses level 6 and answers in Latin-1; the lookup goes on either way.
        if (Code(line) < 0)
            return finish(false);
        QString query = QStringLiteral("cddb query %1 %2").arg(cd::FreedbDiscId(m_toc)).arg(m_toc.tracks.size());
        // Offsets are sent with the 150 frames (two seconds) before sector 0 added, so a track at
        // 0 is sent as 150. The last number is the disc's length in seconds: a lead-out at 269850
        // gives 270000 / 75 = 3600.
        for (const cd::TocEntry& entry : m_toc.tracks)
            query += QLatin1Char(' ') + QString::number(entry.startLsn + 150);
        query += QLatin1Char(' ') + QString::number((m_toc.leadOutLsn + 150) / 75);
        send(query);
        m_step = Step::Query;
        return;
    }
    case Step::Query: {
        // True for the query's status line. It is also true for the "." of a list without entries,
        // which has no reply code and so fails the lookup.
        if (m_match.isEmpty() && m_list.isEmpty()) {
            const int code = Code(line);
            if (code == 200) {
                m_match = MatchOf(line.mid(4));
                if (m_match.isEmpty())
                    return finish(false);
            } else if (code == 210 || code == 211) {
                m_inList = true; // the matches follow, up to "."
                return;
            } else {
                return finish(false); // 202 no match, 403 corrupt, 5xx errors
            }
        } else if (m_match.isEmpty()) {
            // The first of several matches is taken. The list must be emptied here because the
            // Read step uses it for the entry and tells its status line by the empty list.
            m_match = MatchOf(m_list.first());
            m_list.clear();
            if (m_match.isEmpty())
                return finish(false);
        }
        send(QStringLiteral("cddb read ") + m_match);
        m_step = Step::Read;
        return;
    }
    case Step::Read:
        if (m_list.isEmpty() && !m_inList) {
            if (Code(line) != 210)
                return finish(false);
            m_inList = true;
            m_list << QString(); // marks the entry as started even when it is empty
            return;
        }
        // Reached on the "." that closes the entry.
        m_step = Step::Done;
        return finish(true);
    case Step::Done:
        return;
    }
}

void CddbLookup::finish(bool ok)
{
    // Timeout, socket error, disconnect and protocol failure can follow one another; only the
    // first call counts.
    if (m_finished)
        return;
    m_finished = true;
    m_timeout->stop();
    const CddbAnswer answer = ok ? ParseXmcd(m_list) : CddbAnswer();
    // Must come before the disconnect below, whose signals would otherwise call back into this
    // object.
    m_socket->disconnect(this);
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write("quit\r\n");
    m_socket->disconnectFromHost();
    emit finished(ok, answer);
    // Deferred because onLine and onReadyRead may still be on the call stack and read m_finished
    // after this returns.
    deleteLater();
}

} // namespace recorder
