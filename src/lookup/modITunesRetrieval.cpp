/*
 * Cuts the status code and reason from the first line of an HTTP reply, and draws hexadecimal
 * digits from one shared random generator.
 */
#include "lookup/modITunesRetrieval.h"

#include <QDateTime>

namespace modITunesRetrieval {

int ParseStatusLine(const QByteArray& reply, QString& reason)
{
    reason.clear();
    if (!reply.startsWith("HTTP/"))
        return 0;
    // In "HTTP/1.1 404 Not Found" the blanks are at 8 and 12, so the code lies between them and
    // the reason runs on to CR LF.
    const qsizetype first = reply.indexOf(' ');
    const qsizetype second = first < 0 ? -1 : reply.indexOf(' ', first + 1);
    if (second < 0)
        return 0;
    const qsizetype lineEnd = reply.indexOf("\r\n", second + 1);
    bool ok = false;
    const int status = reply.mid(first + 1, second - first - 1).toInt(&ok);
    if (lineEnd >= 0)
        reason = QString::fromLatin1(reply.mid(second + 1, lineEnd - second - 1));
    return ok ? status : 0;
}

QRandomGenerator& RandomGenerator()
{
    static QRandomGenerator generator(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
    return generator;
}

QString RandomHex(int count)
{
    QString out;
    for (int i = 0; i < count; ++i)
        out += QLatin1Char("0123456789ABCDEF"[RandomGenerator().bounded(16)]);
    return out;
}

} // namespace modITunesRetrieval
