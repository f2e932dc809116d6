#pragma once
// One CD database lookup over the CDDB line protocol: hello, "cddb query" with the disc's table of
// contents, "cddb read" of the first match, quit. The answer's text is size-capped and parsed into the
// disc fields and track titles; a server that stalls, closes early or answers out of the protocol gives a
// failed lookup. GUI thread (the socket runs on the event loop).

#include "cddrive/CdDisc.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QTcpSocket;
class QTimer;

namespace recorder {

struct CddbAnswer {
    QString album;
    QString artist;
    QString year;
    QString genre;
    QStringList trackTitles; // 0-based
};

// Parses the lines of an xmcd entry (the body of a "cddb read" answer).
CddbAnswer ParseXmcd(const QStringList& lines);

class CddbLookup : public QObject {
    Q_OBJECT
public:
    // Caps on what one server may send: the whole conversation, and one line.
    static constexpr qint64 MaxAnswerBytes = 256 * 1024;
    static constexpr int MaxLineBytes = 4096;
    static constexpr int TimeoutMs = 10000;

    CddbLookup(const QString& host, quint16 port, const cd::Toc& toc, QObject* parent = nullptr);
    ~CddbLookup() override;
    void start();

signals:
    // ok false: no match, a server error or a broken conversation. Emitted once; the lookup then deletes
    // itself.
    void finished(bool ok, const recorder::CddbAnswer& answer);

private:
    enum class Step { Greeting, Hello, Proto, Query, Read, Done };
    void onReadyRead();
    void onLine(const QString& line);
    void send(const QString& command);
    void finish(bool ok);

    QString m_host;
    quint16 m_port;
    cd::Toc m_toc;
    QTcpSocket* m_socket;
    QTimer* m_timeout;
    Step m_step = Step::Greeting;
    qint64 m_received = 0;
    bool m_inList = false; // reading a multi-line answer up to "."
    QStringList m_list;
    QString m_match; // "category discid" of the chosen match
    bool m_finished = false;
};

} // namespace recorder
