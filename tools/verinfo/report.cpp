// The version report: fixed record, string values of the first translation
// and the list of all languages and code pages.
#include "verinfo.h"
#include "version_block.h"
#include "version_texts.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>

namespace {

// The smallest refused size; readBlock compares with >= before it allocates.
constexpr DWORD kTooBig = 0xF0000001;
// Counts UTF-8 characters, not bytes, see firstChars.
constexpr size_t kMaxValueChars = 198;
constexpr DWORD kTypeVirtualDevice = 5;

const char* const kStringNames[] = {"CompanyName", "FileDescription", "InternalName",
                                    "LegalCopyright", "ProductName"};
const char* const kVerboseStringNames[] = {"OriginalFilename", "FileVersion", "ProductVersion",
                                           "Comments", "LegalTrademarks", "PrivateBuild",
                                           "SpecialBuild"};

using Block = std::unique_ptr<unsigned char[]>;

enum class BlockStatus { Read, NoVersionInfo, TooBig, NoMemory };

// Sizes, allocates and reads a file's version block.
BlockStatus readBlock(const char* path, Block* block) {
    // The handle from the size query is passed on to the load, so the two calls belong together
    // and in this order.
    DWORD handle = 0;
    const DWORD size = VersionInfoSize(path, &handle);
    if (size == 0) return BlockStatus::NoVersionInfo;
    if (size >= kTooBig) return BlockStatus::TooBig;
    // The nothrow form yields null instead of an exception, which makes the NoMemory answer
    // possible.
    block->reset(new (std::nothrow) unsigned char[size]);
    if (!*block) return BlockStatus::NoMemory;
    // A block that has a size but cannot be loaded is reported just like a file without one.
    if (!LoadVersionInfo(path, handle, size, block->get())) return BlockStatus::NoVersionInfo;
    return BlockStatus::Read;
}

// The first `count` UTF-8 characters of text.
std::string firstChars(const char* text, size_t count) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        // Continuation bytes (10xxxxxx) are copied without being counted, so no character is
        // split. With count 2, "Müx" gives M (2 to 1), both bytes of ü (1 to 0), and stops at x.
        const bool startsChar = (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
        if (startsChar && count-- == 0) break;
        out.push_back(*p);
    }
    return out;
}

// Pads to 20 columns; a longer label is printed whole.
void printLabel(const char* label) { std::printf("%-20s", label); }

void printFixedInfo(const VS_FIXEDFILEINFO& info) {
    printLabel("Version Number: ");
    // Each DWORD holds two parts, the high word first: 0x00030001 and 0x00000074 print as
    // 3.1.0.116.
    std::printf("%u.%u.%u.%u\n", HIWORD(info.dwFileVersionMS), LOWORD(info.dwFileVersionMS),
                HIWORD(info.dwFileVersionLS), LOWORD(info.dwFileVersionLS));
    printLabel("File OS: ");
    std::printf("%s running under %s\n", FileOsLowText(LOWORD(info.dwFileOS)),
                FileOsHighText(HIWORD(info.dwFileOS)));
    printLabel("File type: ");
    std::printf("%s\n", FileTypeText(info.dwFileType));
    // A subtype without a text gets no line, except for virtual devices, where the number itself
    // is printed: 0x1234 appears as 4660.
    if (const char* subtype = FileSubtypeText(info.dwFileType, info.dwFileSubtype)) {
        printLabel("File subtype: ");
        std::printf("%s\n", subtype);
    } else if (info.dwFileType == kTypeVirtualDevice) {
        printLabel("File subtype: ");
        std::printf("%d\n", static_cast<int>(info.dwFileSubtype));
    }
}

void printLanguages(const TranslationTable& table) {
    std::printf("\n*** Supported languages and character sets: ***\n");
    for (UINT i = 0; i < table.count; ++i) {
        // The low word is the language and the high word the code page: 0x04E40409 is language
        // 0x0409 with code page 1252.
        const DWORD translation = table.entry(i);
        char name[256] = "";
        VerLanguageName(LOWORD(translation), name, sizeof name);
        std::printf("%u. %-17s", i + 1, "Language: ");
        std::printf("%-20s -- ", AnsiToOem850(name).c_str());
        std::printf("%s\n", CodePageText(HIWORD(translation)));
    }
}

}  // namespace

// Reads only the fixed record's file version. Either output pointer may be null. Outputs are
// zeroed first, so a caller that ignores the result, as PrintVersionReport does, works with 0
// after a failure.
BOOL GetOwnVersion(const char* path, DWORD* versionMS, DWORD* versionLS) {
    if (versionMS) *versionMS = 0;
    if (versionLS) *versionLS = 0;
    Block block;
    VS_FIXEDFILEINFO info;
    UINT length = 0;
    if (readBlock(path, &block) != BlockStatus::Read || !QueryFixedInfo(block.get(), &info, &length) || length == 0) return FALSE;
    if (versionMS) *versionMS = info.dwFileVersionMS;
    if (versionLS) *versionLS = info.dwFileVersionLS;
    return TRUE;
}

// Prints one labelled line whether or not the value exists, so the number of lines in a report
// does not depend on which strings a file has.
void PrintStringValue(const void* block, DWORD translation, const char* name) {
    printLabel((std::string(name) + ": ").c_str());
    char query[128];
    // String tables are keyed by language, then code page, in four hex digits each: 0x04E40409
    // asks for \StringFileInfo\040904e4\CompanyName.
    std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s", LOWORD(translation),
                  HIWORD(translation), name);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValue(block, query, &value, &length)) {
        std::printf("not contained in file\n");
        return;
    }
    // The cut comes before the conversion because firstChars recognizes UTF-8, while converted
    // characters are single code page 850 bytes.
    std::printf("%s\n", AnsiToOem850(firstChars(static_cast<const char*>(value), kMaxValueChars)).c_str());
}

BOOL PrintVersionReport(const std::string& ownPath, const std::string& fullPath,
                        const std::string& argument, bool verbose) {
    DWORD ownLS = 0;
    // The result is not needed: without own version data the heading shows B0.
    GetOwnVersion(ownPath.c_str(), nullptr, &ownLS);
    std::printf("\n%s (B%u)\n", std::string(60, '*').c_str(), ownLS);
    // Only this line switches to the full path in verbose mode; the messages below keep the
    // argument as typed.
    std::printf("Version information of file '%s':\n", (verbose ? fullPath : argument).c_str());

    const char* shown = argument.c_str();
    Block block;
    switch (readBlock(fullPath.c_str(), &block)) {
        case BlockStatus::Read: break;
        case BlockStatus::NoVersionInfo:
            std::printf("File '%s' does not contain version information.\n", shown);
            return FALSE;
        case BlockStatus::TooBig:
            std::printf("Version information block of file '%s' is too big to handle.\n", shown);
            return FALSE;
        case BlockStatus::NoMemory:
            std::printf("Not enough memory...\n");
            return FALSE;
    }

    // A block without a fixed record or translation table is reported as
    // lacking it and counts as a failure, whether the query failed or
    // answered with an empty value.
    VS_FIXEDFILEINFO info;
    UINT length = 0;
    if (!QueryFixedInfo(block.get(), &info, &length) || length == 0) {
        std::printf("File '%s' does not contain version data.\n", shown);
        return FALSE;
    }
    // Printed before the translations are queried, so a file that lacks them still shows its fixed
    // record ahead of the failure message.
    printFixedInfo(info);

    TranslationTable translations;
    if (!QueryTranslations(block.get(), &translations, &length) || translations.count == 0) {
        std::printf("File '%s' does not contain a variable information block.\n", shown);
        return FALSE;
    }
    // The count check above makes entry 0 valid. Strings are looked up for this translation alone;
    // the others appear only in the language list.
    const DWORD first = translations.entry(0);
    for (const char* name : kStringNames) PrintStringValue(block.get(), first, name);
    if (verbose)
        for (const char* name : kVerboseStringNames) PrintStringValue(block.get(), first, name);
    printLanguages(translations);
    return TRUE;
}
