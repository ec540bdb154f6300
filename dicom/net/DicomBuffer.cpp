/*
 * Queues bytes in blocks between typed reads and writes and a transport reached through ReadBinary
 * and SendBinary. Read pulls in more input through Refill until a request can be met in full,
 * while Write only collects, and Flush or FlushAll hands the blocks on. The typed calls go through
 * Read and Write and follow one byte order per direction. CPdvBuffer sets a second queue on top of
 * a parent buffer; CDicomMemoryBuffer serves one block of memory with no transport behind it.
 */
#include "net/DicomBuffer.h"

#include <algorithm>
#include <cstring>

CDicomBlock CDicomBlock::Make(uint32_t capacity) {
    CDicomBlock block;
    block.capacity = capacity;
    block.owned.reset(new uint8_t[capacity == 0 ? 1 : capacity]);
    block.data = block.owned.get();
    return block;
}

// Queues one transport read as a block of exactly the size received, so the capacity of such a
// block is its count of valid bytes. A 0 from ReadBinary is tried again; only a negative result
// gives false.
bool CDicomBuffer::Refill() {
    uint32_t request = std::min(m_blockSize, kMaxTransportRead);
    uint8_t scratch[kMaxTransportRead];
    int got;
    while ((got = ReadBinary(scratch, request)) == 0) {
    }
    if (got < 0) return false;
    CDicomBlock block = CDicomBlock::Make(uint32_t(got));
    std::memcpy(block.data, scratch, size_t(got));
    m_received.push_back(std::move(block));
    m_availableInput += uint32_t(got);
    return true;
}

void CDicomBuffer::AppendBorrowedInput(uint8_t* data, uint32_t size) {
    CDicomBlock block;
    block.capacity = size;
    block.borrowed = true;
    block.data = data;
    m_received.push_back(std::move(block));
    m_availableInput += size;
}

// All or nothing: no byte is taken until n are queued, and after a failure those that did arrive
// stay queued. With 200 bytes queued and n = 1500, two full reads of 1024 bring 2248; the copy
// takes 200, 1024 and 276, and 748 remain.
int CDicomBuffer::Read(void* destination, uint32_t n) {
    if (n == 0) return 0;
    while (m_availableInput < n) {
        if (!Refill()) return 0;
    }
    auto* out = static_cast<uint8_t*>(destination);
    uint32_t remaining = n;
    while (remaining > 0) {
        CDicomBlock& front = m_received.front();
        uint32_t take = std::min(remaining, front.capacity - front.used);
        std::memcpy(out, front.data + front.used, take);
        out += take;
        front.used += take;
        remaining -= take;
        if (front.used == front.capacity) m_received.pop_front();
    }
    m_availableInput -= n;
    return 1;
}

int CDicomBuffer::Write(const void* source, uint32_t n) {
    const auto* in = static_cast<const uint8_t*>(source);
    if (m_outgoing.empty()) m_outgoing.push_back(CDicomBlock::Make(m_blockSize));
    while (n > 0) {
        CDicomBlock* last = &m_outgoing.back();
        // A block made while the block size is 0 is full from the start. Taking the default size
        // here keeps the loop from adding empty blocks for ever.
        if (last->used == last->capacity) {
            m_outgoing.push_back(CDicomBlock::Make(kDefaultBlockSize));
            continue;
        }
        uint32_t space = last->capacity - last->used;
        if (space > n) {
            std::memcpy(last->data + last->used, in, n);
            last->used += n;
            m_pendingOutput += n;
            break;
        }
        std::memcpy(last->data + last->used, in, space);
        last->used += space;
        m_pendingOutput += space;
        in += space;
        n -= space;
        // Also runs when the data ended exactly at the block's end, so the last outgoing block can
        // be empty; both flushes allow for that.
        m_outgoing.push_back(CDicomBlock::Make(m_blockSize));
    }
    return 1;
}

int CDicomBuffer::SendGather(const iovec* pieces, int count) {
    for (int i = 0; i < count; ++i) {
        if (pieces[i].iov_len > 0 && !SendBinary(static_cast<const uint8_t*>(pieces[i].iov_base), uint32_t(pieces[i].iov_len)))
            return 0;
    }
    return 1;
}

int CDicomBuffer::Skip(uint32_t n) {
    uint8_t scratch[1024];
    while (n > 0) {
        uint32_t part = std::min<uint32_t>(n, sizeof scratch);
        if (!Read(scratch, part)) return 0;
        n -= part;
    }
    return 1;
}

int CDicomBuffer::Prefetch(uint32_t n) {
    // The n bytes come on top of what is already queued. Refill asks for no more than the block
    // size, so setting it to the shortfall stops at the target: a CPdvBuffer gets 1500 bytes as
    // 1024 and 476. Reading further would swallow the parent's next PDV header.
    uint64_t target = uint64_t(m_availableInput) + n;
    int result = 1;
    while (m_availableInput < target) {
        m_blockSize = uint32_t(target - m_availableInput);
        if (!Refill()) {
            result = 0;
            break;
        }
    }
    m_blockSize = kDefaultBlockSize;
    return result;
}

int CDicomBuffer::Flush(uint32_t n) {
    if (n > m_pendingOutput) return FlushAll();
    m_pendingOutput -= n;
    while (n > 0 && !m_outgoing.empty()) {
        CDicomBlock& front = m_outgoing.front();
        if (front.used == 0) {
            m_outgoing.pop_front();
            continue;
        }
        if (n < front.used) {
            SendBinary(front.data, n);
            std::memmove(front.data, front.data + n, front.used - n);
            front.used -= n;
            break;
        }
        SendBinary(front.data, front.used);
        n -= front.used;
        m_outgoing.pop_front();
    }
    return 1;
}

int CDicomBuffer::FlushAll() {
    for (const CDicomBlock& block : m_outgoing) {
        if (block.used > 0) SendBinary(block.data, block.used);
    }
    m_outgoing.clear();
    m_pendingOutput = 0;
    return 1;
}

// Unsent output is dropped, not flushed, and both byte orders fall back to little endian, so a
// big-endian user must set them again.
void CDicomBuffer::Reset() {
    m_received.clear();
    m_outgoing.clear();
    m_blockSize = kDefaultBlockSize;
    m_inputOrder = m_outputOrder = kDicomLittleEndian;
    m_availableInput = m_pendingOutput = 0;
}

int CDicomBuffer::ReadU8(uint8_t& value) { return Read(&value, 1); }

int CDicomBuffer::ReadU16(uint16_t& value) {
    uint8_t b[2];
    if (!Read(b, 2)) return 0;
    value = m_inputOrder == kDicomBigEndian ? uint16_t(b[0] << 8 | b[1]) : uint16_t(b[1] << 8 | b[0]);
    return 1;
}

// The halves follow the byte order just as the bytes in ReadU16 do: 00 00 40 00 in big endian
// gives 0 and 0x4000, so 16384. If the second half fails, the first is already consumed.
int CDicomBuffer::ReadU32(uint32_t& value) {
    uint16_t first = 0, second = 0;
    if (!ReadU16(first) || !ReadU16(second)) return 0;
    value = m_inputOrder == kDicomBigEndian ? (uint32_t(first) << 16 | second) : (uint32_t(second) << 16 | first);
    return 1;
}

int CDicomBuffer::ReadU64(uint64_t& value) {
    uint32_t first = 0, second = 0;
    if (!ReadU32(first) || !ReadU32(second)) return 0;
    value = m_inputOrder == kDicomBigEndian ? (uint64_t(first) << 32 | second) : (uint64_t(second) << 32 | first);
    return 1;
}

int CDicomBuffer::WriteU8(uint8_t value) { return Write(&value, 1); }

int CDicomBuffer::WriteU16(uint16_t value) {
    uint8_t b[2];
    if (m_outputOrder == kDicomBigEndian) {
        b[0] = uint8_t(value >> 8);
        b[1] = uint8_t(value);
    } else {
        b[0] = uint8_t(value);
        b[1] = uint8_t(value >> 8);
    }
    return Write(b, 2);
}

int CDicomBuffer::WriteU32(uint32_t value) {
    bool big = m_outputOrder == kDicomBigEndian;
    WriteU16(uint16_t(big ? value >> 16 : value));
    return WriteU16(uint16_t(big ? value : value >> 16));
}

int CDicomBuffer::WriteU64(uint64_t value) {
    bool big = m_outputOrder == kDicomBigEndian;
    WriteU32(uint32_t(big ? value >> 32 : value));
    return WriteU32(uint32_t(big ? value : value >> 32));
}

int CPdvBuffer::ReadBinary(uint8_t* destination, uint32_t n) {
    // Read reports failure as 0, which Refill would take for "nothing yet" and repeat without end,
    // hence the -1.
    if (!m_parent || !m_parent->Read(destination, n)) return -1;
    return int(n);
}

int CPdvBuffer::SendBinary(const uint8_t* source, uint32_t n) {
    if (!m_parent) return 0;
    m_parent->Write(source, n);
    m_parent->FlushAll();
    return 1;
}

CDicomMemoryBuffer::CDicomMemoryBuffer(uint8_t* memory, uint32_t size, bool owned, DicomByteOrder inputOrder)
    : m_memory(memory), m_size(size), m_owned(owned) {
    SetInputOrder(inputOrder);
    if (size > 0) AppendBorrowedInput(memory, size);
}

CDicomMemoryBuffer::~CDicomMemoryBuffer() {
    if (m_owned) delete[] m_memory;
}

// The constructor queued all there is, so a read past the end must fail at once instead of
// waiting.
int CDicomMemoryBuffer::ReadBinary(uint8_t*, uint32_t) { return -1; }

int CDicomMemoryBuffer::SendBinary(const uint8_t*, uint32_t) { return 0; }
