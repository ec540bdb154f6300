// The version resource of virtual device drivers, read through the LE
// header, on the fixture driver and on crafted and truncated copies of it.
#include "verinfo.h"
#include "verinfo_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Layout of the fixture driver.vxd (see make_fixtures.py).
constexpr size_t kLeHeader = 0x80;
// 0x80 + 0xB8 = 0x138, the field that holds the resource header's file offset.
constexpr size_t kResourceOffsetField = kLeHeader + 0xB8;
constexpr size_t kResourceHeader = 0x144;
constexpr size_t kDataLengthField = kResourceHeader + 8;
// 0x144 + 12 = 0x150. The data runs from here to the end of the fixture, which is why the tests
// take bytes.size() - kData as its length.
constexpr size_t kData = kResourceHeader + 12;

std::string driverBytes() {
    return orvtest::readFile(orvtest::sourceDir() / "tools/verinfo/tests/data/driver.vxd");
}

// Overwrites `width` bytes at `offset`, lowest byte first: 0x0150 with width 2 is stored as 50 01.
// The range must lie inside `bytes`, as the index is not checked.
std::string withValue(std::string bytes, size_t offset, DWORD value, int width) {
    for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string withDword(const std::string& bytes, size_t offset, DWORD value) {
    return withValue(bytes, offset, value, 4);
}

// Calls that keep the default name replace the previous file, so a returned path is good only
// until the next such call.
std::string writeDriver(const std::string& bytes, const std::string& name = "crafted.vxd") {
    const auto path = orvtest::tempDir() / name;
    orvtest::writeFile(path, bytes);
    return path.string();
}

// Outcome of one call: `size` is the value the call left behind, `error` the last error right
// after it.
struct Read {
    BOOL result;
    DWORD size;
    DWORD error;
};

// Sets a marker as the last error first, so a call that forgets to set its own shows up as 0xDEAD
// instead of passing on a leftover value. `size` goes in as the buffer's capacity.
Read readResource(const std::string& path, DWORD size, void* buffer) {
    SetLastError(0xDEAD);
    Read r{};
    r.size = size;
    r.result = ReadVxdVersionResource(path.c_str(), &r.size, buffer);
    r.error = GetLastError();
    return r;
}

TEST(VxdVersionResource, SizeQueryAnswersInsufficientBuffer) {
    const std::string bytes = driverBytes();
    const Read r = readResource(writeDriver(bytes), 0, nullptr);
    EXPECT_FALSE(r.result);
    EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(r.size, bytes.size() - kData);

    // The size function gets its answer through an insufficient-buffer error, so it must clear
    // that error on success; the marker proves that 0 was really set.
    SetLastError(0xDEAD);
    EXPECT_EQ(VxdVersionInfoSize(writeDriver(bytes).c_str()), bytes.size() - kData);
    EXPECT_EQ(GetLastError(), 0u);
}

TEST(VxdVersionResource, CopiesTheDataIntoABufferThatIsLargeEnough) {
    const std::string bytes = driverBytes();
    const std::string path = writeDriver(bytes);
    const DWORD length = static_cast<DWORD>(bytes.size() - kData);

    // The fill value 0xEE makes bytes that were never written visible.
    std::vector<unsigned char> exact(length, 0xEE);
    Read r = readResource(path, length, exact.data());
    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.error, 0u);
    EXPECT_EQ(r.size, length);
    EXPECT_EQ(std::string(exact.begin(), exact.end()), bytes.substr(kData));

    // The whole capacity is zeroed before the copy, so the 40 spare bytes must read 0, while the
    // reported size shrinks to the data's length.
    std::vector<unsigned char> larger(length + 40, 0xEE);
    r = readResource(path, length + 40, larger.data());
    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.size, length);
    EXPECT_EQ(std::string(larger.begin(), larger.begin() + length), bytes.substr(kData));
    EXPECT_EQ(std::vector<unsigned char>(larger.begin() + length, larger.end()),
              std::vector<unsigned char>(40, 0));

    // A short buffer is left untouched: no partial copy and no zeroing, only the needed length is
    // reported.
    std::vector<unsigned char> small(100, 0xEE);
    r = readResource(path, 100, small.data());
    EXPECT_FALSE(r.result);
    EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(r.size, length);
    EXPECT_EQ(small, std::vector<unsigned char>(100, 0xEE));

    EXPECT_TRUE(LoadVxdVersionInfo(path.c_str(), length, exact.data()));
}

TEST(VxdVersionResource, DriverWithoutVersionResource) {
    const std::string path = (orvtest::sourceDir() / "tools/verinfo/tests/data/NOVERSION.VXD").string();
    // Starting from 77 proves that the size is overwritten with 0 and not merely left alone.
    const Read r = readResource(path, 77, nullptr);
    EXPECT_FALSE(r.result);
    EXPECT_EQ(r.size, 0u);
    EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    EXPECT_EQ(VxdVersionInfoSize(path.c_str()), 0u);
}

TEST(VxdVersionResource, MissingFileKeepsTheSystemError) {
    const Read r = readResource((orvtest::tempDir() / "absent.vxd").string(), 0, nullptr);
    EXPECT_FALSE(r.result);
    EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Each case breaks one field of a good driver and must end in error 11, both for a size query and
// for a load.
TEST(VxdVersionResource, CraftedHeadersAreBadFormat) {
    const std::string good = driverBytes();
    std::string notMz = good;
    notMz[0] = 'X';
    std::string notLe = good;
    notLe[kLeHeader + 1] = 'X';
    std::string leWithoutZeros = good;
    leWithoutZeros[kLeHeader + 2] = 1;
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The offsets near 0xFFFFFFFF would wrap if the end were computed in 32 bits: 0xFFFFFFF8 + 12
    // gives 4, which looks like a position inside the file. The "cut" cases start inside the file
    // but leave too few bytes: 32 for the LE header, 6 of the 12 for the resource header. One byte
    // of data cannot hold the block's leading length word, and the last crafted driver makes that
    // word one larger than the data.
    const Case cases[] = {
        {"no MZ", notMz},
        {"no LE", notLe},
        {"LE not followed by zeros", leWithoutZeros},
        {"LE header past the end", withDword(good, 0x3C, 0xFFFFFFFC)},
        {"LE header cut by the end", withDword(good, 0x3C, static_cast<DWORD>(good.size() - 0x20))},
        {"resource header past the end", withDword(good, kResourceOffsetField, 0xFFFFFFF8)},
        {"resource header cut by the end", withDword(good, kResourceOffsetField, static_cast<DWORD>(good.size() - 6))},
        {"data one byte longer than the file", withDword(good, kDataLengthField, static_cast<DWORD>(good.size() - kData + 1))},
        {"data length at its maximum", withDword(good, kDataLengthField, 0xFFFFFFFF)},
        {"one byte of data", withDword(good, kDataLengthField, 1)},
        {"version block longer than the data", withValue(good, kData, static_cast<DWORD>(good.size() - kData + 1), 2)},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        // As large as the whole good file, so a load that fails cannot be blamed on the buffer.
        std::vector<unsigned char> buffer(good.size());
        const Read sized = readResource(writeDriver(c.bytes), 0, nullptr);
        EXPECT_FALSE(sized.result) << c.name;
        EXPECT_EQ(sized.error, 11u) << c.name;
        const Read loaded = readResource(writeDriver(c.bytes), static_cast<DWORD>(buffer.size()), buffer.data());
        EXPECT_FALSE(loaded.result) << c.name;
        EXPECT_EQ(loaded.error, 11u) << c.name;
        EXPECT_EQ(VxdVersionInfoSize(writeDriver(c.bytes).c_str()), 0u) << c.name;
    }
}

// The data ends exactly at the end of the file, so even the loss of one byte puts it out of range.
// Shorter cuts fail earlier, at the resource header, the LE header or the MZ header; length 0
// fails because an empty file cannot be mapped.
TEST(VxdVersionResource, EveryTruncationIsBadFormat) {
    const std::string good = driverBytes();
    for (size_t length = 0; length < good.size(); ++length) {
        const Read r = readResource(writeDriver(good.substr(0, length)), 0, nullptr);
        ASSERT_FALSE(r.result) << length;
        ASSERT_EQ(r.error, 11u) << length;
    }
}

// A data length of 0 passes the format checks, unlike 1. The query then reports a needed size of
// 0, which callers of the size function cannot tell from a failure by its result alone.
TEST(VxdVersionResource, EmptyDataCountsAsNoVersionInformation) {
    const std::string path = writeDriver(withDword(driverBytes(), kDataLengthField, 0));
    const Read r = readResource(path, 0, nullptr);
    EXPECT_FALSE(r.result);
    EXPECT_EQ(r.size, 0u);
    EXPECT_EQ(VxdVersionInfoSize(path.c_str()), 0u);
}

}  // namespace
