// Profile (ini) files as the kernel stand-in reads and rewrites them: the
// section and key lists, every value as text and as a number, whole
// sections, and the rewrites that keep every other line as it stands.
#include <windows.h>

#include "fuzz_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace profile_fuzz {

constexpr const char* kFile = "fuzz.ini";
// Each call reads the file afresh: a few names of each list will do.
constexpr size_t kMostNames = 6;

std::vector<std::string> sectionNames() {
    std::vector<char> list(4096);
    const DWORD length = GetPrivateProfileSectionNames(list.data(), DWORD(list.size()), kFile);
    return orvfuzz::namesOfList(list.data(), length, kMostNames);
}

void readSection(const std::string& section) {
    std::vector<char> list(4096);
    char tiny[3];
    GetPrivateProfileSection(section.c_str(), list.data(), DWORD(list.size()), kFile);
    GetPrivateProfileSection(section.c_str(), tiny, sizeof tiny, kFile);
    DWORD length = GetPrivateProfileString(section.c_str(), nullptr, "", list.data(), DWORD(list.size()), kFile);
    bool first = true;
    for (const std::string& key : orvfuzz::namesOfList(list.data(), length, kMostNames)) {
        char value[256];
        GetPrivateProfileString(section.c_str(), key.c_str(), "default ", value, sizeof value, kFile);
        if (first) {
            GetPrivateProfileString(section.c_str(), key.c_str(), "", tiny, sizeof tiny, kFile);
            GetPrivateProfileInt(section.c_str(), key.c_str(), -1, kFile);
            first = false;
        }
    }
}

}  // namespace profile_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace profile_fuzz;
    orvfuzz::writeScratchFile("home/" + std::string(kFile), data, size);
    std::vector<std::string> sections = sectionNames();
    for (const std::string& section : sections) readSection(section);

    const std::string first = sections.empty() ? "Fuzz" : sections.front();
    WritePrivateProfileString(first.c_str(), "Added", "value", kFile);
    WritePrivateProfileString(first.c_str(), "Added", nullptr, kFile);
    WritePrivateProfileSection("Replaced", "a=1\0b = 2\0\0", kFile);
    if (sections.size() > 1) WritePrivateProfileString(sections.back().c_str(), nullptr, nullptr, kFile);
    for (const std::string& section : sectionNames()) readSection(section);
    return 0;
}
