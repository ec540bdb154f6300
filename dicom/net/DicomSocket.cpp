/*
 * Wraps one IPv4 TCP data connection and one listening socket, each held as a descriptor that is
 * -1 when absent. A data connection comes from Connect, Accept or AttachDataSocket, each of which
 * closes the previous one; Receive, Send and SendVector then work on it and refuse when it is not
 * connected. A failed send closes the data connection, so later calls fail at once. Descriptors
 * attached here are owned by the object and closed with it, while a detached listening socket
 * belongs to the caller.
 */
#include "net/DicomSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {
constexpr size_t kMaxHostLength = 127;
}

CDicomSocket::CDicomSocket() = default;

CDicomSocket::~CDicomSocket() { Close(); }

// Leaves the listening socket alone, so a server can drop one peer and accept the next. Resetting
// to -1 keeps a second call from closing a number the system may have given out again.
void CDicomSocket::CloseData() {
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
    m_connected = false;
}

int CDicomSocket::Close() {
    CloseData();
    if (m_listenSocket >= 0) ::close(m_listenSocket);
    m_listenSocket = -1;
    m_listening = false;
    return 1;
}

int CDicomSocket::SetTimeout(uint32_t seconds) {
    m_timeout = seconds;
    return 1;
}

bool CDicomSocket::ResolveHost(const char* host) {
    if (!host || std::strlen(host) > kMaxHostLength) return false;
    // A dotted address is used as it is; anything else is a name to look up.
    if (inet_pton(AF_INET, host, &m_hostAddress) == 1) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
    // Takes the first address found, already in network byte order, and copies it before the list
    // is freed.
    m_hostAddress = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

// Both ways leave m_port in network byte order: "104" is converted by htons, while a service name,
// which atoi turns into 0, is looked up and s_port needs no conversion.
bool CDicomSocket::ResolvePort(const char* port) {
    if (!port) return false;
    uint16_t number = uint16_t(std::atoi(port));
    if (number != 0) {
        m_port = htons(number);
        return true;
    }
    servent* service = getservbyname(port, nullptr);
    if (!service) return false;
    m_port = uint16_t(service->s_port);
    return true;
}

int CDicomSocket::Connect(const char* host, const char* port) {
    CloseData();
    if (!ResolveHost(host) || !ResolvePort(port)) {
        m_error = -1;
        return 0;
    }
    // Close-on-exec keeps programs started by this process from inheriting the connection.
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s < 0) return 0;
    m_address = sockaddr_in{};
    m_address.sin_family = AF_INET;
    m_address.sin_port = m_port;
    m_address.sin_addr = m_hostAddress;
    if (::connect(s, reinterpret_cast<sockaddr*>(&m_address), sizeof m_address) != 0) {
        m_error = -1;
        ::close(s);
        return 0;
    }
    // Protocol units go out in several small writes; do not hold them back.
    int on = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    m_socket = s;
    m_connected = true;
    return 1;
}

// Returns as soon as some bytes are there, possibly fewer than `size`, so a caller needing an
// exact count must loop. 0 means nothing has arrived under a zero timeout; failures give -1.
int CDicomSocket::Receive(void* buffer, uint32_t size) {
    if (!m_connected) return -1;
    pollfd wait{m_socket, POLLIN, 0};
    // Seconds become milliseconds, capped to fit an int: 30 gives 30000, and anything above
    // 2000000 gives 2000000000.
    int timeoutMs = m_timeout > 2000000 ? 2000000000 : int(m_timeout * 1000);
    int ready;
    do {
        ready = ::poll(&wait, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
        if (m_timeout == 0 && ready == 0) return 0;
        m_error = kErrorTimeout;
        return -1;
    }
    ssize_t got;
    do {
        got = ::recv(m_socket, buffer, size, 0);
    } while (got < 0 && errno == EINTR);
    // A stream read of 0 bytes means the peer has ended the connection. Close drops the listening
    // socket as well.
    if (got == 0) {
        Close();
        m_error = kErrorPeerClosed;
        return -1;
    }
    return got < 0 ? -1 : int(got);
}

int CDicomSocket::Send(const void* data, uint32_t length) {
    if (!m_connected) return 0;
    const char* at = static_cast<const char*>(data);
    while (length > 0) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would by default end the process. The call may take only part of the data, hence
        // the loop.
        ssize_t sent = ::send(m_socket, at, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) {
            // A connection that cannot take our bytes is of no further use;
            // closing it lets the next read fail at once.
            CloseData();
            m_error = kErrorSendFailed;
            return 0;
        }
        at += sent;
        length -= uint32_t(sent);
    }
    return 1;
}

int CDicomSocket::SendVector(const iovec* pieces, int count) {
    if (!m_connected) return 0;
    // What is left of the pieces, advanced past what each send took.
    std::vector<iovec> left(pieces, pieces + count);
    size_t first = 0;
    while (first < left.size()) {
        msghdr message{};
        message.msg_iov = left.data() + first;
        // sendmsg refuses more than IOV_MAX pieces in one call, so a longer list goes out over
        // several rounds.
        message.msg_iovlen = std::min<size_t>(left.size() - first, IOV_MAX);
        ssize_t sent = ::sendmsg(m_socket, &message, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) {
            CloseData();
            m_error = kErrorSendFailed;
            return 0;
        }
        while (first < left.size() && size_t(sent) >= left[first].iov_len) sent -= ssize_t(left[first++].iov_len);
        // The piece that was cut short resumes where the send stopped. With pieces of 12 and 100
        // bytes and 50 sent, the first is used up, 38 remain to count, and the second continues 38
        // bytes in with 62 left.
        if (first < left.size()) {
            left[first].iov_base = static_cast<char*>(left[first].iov_base) + sent;
            left[first].iov_len -= size_t(sent);
        }
    }
    return 1;
}

int CDicomSocket::Listen(const char* port) {
    CloseData();
    m_listening = false;
    if (!ResolvePort(port)) return 0;
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s < 0) return 0;
    int on = 1;
    // Lets the port be bound again while old connections on it still linger in TIME_WAIT, as after
    // a restart.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    m_address = sockaddr_in{};
    m_address.sin_family = AF_INET;
    m_address.sin_port = m_port;
    m_address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(s, reinterpret_cast<sockaddr*>(&m_address), sizeof m_address) != 0) {
        m_error = errno;
        ::close(s);
        return 0;
    }
    if (::listen(s, 5) != 0) {
        ::close(s);
        return 0;
    }
    // The previous listening socket is given up only once the new one is listening.
    if (m_listenSocket >= 0) ::close(m_listenSocket);
    m_listenSocket = s;
    m_listening = true;
    return 1;
}

// Takes the next waiting peer, whose address overwrites m_address. The current data connection is
// closed only after a new one has been accepted; a failed accept closes both sockets.
int CDicomSocket::Accept() {
    if (!m_listening || m_listenSocket < 0) return 0;
    socklen_t size = sizeof m_address;
    int s = ::accept4(m_listenSocket, reinterpret_cast<sockaddr*>(&m_address), &size, SOCK_CLOEXEC);
    if (s < 0) {
        Close();
        return 0;
    }
    CloseData();
    m_socket = s;
    m_connected = true;
    return 1;
}

// The caller must close the returned descriptor, or attach it elsewhere; -1 comes back when there
// was none.
int CDicomSocket::DetachListeningSocket() {
    int socket = m_listenSocket;
    m_listenSocket = -1;
    m_listening = false;
    return socket;
}

void CDicomSocket::AttachListeningSocket(int socket) {
    // Attaching the descriptor already held must not close it.
    if (m_listenSocket >= 0 && m_listenSocket != socket) ::close(m_listenSocket);
    m_listenSocket = socket;
    m_listening = socket >= 0;
}

void CDicomSocket::AttachDataSocket(int socket) {
    CloseData();
    m_socket = socket;
    m_connected = socket >= 0;
}
