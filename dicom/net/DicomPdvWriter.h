#pragma once
// The P-DATA-TF PDUs of one outgoing message, written while the message is
// encoded: small pieces (element headers, short values) are copied into a
// staging area, long values are sent from where they lie in the data set,
// and the PDUs go out in batches through one gathering write each. So the
// bytes of pixel data are copied once, into the socket.
//
// Each PDU holds one PDV of at most the peer's maximum length less the PDU
// header; the last one carries the last-fragment bit. A message of no bytes
// sends nothing.

#include "data/DicomCodec.h"

#include <cstddef>
#include <cstdint>
#include <sys/uio.h>
#include <vector>

class CDicomBuffer;

class CDicomPdvWriter : public DicomOrderedSink {
public:
    // The largest PDU we send to a peer that names no maximum (0).
    static constexpr uint32_t kUnlimitedPduLength = 1u << 20;

    // Starts a message on the connection (anything waiting in its buffer is
    // flushed first). `controlFlags` bit 0 marks a command. `maxPduLength`
    // is the peer's maximum length.
    void Begin(CDicomBuffer& connection, uint8_t contextId, uint8_t controlFlags, uint32_t maxPduLength,
               bool bigEndian);
    void WriteBytes(const uint8_t* data, size_t size) override;
    void WriteLasting(const uint8_t* data, size_t size) override;
    // Sends the rest with the last-fragment bit; false when a send failed.
    bool Finish();

private:
    // A run of message bytes: in the staging area (from `offset`) or, with
    // `lasting`, in the caller's memory.
    struct Piece {
        const uint8_t* lasting;
        size_t offset;
        size_t size;
    };

    void Add(const Piece& piece);
    // Moves `size` pending bytes into a PDU of the batch.
    void Emit(size_t size, bool last);
    void SendBatch();

    CDicomBuffer* m_connection = nullptr;
    uint8_t m_contextId = 0;
    uint8_t m_command = 0;
    size_t m_fragment = 0;  // data bytes per PDU
    bool m_failed = false;
    std::vector<uint8_t> m_staging;
    std::vector<Piece> m_pending;  // message bytes not yet in a PDU, from m_pendingHead on
    size_t m_pendingHead = 0;
    size_t m_pendingBytes = 0;
    std::vector<Piece> m_batch;  // PDUs ready to go
    size_t m_batchBytes = 0;
    std::vector<iovec> m_gather;
};
