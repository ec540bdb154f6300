/*
 * Shows report files in a list control and sorts them by name, size, type or time. Init prepares
 * fonts, images and columns and has to run before AddFile, which stores an entry in m_entries and
 * inserts an item whose lParam is that entry's index. Sorting moves only the items: the control
 * hands their lParams to Compare, which looks the entries up, so the entries must keep their
 * order. After a sort an item's position can therefore differ from its entry's index. A heading
 * click and a change to an icon view both sort through SortBy.
 */
#include "rep_file_list.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <locale.h>
#include <new>

// The control notifies its parent of heading clicks; reflection sends them back here, so the list
// sorts itself without help from the dialog.
BEGIN_MESSAGE_MAP(CRepFileListCtrl, CListCtrl)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CRepFileListCtrl::OnColumnClick)
END_MESSAGE_MAP()

namespace {

constexpr int kEntriesStep = 32;
constexpr int kTypeWidth = 50;
// Windows file times count 100 ns from 1601; the Unix epoch lies this far on.
constexpr long long kUnixEpochInFileTime = 116444736000000000LL;

// The extension of a file name: its last four characters.
LPCSTR extensionOf(const std::string& name) { return name.c_str() + (name.size() > 4 ? name.size() - 4 : 0); }

// Short date and time without seconds in the user's locale.
std::string formatLocalTime(const std::tm& time) {
    char text[64] = "";
    // A separate locale object applies the user's date format without changing the locale of the
    // whole process. If it cannot be made, the current locale is used.
    if (locale_t user = newlocale(LC_TIME_MASK, "", nullptr)) {
        strftime_l(text, sizeof text, "%x %H:%M", &time, user);
        freelocale(user);
    } else {
        std::strftime(text, sizeof text, "%x %H:%M", &time);
    }
    return text;
}

// Ignores case byte by byte; when one name begins the other, the shorter comes first, so "Plan"
// precedes "Plan2". The unsigned char casts matter because tolower is undefined for negative
// values other than EOF.
int compareNames(const std::string& a, const std::string& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Compares instead of subtracting, since the DWORD fields are unsigned and 1 - 2 would wrap to a
// large positive number.
template <typename T>
int compareValues(T a, T b) {
    return a == b ? 0 : a < b ? -1 : 1;
}

}  // namespace

CRepFileListCtrl::CRepFileListCtrl() { m_entries.reserve(kEntriesStep); }

CRepFileListCtrl::~CRepFileListCtrl() = default;

std::string CRepFileListCtrl::SizeText(DWORD size) {
    // Sizes of 1 to 1023 bytes show as 1 KB so that only an empty file shows 0; larger ones are
    // rounded down, 2047 to 1 and 2048 to 2.
    const DWORD kilobytes = size == 0 ? 0 : size < 1024 ? 1 : size / 1024;
    char text[32];
    std::snprintf(text, sizeof text, "%u KB", unsigned(kilobytes));
    return text;
}

std::string CRepFileListCtrl::ModifiedText(const FILETIME& modified) {
    // The high half is widened before the shift, as a 32-bit value would lose it.
    const long long ticks = (static_cast<long long>(modified.dwHighDateTime) << 32) | modified.dwLowDateTime;
    // Ten million ticks make a second: 116444736010000000 ticks become second 1 of the Unix epoch.
    const std::time_t seconds = static_cast<std::time_t>((ticks - kUnixEpochInFileTime) / 10000000LL);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return {};
    return formatLocalTime(local);
}

// The control's window must already exist, since styles, font and columns are set on it.
void CRepFileListCtrl::Init(HICON documentIcon, HICON templateIcon) {
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_LABELTIP);
    LOGFONT iconFont{};
    // The font is a member because the window uses only its handle, which must outlive this call.
    // If the font cannot be had, the control keeps its present one.
    if (::SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof iconFont, &iconFont, 0) &&
        m_font.CreateFontIndirect(&iconFont))
        SetFont(HFONT(m_font.GetSafeHandle()), FALSE);

    m_largeImages.Create(32, 32, ILC_COLOR32 | ILC_MASK, 2, 0);
    m_smallImages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0);
    for (CImageList* images : {&m_largeImages, &m_smallImages}) {
        // The order fixes the image indices: documents get 0 and templates 1, the values of an
        // entry's `kind`.
        images->Add(documentIcon);
        images->Add(templateIcon);
    }
    SetImageList(&m_largeImages, LVSIL_NORMAL);
    SetImageList(&m_smallImages, LVSIL_SMALL);

    // The sample is 31 December 1999, 12:00, with two digits in day, month and hour; mktime adds
    // the weekday, which a locale's date format may use.
    std::tm sample{};
    sample.tm_year = 99;
    sample.tm_mon = 11;
    sample.tm_mday = 31;
    sample.tm_hour = 12;
    sample.tm_isdst = -1;
    std::mktime(&sample);
    CClientDC dc(this);
    // Text is measured in the list's own font, and the old font goes back before the device
    // context is released.
    const HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), GetFontHandle());
    const int sizeWidth = dc.GetTextExtent("X10000X", 7).cx + ::GetSystemMetrics(SM_CXSMICON);
    const CString modifiedSample = (formatLocalTime(sample) + "XX").c_str();
    const int modifiedWidth = dc.GetTextExtent(modifiedSample).cx;
    ::SelectObject(dc.GetSafeHdc(), oldFont);
    CRect client;
    GetClientRect(&client);
    // The name column takes what the others leave, less room for a vertical scroll bar.
    const int nameWidth = client.Width() - kTypeWidth - modifiedWidth - sizeWidth - ::GetSystemMetrics(SM_CXVSCROLL);

    SetView(LVS_ICON);
    InsertColumn(0, "Name", LVCFMT_LEFT, nameWidth);
    InsertColumn(1, "Size", LVCFMT_RIGHT, sizeWidth);
    InsertColumn(2, "Type", LVCFMT_LEFT, kTypeWidth);
    InsertColumn(3, "Modified", LVCFMT_LEFT, modifiedWidth);
}

// The entry is stored before the item is inserted, so running out of memory there returns -1 and
// leaves no item without an entry.
int CRepFileListCtrl::AddFile(LPCSTR name, const tagREPFILEENTRY& entry) {
    const int count = int(m_entries.size());
    try {
        if (m_entries.size() == m_entries.capacity()) m_entries.reserve(m_entries.capacity() + kEntriesStep);
        m_entries.push_back({entry, name ? name : ""});
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const std::string& kept = m_entries.back().name;
    // "Plan.abc" is shown as "Plan" with type ".abc"; a name of four characters or fewer has an
    // empty label and appears whole as the type.
    const std::string shown = kept.size() > 4 ? kept.substr(0, kept.size() - 4) : std::string();
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = count;
    item.pszText = const_cast<LPSTR>(shown.c_str());
    item.iImage = int(entry.kind);
    item.lParam = count;
    const int index = InsertItem(&item);
    SetItemText(index, 1, SizeText(entry.size).c_str());
    SetItemText(index, 2, extensionOf(kept));
    SetItemText(index, 3, ModifiedText(entry.modified).c_str());
    return index;
}

// Empties only the entries; the control's items stay until the caller removes them.
void CRepFileListCtrl::ClearEntries() { m_entries.clear(); }

// A null `entry` just tests the index.
int CRepFileListCtrl::GetEntry(int index, tagREPFILEENTRY* entry) const {
    if (index < 0 || index >= int(m_entries.size())) return 0;
    if (entry) {
        *entry = m_entries[size_t(index)].info;
        // The stored info still holds the pointer passed to AddFile, so the list's own copy of the
        // name replaces it.
        entry->name = m_entries[size_t(index)].name.c_str();
    }
    return 1;
}

int CRepFileListCtrl::GetSelectedIndex() const { return GetNextItem(-1, LVNI_SELECTED); }

DWORD CRepFileListCtrl::GetView() const { return GetStyle() & LVS_TYPEMASK; }

void CRepFileListCtrl::SetView(DWORD view) {
    const DWORD old = GetView();
    view &= LVS_TYPEMASK;
    if (view == old) return;
    ModifyStyle(LVS_TYPEMASK, view);
    const auto iconView = [](DWORD v) { return v == LVS_ICON || v == LVS_SMALLICON; };
    // Only a change from list or report view to an icon view arranges and sorts again. The
    // explicit direction keeps the present order, where mode 2 would reverse it.
    if (!iconView(old) && iconView(view)) {
        Send(LVM_ARRANGE, LVA_DEFAULT);
        SortBy(m_sortColumn, m_ascending ? 1 : 0);
    }
}

// Modes 0 and 1 ignore `column`. With names ascending, a click on size sorts by size ascending,
// and a second click makes it descending.
void CRepFileListCtrl::SortBy(UINT column, int mode) {
    if (mode == 0 || mode == 1) {
        m_ascending = mode == 1;
    } else if (column != m_sortColumn) {
        m_sortColumn = column;
        m_ascending = TRUE;
    } else {
        m_ascending = !m_ascending;
    }
    if (!m_entries.empty()) SortItems(&CRepFileListCtrl::Compare, reinterpret_cast<DWORD_PTR>(this));
}

int CALLBACK CRepFileListCtrl::Compare(LPARAM first, LPARAM second, LPARAM list) {
    const auto* self = reinterpret_cast<const CRepFileListCtrl*>(list);
    const size_t count = self->m_entries.size();
    // An lParam without an entry, as after ClearEntries, compares as equal instead of reading past
    // the vector.
    if (first < 0 || second < 0 || size_t(first) >= count || size_t(second) >= count) return 0;
    const Entry& a = self->m_entries[size_t(first)];
    const Entry& b = self->m_entries[size_t(second)];
    int order = 0;
    switch (self->m_sortColumn) {
        case 1: order = compareValues(a.info.size, b.info.size); break;
        case 2: order = compareValues(a.info.kind, b.info.kind); break;
        case 3: order = int(::CompareFileTime(&a.info.modified, &b.info.modified)); break;
        default: order = compareNames(a.name, b.name); break;
    }
    // Negating reverses the order and leaves equal entries equal.
    return self->m_ascending ? order : -order;
}

void CRepFileListCtrl::OnColumnClick(NMHDR* header, LRESULT* result) {
    const auto* list = reinterpret_cast<const NMLISTVIEW*>(header);
    SortBy(UINT(list->iSubItem), 2);
    *result = 0;
}
