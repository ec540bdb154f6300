// The registry stand-in over "registry.ini" as the kernel stand-in reads
// and rewrites it: keys by their paths, values of every type with their
// escapes and hexadecimal forms, sizes asked for and short buffers.
#include <windows.h>

#include "fuzz_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace registry_fuzz {

constexpr const char* kFile = "registry.ini";
// Each call reads the file afresh: a few names of each list will do.
constexpr size_t kMostNames = 6;

// The root key of a section name and the path below it.
HKEY rootOf(const std::string& section, std::string& subKey) {
    const size_t slash = section.find('\\');
    const std::string root = section.substr(0, slash);
    subKey = slash == std::string::npos ? std::string() : section.substr(slash + 1);
    if (root == "HKEY_CLASSES_ROOT") return HKEY_CLASSES_ROOT;
    if (root == "HKEY_LOCAL_MACHINE") return HKEY_LOCAL_MACHINE;
    return HKEY_CURRENT_USER;
}

void queryValue(HKEY key, const std::string& name) {
    DWORD type = 0, size = 0;
    RegQueryValueEx(key, name.c_str(), nullptr, &type, nullptr, &size);
    std::vector<BYTE> data(size > 4096 ? 4096 : size);
    size = DWORD(data.size());
    RegQueryValueEx(key, name.c_str(), nullptr, &type, data.data(), &size);
    BYTE one[1];
    size = sizeof one;
    RegQueryValueEx(key, name.c_str(), nullptr, &type, one, &size);
}

void visitKey(const std::string& section) {
    std::string subKey;
    HKEY root = rootOf(section, subKey);
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    std::vector<char> list(4096);
    DWORD length = GetPrivateProfileString(section.c_str(), nullptr, "", list.data(), DWORD(list.size()), kFile);
    for (const std::string& line : orvfuzz::namesOfList(list.data(), length, kMostNames)) {
        const size_t colon = line.find(':');
        queryValue(key, colon == std::string::npos ? line : line.substr(colon + 1));
    }
    RegCloseKey(key);
}

}  // namespace registry_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace registry_fuzz;
    orvfuzz::writeScratchFile("home/" + std::string(kFile), data, size);
    std::vector<char> list(4096);
    const DWORD length = GetPrivateProfileSectionNames(list.data(), DWORD(list.size()), kFile);
    const std::vector<std::string> sections = orvfuzz::namesOfList(list.data(), length, kMostNames);
    for (const std::string& section : sections) visitKey(section);

    HKEY key = nullptr;
    const std::string first = sections.empty() ? "HKEY_CURRENT_USER\\Fuzz" : sections.front();
    std::string subKey;
    if (RegCreateKeyEx(rootOf(first, subKey), (subKey + "\\New").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                       &key, nullptr) == ERROR_SUCCESS) {
        const BYTE text[] = "a = \"b\" ; [c]";
        const DWORD number = 0x12345678;
        RegSetValueEx(key, "Text", 0, REG_SZ, text, sizeof text);
        RegSetValueEx(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
        RegSetValueEx(key, "Text", 0, REG_BINARY, text, 5);
        queryValue(key, "Text");
        RegCloseKey(key);
    }
    return 0;
}
