#pragma once
// The byte queue between the protocol code and a transport: outgoing data is
// collected in blocks and handed over by a flush, incoming data is refilled
// from the transport in reads of at most 1024 bytes.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <sys/uio.h>

enum DicomByteOrder : uint32_t { kDicomLittleEndian = 1, kDicomBigEndian = 2 };

struct CDicomBlock {
    uint32_t capacity = 0;
    uint32_t used = 0;  // bytes written (outgoing) or already read (received)
    bool borrowed = false;
    uint8_t* data = nullptr;
    std::unique_ptr<uint8_t[]> owned;

    static CDicomBlock Make(uint32_t capacity);
};

class CDicomBuffer {
public:
    static constexpr uint32_t kDefaultBlockSize = 32600;
    static constexpr uint32_t kMaxTransportRead = 1024;

    CDicomBuffer() = default;
    CDicomBuffer(const CDicomBuffer&) = delete;
    CDicomBuffer& operator=(const CDicomBuffer&) = delete;
    virtual ~CDicomBuffer() = default;

    // Transport hooks: bytes delivered (above 0), 0 when nothing arrived yet,
    // -1 on failure; and the send of n bytes.
    virtual int ReadBinary(uint8_t* destination, uint32_t n) = 0;
    virtual int SendBinary(const uint8_t* source, uint32_t n) = 0;
    // The send of several pieces in their order, past the outgoing blocks
    // (flush those first); 1 when all went, 0 when a send failed. A
    // transport that can gather them into one write does.
    virtual int SendGather(const iovec* pieces, int count);

    int Read(void* destination, uint32_t n);
    int Write(const void* source, uint32_t n);
    int Skip(uint32_t n);
    int Prefetch(uint32_t n);
    int Flush(uint32_t n);
    int FlushAll();
    void Reset();

    int SetInputOrder(DicomByteOrder order) { m_inputOrder = order; return 1; }
    int SetOutputOrder(DicomByteOrder order) { m_outputOrder = order; return 1; }
    int SetBlockSize(uint32_t size) { m_blockSize = size; return 1; }
    DicomByteOrder InputOrder() const { return m_inputOrder; }
    DicomByteOrder OutputOrder() const { return m_outputOrder; }
    uint32_t AvailableInput() const { return m_availableInput; }
    uint32_t PendingOutput() const { return m_pendingOutput; }

    // Typed values in the input order (reads) or output order (writes).
    // A failed read leaves the value unchanged and returns 0.
    int ReadU8(uint8_t& value);
    int ReadU16(uint16_t& value);
    int ReadU32(uint32_t& value);
    int ReadU64(uint64_t& value);
    int WriteU8(uint8_t value);
    int WriteU16(uint16_t value);
    int WriteU32(uint32_t value);
    int WriteU64(uint64_t value);

protected:
    // Makes the memory one borrowed received block.
    void AppendBorrowedInput(uint8_t* data, uint32_t size);

private:
    bool Refill();

    uint32_t m_blockSize = kDefaultBlockSize;
    DicomByteOrder m_inputOrder = kDicomLittleEndian;
    DicomByteOrder m_outputOrder = kDicomLittleEndian;
    uint32_t m_availableInput = 0;
    uint32_t m_pendingOutput = 0;
    std::deque<CDicomBlock> m_received;
    std::deque<CDicomBlock> m_outgoing;
};

// Gathers the data of one message; its transport is a parent buffer.
class CPdvBuffer : public CDicomBuffer {
public:
    void SetParent(CDicomBuffer* parent) { m_parent = parent; }
    CDicomBuffer* Parent() const { return m_parent; }
    int ReadBinary(uint8_t* destination, uint32_t n) override;
    int SendBinary(const uint8_t* source, uint32_t n) override;

private:
    CDicomBuffer* m_parent = nullptr;
};

// Reads from a block of memory.
class CDicomMemoryBuffer : public CDicomBuffer {
public:
    CDicomMemoryBuffer(uint8_t* memory, uint32_t size, bool owned, DicomByteOrder inputOrder);
    ~CDicomMemoryBuffer() override;
    int ReadBinary(uint8_t* destination, uint32_t n) override;
    int SendBinary(const uint8_t* source, uint32_t n) override;

private:
    uint8_t* m_memory;
    uint32_t m_size;
    bool m_owned;
};
