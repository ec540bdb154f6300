// The host's printer selection (words 1 to 3): one printer that writes PDF.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "printer.h"

namespace {

using namespace host;

// The offset is a pointer to member, so one function reads the device or the driver name. Offsets
// count from the start of the block, and the text is copied before the unlock.
std::string field(HGLOBAL block, WORD DEVNAMES::*offset) {
    auto* bytes = static_cast<const char*>(GlobalLock(block));
    std::string text = bytes + reinterpret_cast<const DEVNAMES*>(bytes)->*offset;
    GlobalUnlock(block);
    return text;
}

// A DEVNAMES block naming `device`.
HGLOBAL devNamesFor(const std::string& device) {
    // The three extra bytes are the device name's terminator and two empty strings, driver and
    // output, which GHND has already zeroed. A five-letter device sits at 8, the driver at 14 and
    // the output at 15, in 16 bytes.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DEVNAMES) + device.size() + 3);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    auto* names = reinterpret_cast<DEVNAMES*>(bytes);
    names->wDriverOffset = sizeof(DEVNAMES) + WORD(device.size()) + 1;
    names->wDeviceOffset = sizeof(DEVNAMES);
    names->wOutputOffset = names->wDriverOffset + 1;
    std::memcpy(bytes + sizeof(DEVNAMES), device.c_str(), device.size() + 1);
    GlobalUnlock(block);
    return block;
}

class Printer : public ::testing::Test {
protected:
    // The selection is held outside the fixture, so it is dropped here to keep one test's printer
    // from reaching the next.
    void TearDown() override { releasePrinterSelection(); }
};

TEST_F(Printer, TheOnePrinterIsSelectedWhenAskedFor) {
    updatePrinterSelection(TRUE);  // no default wanted: nothing selected
    auto* selected = static_cast<HGLOBAL>(selectDevNames(1, nullptr));
    ASSERT_TRUE(selected);
    EXPECT_EQ(field(selected, &DEVNAMES::wDeviceOffset), ORV_PRINTER_NAME);
    EXPECT_EQ(field(selected, &DEVNAMES::wDriverOffset), "winspool");
    EXPECT_EQ(selectDevNames(1, nullptr), selected);  // the same block each time
    EXPECT_EQ(selectDevNames(2, nullptr), nullptr);   // another code
    EXPECT_EQ(printerQuery(1), DWORD(DMORIENT_PORTRAIT));
    EXPECT_EQ(printerQuery(2), DWORD(DMPAPER_A4));
    EXPECT_EQ(printerQuery(3), 0u);
    EXPECT_EQ(printerDescription(), std::string(ORV_PRINTER_NAME) + " (writes PDF files), A4, portrait");
}

TEST_F(Printer, DeviceNamesOfThePrinterAreTakenOthersNot) {
    HGLOBAL mine = devNamesFor(ORV_PRINTER_NAME);
    // The same handle comes back, so the block is kept as it is; the test must not free it, as
    // TearDown releases the selection.
    EXPECT_EQ(selectDevNames(1, mine), mine);  // the host owns it now
    HGLOBAL other = devNamesFor("Elsewhere Laser");
    EXPECT_EQ(selectDevNames(1, other), mine);  // not taken: still the caller's
    GlobalFree(other);
    // Four bytes are fewer than the DEVNAMES header itself, so there are no complete offsets to
    // read. The earlier selection stands and the caller frees the block.
    HGLOBAL damaged = GlobalAlloc(GHND, 4);
    EXPECT_EQ(selectDevNames(1, damaged), mine);
    GlobalFree(damaged);
}

}  // namespace
