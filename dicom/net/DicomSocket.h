#pragma once
// A blocking IPv4 TCP connection with a receive time-out.

#include <cstdint>
#include <netinet/in.h>
#include <sys/uio.h>

class CDicomSocket {
public:
    static constexpr uint32_t kDefaultTimeout = 300;  // seconds
    static constexpr int kErrorTimeout = -2;
    static constexpr int kErrorPeerClosed = -3;
    static constexpr int kErrorSendFailed = -4;

    CDicomSocket();
    CDicomSocket(const CDicomSocket&) = delete;
    CDicomSocket& operator=(const CDicomSocket&) = delete;
    virtual ~CDicomSocket();

    // Sends every byte; 1 when done, 0 when not connected or the send failed
    // (the connection is then closed).
    virtual int Send(const void* data, uint32_t length);
    // The same for several pieces in one gathering write where it can.
    int SendVector(const iovec* pieces, int count);
    // Bytes received (above 0), 0 when nothing came within a zero time-out,
    // -1 on failure (time-out: error -2, peer closed: error -3).
    virtual int Receive(void* buffer, uint32_t size);
    // Host by name or dotted address, port by number or service name.
    virtual int Connect(const char* host, const char* port);

    int Close();
    int SetTimeout(uint32_t seconds);
    int Listen(const char* port);
    int Accept();

    // Handing sockets between objects: the object closes what it holds.
    int DetachListeningSocket();
    void AttachListeningSocket(int socket);
    void AttachDataSocket(int socket);
    void CloseData();

    int ErrorCode() const { return m_error; }
    bool IsConnected() const { return m_connected; }
    int DataSocket() const { return m_socket; }

private:
    bool ResolveHost(const char* host);
    bool ResolvePort(const char* port);

    int m_error = 0;
    int m_socket = -1;
    int m_listenSocket = -1;
    bool m_connected = false;
    bool m_listening = false;
    sockaddr_in m_address{};
    in_addr m_hostAddress{};
    uint16_t m_port = 0;  // network order
    uint32_t m_timeout = kDefaultTimeout;
};
