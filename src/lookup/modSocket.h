#pragma once
// What every Socket shares: the instance count, the hub that receives the socket and lookup notifications
// and routes them by handle, the registries of sockets, lookups and pending accepted connections, and the
// Winsock error texts. GUI thread only.

#include <QString>

class Socket;

namespace modSocket {

constexpr unsigned kLookupMessage = 0x8000;
constexpr unsigned kSocketMessage = 0x8001;

void InitiateProcesses();
void FinalizeProcesses();

// Enters the socket under its owner; with selectEvents its readiness is watched and reported.
bool RegisterSocket(int handle, Socket* owner, bool selectEvents);
void UnregisterSocket(int handle);
bool IsSocketRegistered(int handle);
void RebindSocket(int handle, Socket* newOwner);
// After a receive, after a send would block, and when a connect starts.
void ReadTaken(int handle);
void WantWrite(int handle);
void ConnectStarted(int handle);

// A background lookup of `hostName` for `owner`; its end reaches the owner's WndProc. The task handle.
int StartHostLookup(const QString& hostName, Socket* owner);
void UnregisterLookup(int task);
// The address of a finished lookup (network order), kept until the owner's WndProc has read it.
quint32 LookupAddress(int task);

void AddPendingAccept(int handle);
bool IsPendingAccept(int handle);
Socket* GetPendingAccept(int handle);
void RemovePendingAccept(int handle);

// The number of live Socket objects.
int InstanceCount();

QString WinsockErrorText(int number);

} // namespace modSocket
