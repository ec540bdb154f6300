// The saved form of the initial rectangles: profile section "DefDocRects",
// one line per document type, "DocRect<n>=<type>,<left>,<top>,<right>,
// <bottom>,<client width>,<client height>".
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <zylutil/messages.h>
#include <zylutil/profile.h>

#include "core_internal.h"
#include "documents_internal.h"
#include "zylmain/documents.h"
#include "zylmain/zylmdi.h"

using namespace zylmain;

namespace {

constexpr const char* kSection = "DefDocRects";
// The section is read in one buffer of this size; a section that fills it
// (less the two terminators) may have been cut.
constexpr DWORD kReadBuffer = 32767;

const char* profileFile(const char* file) { return file ? file : appGetUserProfile(); }

BOOL CALLBACK collectRect(HWND window, DWORD, LPARAM lParam) {
    auto* records = reinterpret_cast<std::vector<InitialRect>*>(lParam);
    WORD type = docGetType(window);
    for (const InitialRect& record : *records)
        if (record.type == type) return TRUE;
    CZylMDI* mdi = zylMdiFromHandle(window);
    if (mdi && (mdi->m_dwRectFlags & ZYLMDI_RECT_NOSTORE)) return TRUE;
    InitialRect record{type, {}, {}};
    if (!docGetNormalRect(window, &record.rect)) return TRUE;
    mdiClientSize(&record.clientSize);
    records->push_back(record);
    return TRUE;
}

// The lines of the section, each ended by a null, the whole ended by a
// second null.
std::string sectionText(const std::vector<InitialRect>& records) {
    std::string text;
    unsigned number = 0;
    for (const InitialRect& r : records) {
        char line[160];
        std::snprintf(line, sizeof line, "DocRect%u=%u,%d,%d,%d,%d,%d,%d", ++number, unsigned(r.type),
                      int(r.rect.left), int(r.rect.top), int(r.rect.right), int(r.rect.bottom), int(r.clientSize.cx),
                      int(r.clientSize.cy));
        text += line;
        text += '\0';
    }
    text += '\0';
    return text;
}

bool keepLine(const InitialRect& record, int scanned) {
    if (scanned <= 0 || record.type == DOCTYPE_NONE || findInitialRect(record.type)) return false;
    // Without restored workspaces only viewport and spectrum windows keep
    // their places.
    return hostStateRestore() || record.type == DOCTYPE_VIEWPORT || record.type == DOCTYPE_SPECTRUM;
}

}  // namespace

namespace zylmain {

BOOL docWriteDefDocRects(const char* file) {
    try {
        std::vector<InitialRect> records;
        docEnum(collectRect, reinterpret_cast<LPARAM>(&records), DOCTYPE_ANY, 0);
        if (records.empty()) return ::WritePrivateProfileString(kSection, nullptr, nullptr, profileFile(file));
        std::string text = sectionText(records);
        return ::WritePrivateProfileSection(kSection, text.c_str(), profileFile(file));
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return FALSE;
    }
}

BOOL docReadDefDocRects(const char* file) {
    clearInitialRects();
    std::vector<char> buffer(kReadBuffer, '\0');
    DWORD length = ::GetPrivateProfileSection(kSection, buffer.data(), kReadBuffer, profileFile(file));
    for (const char* line = buffer.data(); *line; line += std::strlen(line) + 1) {
        const char* value = std::strchr(line, '=');
        if (!value) continue;
        unsigned type = 0;
        int left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
        int scanned = std::sscanf(value + 1, "%u,%d,%d,%d,%d,%d,%d", &type, &left, &top, &right, &bottom, &width,
                                  &height);
        InitialRect record{type, {left, top, right, bottom}, {width, height}};
        if (keepLine(record, scanned)) storeInitialRect(record);
    }
    return length < kReadBuffer - 2;
}

}  // namespace zylmain
