#pragma once
// A message buffer whose transport is a byte vector: what is sent is kept
// in `sent`, and bytes handed to Receive are read as if they had arrived.
#include "net/DicomBuffer.h"

#include <cstdint>
#include <vector>

namespace dicomtest {

class VectorBuffer : public CDicomBuffer {
public:
    explicit VectorBuffer(DicomByteOrder order = kDicomLittleEndian) {
        SetInputOrder(order);
        SetOutputOrder(order);
    }
    int ReadBinary(uint8_t*, uint32_t) override { return -1; }
    int SendBinary(const uint8_t* source, uint32_t n) override {
        sent.insert(sent.end(), source, source + n);
        return 1;
    }
    // Queues bytes as if they had been received.
    void Receive(std::vector<uint8_t> bytes) {
        held.push_back(std::move(bytes));
        AppendBorrowedInput(held.back().data(), uint32_t(held.back().size()));
    }
    std::vector<uint8_t> sent;
    std::vector<std::vector<uint8_t>> held;
};

}  // namespace dicomtest
