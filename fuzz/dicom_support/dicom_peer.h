#pragma once
// The peer of an association in the DICOM fuzz targets: a connected pair of
// local sockets whose far end has already sent the fuzzer's bytes and then
// stopped sending. What our side sends is taken in and never read.
#include "net/DicomSocket.h"

#include <cstddef>
#include <cstdint>

namespace orvfuzz {

class DicomPeer {
public:
    // Our end of the connection, or -1 when no pair could be made.
    int Connect(const uint8_t* bytes, size_t size);
    ~DicomPeer();

private:
    int m_far = -1;
};

// A socket whose Connect reaches such a peer instead of a TCP host.
class DicomPeerSocket : public CDicomSocket {
public:
    DicomPeerSocket(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    int Connect(const char* host, const char* port) override;

private:
    const uint8_t* m_bytes;
    size_t m_size;
    DicomPeer m_peer;
};

}  // namespace orvfuzz
