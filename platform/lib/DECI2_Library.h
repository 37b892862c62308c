#pragma once
// The DECI2 calls of the debug tools' host link: protocol sockets whose packets travel over the
// host-link transport (platform/host/HOST_Link.h). The manager calls a socket's handler with its
// events on the main thread, at the program's wait points (ee::IdleWait): for a packet received (one
// a vertical blank; more wait in the transport),
// DECI2_EVENT_READ (the parameter: the packet's bytes not yet read, header included) until the
// handler reads them all with sceDeci2ExRecv or stops reading, then DECI2_EVENT_READDONE; after
// sceDeci2ReqSend, DECI2_EVENT_WRITE until the handler has given the whole packet (header first)
// with sceDeci2ExSend or gives nothing, then DECI2_EVENT_WRITEDONE. Packets for a protocol nobody
// opened are dropped.

#include <cstdint>

enum : int
{
    DECI2_EVENT_READ = 1,
    DECI2_EVENT_READDONE = 2,
    DECI2_EVENT_WRITE = 3,
    DECI2_EVENT_WRITEDONE = 4,
    DECI2_EVENT_CHSTATUS = 5,
    DECI2_EVENT_ERROR = 6,
};

// Negative answers of the calls.
enum : int
{
    DECI2_ERROR_INVALID_ARGUMENT = -1,
    DECI2_ERROR_INVALID_SOCKET = -2,
    DECI2_ERROR_PROTOCOL_IN_USE = -3,
    DECI2_ERROR_TOO_MANY_PROTOCOLS = -4,
    DECI2_ERROR_BUSY = -8,
    DECI2_ERROR_NOT_LOCKED = -9,
};

using sceDeci2Handler = void (*)(int event, int parameter, void* opt);

// Opens a socket for the protocol; its handler gets opt with every event. Returns the socket (> 0),
// or a negative error: a null handler, a protocol already open, all eight sockets in use.
int sceDeci2Open(unsigned short protocol, void* opt, sceDeci2Handler handler);
// Closes the socket; 0, or DECI2_ERROR_INVALID_SOCKET.
int sceDeci2Close(int socket);
// Asks for DECI2_EVENT_WRITE at the next wait point; 0, DECI2_ERROR_INVALID_SOCKET, or
// DECI2_ERROR_BUSY while a send asked for earlier has not begun.
int sceDeci2ReqSend(int socket, char destination);
// Inside DECI2_EVENT_READ: copies up to length bytes of the packet and answers how many.
// Elsewhere DECI2_ERROR_NOT_LOCKED.
int sceDeci2ExRecv(int socket, void* buffer, unsigned short length);
// Inside DECI2_EVENT_WRITE: takes up to length more bytes of the packet and answers how many.
// Elsewhere DECI2_ERROR_NOT_LOCKED.
int sceDeci2ExSend(int socket, void* buffer, unsigned short length);

namespace deci2Host
{

// Delivers the waiting events now (the wait points do it themselves).
void Poll();
// Closes every socket and the transport (tests); the next open starts again from the settings.
void Reset();

} // namespace deci2Host
