/*
 * Keeps one display record per item, changes it through numbered properties and reports to the
 * page window by synchronous messages. Titles exist twice, as set and as fitted to the width the
 * page answers, so a suffix can be applied anew without losing characters. Selection flags are
 * walked by a cursor stored in the table. Until setPage supplies a valid window, changes are
 * stored without a report.
 */
#include "item_table.h"

#include <cstdio>
#include <cstring>

#include "text_fitting.h"
#include "zylgal/requests.h"

namespace zylgal {

namespace {

// strncpy writes no terminator when the text fills the field, hence the explicit one; null becomes
// an empty string.
void copyCut(char* field, size_t size, const char* text) {
    std::strncpy(field, text ? text : "", size - 1);
    field[size - 1] = 0;
}

}  // namespace

ItemTable::ItemTable(int count, HFONT font) : items_(count > 0 ? count : 0), fullTitles_(items_.size()), font_(font) {}

// The table owns the objects set through property 108; 0 and -1 both mean there is none to delete.
ItemTable::~ItemTable() {
    for (GalleryItem& it : items_)
        if (it.object != 0 && it.object != static_cast<DWORD_PTR>(-1))
            ::DeleteObject(reinterpret_cast<HGDIOBJ>(it.object));
}

void ItemTable::tellPage(int index, DWORD flag, bool changed) const {
    if (!::IsWindow(page_)) return;
    tagTBLISTREQUEST r{nullptr, TBLISTREQUEST_MAGIC, 1, static_cast<DWORD>(index), flag, changed ? 1u : 0u};
    ::SendMessage(page_, WM_TBLISTREQUEST, TBLISTREQUEST_MAGIC, reinterpret_cast<LPARAM>(&r));
}

int ItemTable::titleWidth(int index) const {
    // The page answers by overwriting dwFlag in this structure. If there is no page, or it leaves
    // the field alone, the preset value yields 65535, in effect no limit.
    tagTBLISTREQUEST r{nullptr, TBLISTREQUEST_MAGIC, 2, static_cast<DWORD>(index), 0xFFFFFFFF, 0};
    if (::IsWindow(page_)) ::SendMessage(page_, WM_TBLISTREQUEST, TBLISTREQUEST_MAGIC, reinterpret_cast<LPARAM>(&r));
    return static_cast<int>(r.dwFlag & 0xFFFF);
}

// The full title, fitted with the table's font to the page's title width
// less the suffix, then the suffix; title, dots and suffix stay within the
// 39 characters of the field.
void ItemTable::fitTitle(int index, const std::string& suffix) {
    GalleryItem& it = items_[static_cast<size_t>(index)];
    HDC dc = ::CreateCompatibleDC(nullptr);
    // The font is borrowed. Without one, the text is measured in the context's default font.
    HGDIOBJ old = font_ ? ::SelectObject(dc, font_) : nullptr;
    SIZE suffixExtent{};
    if (!suffix.empty()) ::GetTextExtentPoint32(dc, suffix.c_str(), static_cast<int>(suffix.size()), &suffixExtent);
    // Room includes the terminator: the suffix " [12]" has 5 characters, so 35 of the 40 bytes
    // remain, 34 for the title. A suffix of 40 or more would leave an empty title.
    const size_t room = sizeof(it.title) > suffix.size() ? sizeof(it.title) - suffix.size() : 1;
    char fitted[sizeof(it.title)] = {};
    copyCut(fitted, room, fullTitles_[static_cast<size_t>(index)].c_str());
    fitText(dc, fitted, room, titleWidth(index) - suffixExtent.cx);
    // The font must be out of the context before the context is deleted.
    if (old) ::SelectObject(dc, old);
    ::DeleteDC(dc);
    std::snprintf(it.title, sizeof(it.title), "%s%s", fitted, suffix.c_str());
}

void ItemTable::setProperty(int index, WORD property, DWORD_PTR value, DWORD flag) {
    if (index < 0 || index >= count() || property < 100 || property > 110) return;
    GalleryItem& it = items_[static_cast<size_t>(index)];
    bool changed = false;
    switch (property) {
    // Keeps at most 39 characters as the full title. Fitting without a suffix drops one set
    // earlier through 106.
    case 100: {
        char cut[sizeof(it.title)];
        copyCut(cut, sizeof(cut), reinterpret_cast<const char*>(value));
        fullTitles_[static_cast<size_t>(index)] = cut;
        fitTitle(index, {});
        break;
    }
    case 101: copyCut(it.second, sizeof(it.second), reinterpret_cast<const char*>(value)); break;
    case 102: it.value = static_cast<WORD>(value); break;
    case 103: it.protectedFlag = static_cast<BYTE>(value); break;
    case 104: it.icon = value; break;
    // Stores nothing, yet the page is still told.
    case 105: break;
    // Starts from the full title, so repeated calls replace the suffix instead of stacking it. The
    // value is cut to 16 bits, so the longest suffix, " [65535]", fits.
    case 106: {
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), " [%d]", static_cast<int>(static_cast<WORD>(value)));
        fitTitle(index, suffix);
        break;
    }
    case 107: it.locked = static_cast<BYTE>(value); break;
    // Setting the same handle again must not delete it; any other value, 0 and -1 included,
    // releases the old object.
    case 108:
        if (it.object != value && it.object != 0 && it.object != static_cast<DWORD_PTR>(-1))
            ::DeleteObject(reinterpret_cast<HGDIOBJ>(it.object));
        it.object = value;
        break;
    case 109:
    case 110: {
        BYTE& field = property == 109 ? it.selected : it.changed;
        // An unchanged flag returns without telling the page. The other properties report even
        // when the value is the same, with changed as false.
        if (field == static_cast<BYTE>(value)) return;
        field = static_cast<BYTE>(value);
        changed = true;
        break;
    }
    }
    tellPage(index, flag, changed);
}

DWORD_PTR ItemTable::getProperty(int index, WORD property, char* text) const {
    if (index < 0 || index >= count()) return 0;
    const GalleryItem& it = items_[static_cast<size_t>(index)];
    switch (property) {
    case 100:
        if (text) std::memcpy(text, it.title, sizeof(it.title));
        return 0;
    case 101:
        if (text) std::memcpy(text, it.second, sizeof(it.second));
        return 0;
    case 102: return it.value;
    case 103: return it.protectedFlag;
    case 104: return it.icon;
    case 107: return it.locked;
    case 108: return it.object;
    case 109: return it.selected;
    case 110: return it.changed;
    default: return 0;
    }
}

// Restarts the walk; with nothing selected the cursor stays 0xFFFF and nextSelected ends at once.
WORD ItemTable::firstSelected() {
    cursor_ = 0xFFFF;
    for (int i = 0; i < count(); ++i)
        if (items_[static_cast<size_t>(i)].selected) return cursor_ = static_cast<WORD>(i + 1);
    return 0xFFFF;
}

// The 1-based number last returned is also the 0-based index to look at next. With indexes 2 and 5
// selected, firstSelected gives 3, this scans from index 3 and gives 6, then 0xFFFF.
WORD ItemTable::nextSelected() {
    if (cursor_ == 0xFFFF) return 0xFFFF;
    for (int i = cursor_; i < count(); ++i)
        if (items_[static_cast<size_t>(i)].selected) return cursor_ = static_cast<WORD>(i + 1);
    return cursor_ = 0xFFFF;
}

WORD ItemTable::lastSelected() const {
    for (int i = count() - 1; i >= 0; --i)
        if (items_[static_cast<size_t>(i)].selected) return static_cast<WORD>(i + 1);
    return 0xFFFF;
}

// k counts down on selected records only: with indexes 1 and 4 selected, k = 1 gives 5.
WORD ItemTable::selectedAt(int k) const {
    for (int i = 0; i < count(); ++i)
        if (items_[static_cast<size_t>(i)].selected && k-- == 0) return static_cast<WORD>(i + 1);
    return 255;
}

// Titles already fitted keep their cut until property 100 or 106 is set again.
HFONT ItemTable::setFont(HFONT font) {
    HFONT old = font_;
    font_ = font;
    return old;
}

HWND ItemTable::setPage(HWND page) {
    HWND old = page_;
    page_ = page;
    return old;
}

}  // namespace zylgal
