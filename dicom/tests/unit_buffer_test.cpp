// The byte queue: byte orders, blocks, flushes, refills and prefetch.
#include "net/DicomBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A transport that delivers prepared bytes (then fails) and records sends.
class FakeTransport : public CDicomBuffer {
public:
    // Hands out at most what is left, so a read can come back short, and returns -1 once nothing
    // remains. The requested sizes are recorded because the prefetch test checks them.
    int ReadBinary(uint8_t* destination, uint32_t n) override {
        reads.push_back(n);
        if (incoming.empty()) return -1;
        uint32_t take = std::min<uint32_t>(n, uint32_t(incoming.size()));
        std::copy(incoming.begin(), incoming.begin() + take, destination);
        incoming.erase(incoming.begin(), incoming.begin() + take);
        return int(take);
    }
    int SendBinary(const uint8_t* source, uint32_t n) override {
        sends.emplace_back(source, source + n);
        return 1;
    }
    std::vector<uint8_t> incoming;
    std::vector<uint32_t> reads;
    std::vector<std::vector<uint8_t>> sends;
};

}  // namespace

TEST(DicomBuffer, ByteOrders) {
    FakeTransport big;
    big.SetInputOrder(kDicomBigEndian);
    // Read as big-endian this is 0x4000, or 16,384; the wrong order would give 4,194,304. The
    // second transport sets no order and so shows that input is little-endian by default.
    big.incoming = {0x00, 0x00, 0x40, 0x00};
    uint32_t v32 = 0;
    ASSERT_TRUE(big.ReadU32(v32));
    EXPECT_EQ(v32, 16384u);
    FakeTransport little;
    little.incoming = {0x01, 0x00};
    uint16_t v16 = 0;
    ASSERT_TRUE(little.ReadU16(v16));
    EXPECT_EQ(v16, 1);
    big.SetOutputOrder(kDicomBigEndian);
    big.WriteU16(1);
    big.FlushAll();
    ASSERT_EQ(big.sends.size(), 1u);
    EXPECT_EQ(big.sends[0], (std::vector<uint8_t>{0x00, 0x01}));
}

TEST(DicomBuffer, WritesFillBlocks) {
    FakeTransport buffer;
    // 70,000 bytes fill two blocks of 32,600 and leave 4,800, and each block goes out as one send.
    std::vector<uint8_t> data(70000, 7);
    buffer.Write(data.data(), uint32_t(data.size()));
    EXPECT_EQ(buffer.PendingOutput(), 70000u);
    buffer.FlushAll();
    ASSERT_EQ(buffer.sends.size(), 3u);
    EXPECT_EQ(buffer.sends[0].size(), 32600u);
    EXPECT_EQ(buffer.sends[1].size(), 32600u);
    EXPECT_EQ(buffer.sends[2].size(), 4800u);
    EXPECT_EQ(buffer.PendingOutput(), 0u);

    // A write that ends exactly on a block boundary must not be followed by an empty send.
    FakeTransport exact;
    std::vector<uint8_t> block(32600, 1);
    exact.Write(block.data(), uint32_t(block.size()));
    exact.FlushAll();
    EXPECT_EQ(exact.sends.size(), 1u);
}

TEST(DicomBuffer, PartialFlushKeepsTheRest) {
    FakeTransport buffer;
    std::vector<uint8_t> data(4000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i);
    buffer.Write(data.data(), 4000);
    // A flush may stop inside a block. The next one has to resume at byte 100, which the value of
    // its first byte proves.
    buffer.Flush(100);
    ASSERT_EQ(buffer.sends.size(), 1u);
    EXPECT_EQ(buffer.sends[0].size(), 100u);
    EXPECT_EQ(buffer.PendingOutput(), 3900u);
    buffer.FlushAll();
    ASSERT_EQ(buffer.sends.size(), 2u);
    EXPECT_EQ(buffer.sends[1].size(), 3900u);
    EXPECT_EQ(buffer.sends[1][0], uint8_t(100));
}

TEST(DicomBuffer, FailedReadKeepsWhatArrived) {
    FakeTransport buffer;
    // The transport gives 6 of the 10 bytes and then fails. Read returns 0, but the 6 stay queued
    // for a later call.
    buffer.incoming = {1, 2, 3, 4, 5, 6};
    uint8_t out[10];
    EXPECT_EQ(buffer.Read(out, 10), 0);
    EXPECT_EQ(buffer.AvailableInput(), 6u);
    EXPECT_EQ(buffer.Read(out, 0), 0);
}

TEST(DicomBuffer, PrefetchTakesExactly) {
    FakeTransport buffer;
    buffer.incoming.assign(5000, 9);
    EXPECT_EQ(buffer.Prefetch(0), 1);
    EXPECT_TRUE(buffer.reads.empty());
    EXPECT_EQ(buffer.Prefetch(3000), 1);
    // The last request is cut to 952 (3000 - 2 * 1024), so no byte beyond the wanted amount leaves
    // the transport; 2000 remain there.
    EXPECT_EQ(buffer.reads, (std::vector<uint32_t>{1024, 1024, 952}));
    EXPECT_EQ(buffer.AvailableInput(), 3000u);
    EXPECT_EQ(buffer.incoming.size(), 2000u);
}

TEST(DicomBuffer, MemoryBufferServesItsBlock) {
    // The test does not free this block itself. Two 16-bit reads use up its 4 bytes, and a third
    // must fail instead of reading past the end.
    auto* memory = new uint8_t[4]{1, 0, 2, 0};
    CDicomMemoryBuffer buffer(memory, 4, true, kDicomLittleEndian);
    uint16_t a = 0, b = 0, c = 0;
    EXPECT_TRUE(buffer.ReadU16(a));
    EXPECT_TRUE(buffer.ReadU16(b));
    EXPECT_FALSE(buffer.ReadU16(c));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}
