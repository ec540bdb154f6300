/*
 * Queues the whole input in a local socket pair before our side reads any of it. The near end goes
 * to the caller and is not closed here. The far end stays open until the next connect or
 * destruction, so our writes still find a peer.
 */
#include "dicom_peer.h"

#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

namespace orvfuzz {

namespace {
// More than the peer's bytes ever need: the send below must not block.
constexpr int kBufferBytes = 1 << 20;
constexpr size_t kMostBytes = 256 * 1024;
}  // namespace

int DicomPeer::Connect(const uint8_t* bytes, size_t size) {
    if (m_far >= 0) ::close(m_far);
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return -1;
    for (int s : pair) {
        ::setsockopt(s, SOL_SOCKET, SO_SNDBUF, &kBufferBytes, sizeof kBufferBytes);
        ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &kBufferBytes, sizeof kBufferBytes);
    }
    m_far = pair[1];
    // Longer input is cut: 300 KiB arrives as its first 262144 bytes.
    size = std::min(size, kMostBytes);
    while (size > 0) {
        ssize_t sent = ::send(m_far, bytes, size, MSG_NOSIGNAL);
        // A failed send only shortens what the peer says.
        if (sent <= 0) break;
        bytes += sent;
        size -= size_t(sent);
    }
    ::shutdown(m_far, SHUT_WR);
    return pair[0];
}

DicomPeer::~DicomPeer() {
    if (m_far >= 0) ::close(m_far);
}

int DicomPeerSocket::Connect(const char*, const char*) {
    const int ours = m_peer.Connect(m_bytes, m_size);
    // Descriptor 0 is valid, so only negative values become the 0 that reports failure.
    if (ours < 0) return 0;
    AttachDataSocket(ours);
    return 1;
}

}  // namespace orvfuzz
