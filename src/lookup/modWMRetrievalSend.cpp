/*
 * Connects a socket to one of the two lookup hosts and sends requests through it. Each connect
 * function passes its setting's value, key and own name to one shared helper, which parses the
 * value before it touches the socket. Each send function builds its bytes first, then hands them
 * to SendData, and the first error goes straight back to the caller.
 */
#include "lookup/Socket.h"
#include "lookup/modSocket.h"
#include "lookup/modWMRetrieval.h"

namespace modWMRetrieval {

namespace {

SocketError ConnectTo(Socket& socket, const QString& setting, const QString& key, const QString& routine)
{
    QString host;
    quint16 port = 80;
    if (!ParseHostSetting(setting, host, port)) {
        // Say which setting to fix: a bare "Host not found." would not tell the user what is wrong.
        return {11001,
                setting.isEmpty() ? QStringLiteral("No lookup host set (%1).").arg(key)
                                  : QStringLiteral("The lookup host setting %1 is not a host name.").arg(key),
                QStringLiteral("modWMRetrieval.") + routine};
    }
    if (SocketError e = socket.setRemoteHost(host))
        return e;
    if (SocketError e = socket.setRemotePort(port))
        return e;
    return socket.Connect();
}

} // namespace

SocketError ConnectToMetadataService(Socket& socket)
{
    return ConnectTo(socket, QueryHostSetting(), QStringLiteral("Lookup/QueryHost"),
                     QStringLiteral("ConnectToMetadataService"));
}

SocketError ConnectToCoverService(Socket& socket)
{
    return ConnectTo(socket, CoverHostSetting(), QStringLiteral("Lookup/CoverHost"),
                     QStringLiteral("ConnectToCoverService"));
}

SocketError SendMetadataQuery(Socket& socket, const MetadataQuery& query)
{
    // The setting is read anew here, not remembered from the connect, so a change in between shows
    // in the Host line. The body goes out only after the header was accepted.
    const MetadataRequest request = BuildMetadataQuery(QueryHostSetting(), query);
    if (SocketError e = socket.SendData(request.header))
        return e;
    return socket.SendData(request.body);
}

SocketError SendGetRequest(Socket& socket, const QString& host, const QString& path, const QString& query)
{
    return socket.SendData(BuildGetRequest(host, path, query));
}

} // namespace modWMRetrieval
