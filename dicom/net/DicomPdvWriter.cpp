/*
 * Splits one outgoing message into P-DATA-TF PDUs while it is still being written. Both write
 * calls queue pieces through Add, which has Emit cut a full PDU whenever more than one fragment is
 * waiting; Emit moves pieces from the pending queue to a batch, and SendBatch hands the batch to
 * the connection in one gathering call. Begin must come first since it sets the connection and
 * fragment size, and Finish must come last since it alone sets the last-fragment bit. Headers and
 * short values share one staging area, addressed by offset because the vector may move as it
 * grows.
 */
#include "net/DicomPdvWriter.h"

#include "net/DicomBuffer.h"

#include <algorithm>

namespace {

constexpr size_t kPduHeaderSize = 6;   // type, reserved, PDU length
constexpr size_t kPdvHeaderSize = 6;   // PDV length, context, control header
// Values shorter than this are copied: a gathered piece costs more.
constexpr size_t kShortestSentInPlace = 2048;
// A batch goes out when it holds this many bytes or pieces.
constexpr size_t kBatchBytes = 256 * 1024;
constexpr size_t kBatchPieces = 512;

void PutU32BigEndian(uint8_t* at, uint32_t value) {
    at[0] = uint8_t(value >> 24);
    at[1] = uint8_t(value >> 16);
    at[2] = uint8_t(value >> 8);
    at[3] = uint8_t(value);
}

}  // namespace

void CDicomPdvWriter::Begin(CDicomBuffer& connection, uint8_t contextId, uint8_t controlFlags, uint32_t maxPduLength,
                            bool bigEndian) {
    m_connection = &connection;
    m_contextId = contextId;
    // Keeps just the command bit; the last-fragment bit is Emit's to set.
    m_command = controlFlags & 0x01;
    const size_t pdu = maxPduLength == 0 ? kUnlimitedPduLength : std::min(maxPduLength, kUnlimitedPduLength);
    // A peer that takes less than one data byte per PDU still gets one.
    m_fragment = pdu > kPdvHeaderSize ? pdu - kPdvHeaderSize : 1;
    m_big = bigEndian;
    m_failed = false;
    m_staging.clear();
    m_pending.clear();
    m_pendingHead = m_pendingBytes = 0;
    m_batch.clear();
    m_batchBytes = 0;
    connection.FlushAll();
}

void CDicomPdvWriter::WriteBytes(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const size_t offset = m_staging.size();
    m_staging.insert(m_staging.end(), data, data + size);
    Add({nullptr, offset, size});
}

// The pointer is kept, not the bytes, so the caller's memory must stay unchanged until the batch
// holding it has gone out, which may be as late as Finish.
void CDicomPdvWriter::WriteLasting(const uint8_t* data, size_t size) {
    if (size < kShortestSentInPlace) return WriteBytes(data, size);
    Add({data, 0, size});
}

void CDicomPdvWriter::Add(const Piece& piece) {
    Piece* last = m_pending.size() > m_pendingHead ? &m_pending.back() : nullptr;
    if (last && !last->lasting && !piece.lasting && last->offset + last->size == piece.offset) {
        last->size += piece.size;  // staged bytes that follow each other
    } else {
        m_pending.push_back(piece);
    }
    m_pendingBytes += piece.size;
    // Only a PDU that is not the message's last can leave before the end.
    while (m_pendingBytes > m_fragment) Emit(m_fragment, false);
}

void CDicomPdvWriter::Emit(size_t size, bool last) {
    uint8_t header[kPduHeaderSize + kPdvHeaderSize] = {0x04, 0x00};
    PutU32BigEndian(header + 2, uint32_t(size + kPdvHeaderSize));
    // The PDV length counts the context id and control header but not itself: 16378 data bytes
    // give 16380 here and 16384 in the PDU length.
    PutU32BigEndian(header + 6, uint32_t(size + 2));
    header[10] = m_contextId;
    header[11] = uint8_t(m_command | (last ? 0x02 : 0x00));
    const size_t offset = m_staging.size();
    m_staging.insert(m_staging.end(), header, header + sizeof header);
    m_batch.push_back({nullptr, offset, sizeof header});
    m_batchBytes += sizeof header;
    size_t left = size;
    while (left > 0) {
        Piece& front = m_pending[m_pendingHead];
        const size_t take = std::min(left, front.size);
        m_batch.push_back({front.lasting, front.offset, take});
        if (take == front.size) {
            ++m_pendingHead;
        } else {
            // A piece larger than the PDU's remaining room stays at the head, advanced past the
            // part taken.
            if (front.lasting) front.lasting += take;
            else front.offset += take;
            front.size -= take;
        }
        left -= take;
    }
    m_pendingBytes -= size;
    m_batchBytes += size;
    if (m_batchBytes >= kBatchBytes || m_batch.size() >= kBatchPieces) SendBatch();
}

void CDicomPdvWriter::SendBatch() {
    if (m_batch.empty()) return;
    m_gather.clear();
    for (const Piece& p : m_batch) {
        // Offsets become pointers only now, when the staging area no longer grows before the send.
        const uint8_t* at = p.lasting ? p.lasting : m_staging.data() + p.offset;
        m_gather.push_back({const_cast<uint8_t*>(at), p.size});
    }
    // After one failed send later batches are dropped unsent, while the queues are still emptied
    // as usual.
    if (!m_failed && !m_connection->SendGather(m_gather.data(), int(m_gather.size()))) m_failed = true;
    m_batch.clear();
    m_batchBytes = 0;
    // Staged bytes no pending piece refers to any more make room.
    const bool stagedPending = std::any_of(m_pending.begin() + long(m_pendingHead), m_pending.end(),
                                           [](const Piece& p) { return !p.lasting; });
    if (!stagedPending) m_staging.clear();
    m_pending.erase(m_pending.begin(), m_pending.begin() + long(m_pendingHead));
    m_pendingHead = 0;
}

bool CDicomPdvWriter::Finish() {
    if (m_pendingBytes > 0) Emit(m_pendingBytes, true);
    SendBatch();
    return !m_failed;
}
