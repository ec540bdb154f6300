// The "Load Frames" dialog: opening, the list and the mode box, the range
// fields, and what the user's changes set off.
#include "load_frames_dialog.h"

#include <pixutil/frame.h>
#include <wem_paths.h>
#include <win/global_ptr.h>
#include <zylutil/messages.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/profile.h>
#include <zylutil/property_sheets.h>

#include <algorithm>
#include <cstdio>

#include "dialog_support.h"
#include "library.h"
#include "load_frames_dialog_ids.h"
#include "load_frames_dialog_selection.h"

namespace pixutil {
namespace load_frames_dialog_local {

// Lets the user choose which frames of a multi-frame file to load and hands their zero-based
// numbers to the caller. The choice lives in m_chosen, one byte per frame, and is worked out
// afresh by refresh() from the mode, the range fields and the state of the list rows. User changes
// lead to refresh() either directly or through a short timer, and it then updates marks, texts,
// buttons and preview. Messages caused by the dialog's own changes to the list are held off with
// m_updating. OnOK turns m_chosen into the returned list.
constexpr LPCSTR kSection = "MultiFileHandler";
constexpr LPCSTR kSettingsKey = "LoadSettings";
constexpr int kReadBothProfiles = 3;
constexpr int kUserProfile = 1;
constexpr int kPathParts = 4;
constexpr UINT kListChangePause = 200;
constexpr DWORD kTypingPause = 300;
constexpr DWORD kHelpContext = 12667;
constexpr int kHelpTopic = 1;
constexpr int kMarksWidth = 16;
constexpr COLORREF kMarksBackground = RGB(192, 192, 192);
constexpr int kMarksBitmap = 155;
constexpr UINT kModeTexts[] = {593, 594, 595, 596};
constexpr UINT kColumnTexts[] = {587, 588, 589};
constexpr UINT kFrameText = 590;

RECT g_place {};  // where the dialog was when it last closed

// These defaults hold when the profile has no entry or one that cannot be read in full.
struct Settings {
    int preview = 1;
    DWORD mode = kLoadSingle;
};

Settings readSettings()
{
    Settings settings;
    char text[64] = "";
    appGetProfileString(kSection, kSettingsKey, "", text, sizeof text, kReadBothProfiles);
    int preview = 0;
    unsigned mode = 0;
    // Both numbers must be read, or neither is used: a text of "0" gives a count of 1 and leaves
    // the defaults. The spaces in the format let blanks stand around the comma.
    if (std::sscanf(text, "%d , %u", &preview, &mode) == 2) {
        settings.preview = preview;
        settings.mode = mode;
    }
    return settings;
}

// The text must stay readable by the format in readSettings(), for example "1,2".
void saveSettings(DWORD preview, DWORD mode)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d,%u", int(preview), unsigned(mode));
    appWriteProfileString(kSection, kSettingsKey, text, kUserProfile);
}

bool isRangeField(int id) { return id == kFirstField || id == kStepField || id == kLastField; }

void addColumn(HWND list, int index, UINT text, int width)
{
    LVCOLUMN column {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<LPSTR>(bmpxLoadString(text));
    column.cx = width;
    column.iSubItem = index;
    ::SendMessage(list, LVM_INSERTCOLUMN, WPARAM(index), reinterpret_cast<LPARAM>(&column));
}

void setCell(HWND list, int row, int column, const char* text)
{
    LVITEM item {};
    item.iSubItem = column;
    // LVM_SETITEMTEXT takes the row as its wParam, so the item carries only the column and the
    // text.
    item.pszText = const_cast<LPSTR>(text);
    ::SendMessage(list, LVM_SETITEMTEXT, WPARAM(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace load_frames_dialog_local

CBmpxLoadFramesDlg::CBmpxLoadFramesDlg(CBmpxMultiLoadHandler* handler, DWORD modeMask, DWORD** list, DWORD* count)
    : CDialog(bmpxGetLangResId(kLoadFramesDialog), nullptr)
    , m_handler(handler)
    , m_mask(modeMask)
    , m_list(list)
    , m_count(count)
{
    *m_list = nullptr;
    *m_count = 0;
}

// WM_DESTROY calls releaseAll() too, so it must be able to run twice.
CBmpxLoadFramesDlg::~CBmpxLoadFramesDlg() { releaseAll(); }

BOOL CBmpxLoadFramesDlg::OnInitDialog()
{
    using namespace load_frames_dialog_local;
    CDialog::OnInitDialog();
    bmpxPlaceDialog(m_hWnd, &g_place);
    const Settings settings = readSettings();
    // Closes with 0 before anything is filled in. The later code relies on at least one page and
    // on a page info array that is not null.
    if (!m_handler->ClassifyFile(1) || m_handler->GetPageCount() == 0 || m_handler->GetPageInfos() == nullptr) {
        EndDialog(0);
        return TRUE;
    }
    const DWORD pages = m_handler->GetPageCount();
    m_chosen.assign(pages, 0);
    char shown[MAX_PATH] = "";
    std::snprintf(shown, sizeof shown, "%s", m_handler->GetFilePathPtr());
    ::SetDlgItemText(m_hWnd, kPathText, WEM_PathCompression(shown, kPathParts));
    m_first = 1;
    m_step = 1;
    m_last = pages;
    m_offered = offeredLoadModes(m_mask);
    // The saved mode is just a number from the profile, so it is passed through here with the mask
    // and the offered modes rather than used directly.
    m_mode = initialLoadMode(m_mask, settings.mode, m_offered);
    m_preview = settings.preview ? 1 : 0;
    fillModeBox();
    fillList();
    // Both modes take their choice from the list rows, so without this the dialog would open with
    // nothing chosen and OK disabled.
    if (m_mode == kLoadSingle || m_mode == kLoadList)
        setListSelection(0, true);
    // The 0 stands for no field, so all three get their limits.
    setRanges(0);
    ::CheckDlgButton(m_hWnd, kPreviewBox, m_preview ? BST_CHECKED : BST_UNCHECKED);
    m_dc = ::GetDC(m_hWnd);
    refresh();
    return TRUE;
}

// Rows are added in the order of m_offered, and onModeChanged() uses the row number as an index
// into it, so the box must not sort its entries. The mode itself is the index into kModeTexts.
void CBmpxLoadFramesDlg::fillModeBox()
{
    using namespace load_frames_dialog_local;
    HWND box = ::GetDlgItem(m_hWnd, kModeBox);
    for (size_t i = 0; i < m_offered.size(); ++i) {
        ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(bmpxLoadString(kModeTexts[m_offered[i]])));
        if (m_offered[i] == m_mode)
            ::SendMessage(box, CB_SETCURSEL, i, 0);
    }
}

void CBmpxLoadFramesDlg::fillList()
{
    using namespace load_frames_dialog_local;
    HWND list = ::GetDlgItem(m_hWnd, kFrameList);
    m_updating = true;
    ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    const LPCSTR marks = MAKEINTRESOURCE(kMarksBitmap);
    // Each kind gets an image list of its own, because a list view by default destroys the lists
    // assigned to it when it is destroyed.
    for (WPARAM kind : {WPARAM(LVSIL_NORMAL), WPARAM(LVSIL_SMALL)})
        ::SendMessage(list, LVM_SETIMAGELIST, kind,
            reinterpret_cast<LPARAM>(ImageList_LoadBitmap(moduleInstance(), marks, kMarksWidth, 0, kMarksBackground)));
    RECT client {};
    ::GetClientRect(list, &client);
    // The columns share the width beside the vertical scroll bar that more
    // rows than the list shows bring.
    const LRESULT shown = ::SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0);
    const bool scrolls = LRESULT(m_handler->GetPageCount()) > shown;
    const int width = client.right - (scrolls ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
    const int third = width / 3;
    addColumn(list, 0, kColumnTexts[0], third);
    addColumn(list, 1, kColumnTexts[1], third);
    // The last column takes what the division leaves over: a width of 200 gives 66, 66 and 68.
    addColumn(list, 2, kColumnTexts[2], width - 2 * third);
    const tagMUTLDIMENSIONINFO* frames = m_handler->GetPageInfos();
    char text[100];
    for (DWORD i = 0; i < m_handler->GetPageCount(); ++i) {
        std::snprintf(text, sizeof text, "%s %u", bmpxLoadString(kFrameText), unsigned(i + 1));
        LVITEM item {};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = int(i);
        item.pszText = text;
        // Image 1 is the mark of a frame that is not chosen; showMarks() sets image 0 for chosen
        // ones.
        item.iImage = 1;
        ::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        std::snprintf(text, sizeof text, "%u x %u", unsigned(frames[i].dwWidth), unsigned(frames[i].dwHeight));
        setCell(list, int(i), 1, text);
        std::snprintf(text, sizeof text, "%u", unsigned(frames[i].dwBitsPerPixel));
        setCell(list, int(i), 2, text);
    }
    m_updating = false;
}

// Keeps 1 <= first <= last <= pages and gives the fields matching limits. The field named by
// `except` is the one being edited, so it is not set up again under the user's hands.
void CBmpxLoadFramesDlg::setRanges(int except)
{
    const DWORD pages = m_handler->GetPageCount();
    // Last is brought into range first, even when it is the edited field, because the limits of
    // the other two are derived from it.
    m_last = m_last < 1 ? 1 : m_last > pages ? pages : m_last;
    if (except != kFirstField) {
        m_first = m_first < 1 ? 1 : m_first > m_last ? m_last : m_first;
        nedInitExDlgItem(m_hWnd, kFirstField, &m_first, 1, m_last, 1, 5, 0, 0);
    }
    // With first 3 and last 10 the step may be 1 to 7. With first equal to last the only step is
    // 0, since an upper limit of 0 leaves no room for 1.
    const DWORD stepLow = m_first == m_last ? 0 : 1;
    const DWORD stepHigh = m_last - m_first;
    if (except != kStepField) {
        m_step = m_step < stepLow ? stepLow : m_step > stepHigh ? stepHigh : m_step;
        nedInitExDlgItem(m_hWnd, kStepField, &m_step, stepLow, stepHigh, 1, 5, 0, 0);
    }
    if (except != kLastField) {
        m_last = m_last < m_first ? m_first : m_last;
        nedInitExDlgItem(m_hWnd, kLastField, &m_last, m_first, pages, 1, 5, 0, 0);
    }
}

// Gives the zero-based row, or -1 when no row has the focus.
int CBmpxLoadFramesDlg::focusedFrame() const
{
    return int(::SendDlgItemMessage(m_hWnd, kFrameList, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
}

void CBmpxLoadFramesDlg::setListSelection(int frame, bool selected)
{
    LVITEM item {};
    // Selecting moves the focus as well, because single mode reads the focused row; unselecting
    // leaves the focus alone.
    item.stateMask = LVIS_SELECTED | (selected ? LVIS_FOCUSED : 0);
    item.state = selected ? item.stateMask : 0;
    // The flag is set and cleared, not counted or restored. A helper that uses it must not be
    // called inside another guarded stretch, or the rest of that stretch would run unguarded.
    m_updating = true;
    ::SendDlgItemMessage(m_hWnd, kFrameList, LVM_SETITEMSTATE, WPARAM(frame), reinterpret_cast<LPARAM>(&item));
    m_updating = false;
}

void CBmpxLoadFramesDlg::onModeChanged()
{
    using namespace load_frames_dialog_local;
    const LRESULT row = ::SendDlgItemMessage(m_hWnd, kModeBox, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives a negative value when no entry is selected.
    if (row < 0 || size_t(row) >= m_offered.size())
        return;
    m_mode = m_offered[size_t(row)];
    setListStyle();  // a list of several rows takes them all
    if (m_mode != kLoadList) {
        std::fill(m_chosen.begin(), m_chosen.end(), BYTE(0));
        // Unselects every row; the focus stays where it was.
        LVITEM item {};
        item.stateMask = LVIS_SELECTED;
        m_updating = true;
        ::SendDlgItemMessage(m_hWnd, kFrameList, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&item));
        m_updating = false;
    } else {
        // Entering list mode turns the frames of the former mode into selected rows, since
        // chooseFrames() reads the selection back. A range of 1 to 9 by 2 thus arrives as rows 0,
        // 2, 4, 6 and 8.
        for (size_t i = 0; i < m_chosen.size(); ++i)
            if (m_chosen[i]) {
                LVITEM item {};
                item.stateMask = item.state = LVIS_SELECTED;
                m_updating = true;
                ::SendDlgItemMessage(m_hWnd, kFrameList, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));
                m_updating = false;
            }
    }
    refresh();
}

void CBmpxLoadFramesDlg::setListStyle()
{
    HWND list = ::GetDlgItem(m_hWnd, kFrameList);
    const LONG_PTR style = ::GetWindowLongPtr(list, GWL_STYLE);
    // Only list mode allows several selected rows; the other style bits are kept.
    const LONG_PTR wanted = m_mode == kLoadList ? style & ~LONG_PTR(LVS_SINGLESEL) : style | LVS_SINGLESEL;
    if (wanted != style) {
        m_updating = true;
        ::SetWindowLongPtr(list, GWL_STYLE, wanted);
        m_updating = false;
    }
}

// The order matters: chooseFrames() sets m_chosen and m_focused, and the steps after it read them.
void CBmpxLoadFramesDlg::refresh()
{
    setListStyle();
    chooseFrames();
    showMarks();
    showTexts();
    enableControls();
    updatePreview();
}

void CBmpxLoadFramesDlg::chooseFrames()
{
    m_focused = focusedFrame();
    switch (m_mode) {
    case kLoadAll:
        std::fill(m_chosen.begin(), m_chosen.end(), BYTE(1));
        break;
    case kLoadRange:
        // Cleared first so that frames of the previous range do not stay chosen.
        std::fill(m_chosen.begin(), m_chosen.end(), BYTE(0));
        chooseFrameRange(m_chosen, m_first, m_step, m_last);
        break;
    case kLoadList:
        for (size_t i = 0; i < m_chosen.size(); ++i)
            m_chosen[i] = ::SendDlgItemMessage(m_hWnd, kFrameList, LVM_GETITEMSTATE, i, LVIS_SELECTED) ? 1 : 0;
        break;
    // Single mode follows the focus, not the selection. With no focused row nothing is chosen, and
    // enableControls() then disables OK.
    default:
        std::fill(m_chosen.begin(), m_chosen.end(), BYTE(0));
        if (m_focused >= 0 && size_t(m_focused) < m_chosen.size())
            m_chosen[size_t(m_focused)] = 1;
        break;
    }
}

void CBmpxLoadFramesDlg::showMarks()
{
    HWND list = ::GetDlgItem(m_hWnd, kFrameList);
    // Setting an image makes the list report a changed item. Unguarded, that would start the
    // timer, whose refresh() would come back here and repeat without end.
    m_updating = true;
    for (size_t i = 0; i < m_chosen.size(); ++i) {
        LVITEM item {};
        item.mask = LVIF_IMAGE;
        item.iItem = int(i);
        item.iImage = m_chosen[i] ? 0 : 1;
        ::SendMessage(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    m_updating = false;
}

void CBmpxLoadFramesDlg::showTexts()
{
    using namespace load_frames_dialog_local;
    const tagMUTLDIMENSIONINFO* frames = m_handler->GetPageInfos();
    DWORD chosenCount = 0;
    // 64 bits, because the sum over many frames can pass 4 GB: 2000 frames of 4 MB come to about 8
    // GB.
    ULONGLONG bytes = 0;
    for (size_t i = 0; i < m_chosen.size(); ++i)
        if (m_chosen[i]) {
            ++chosenCount;
            bytes += loadedFrameBytes(frames[i]);
        }
    ::SetDlgItemText(m_hWnd, kSizeText, chosenFramesText(chosenCount, m_handler->GetPageCount(), bytes).c_str());
    char focused[100] = "";
    if (m_focused >= 0)
        std::snprintf(focused, sizeof focused, "%s %u", bmpxLoadString(kFrameText), unsigned(m_focused + 1));
    ::SetDlgItemText(m_hWnd, kFocusedText, focused);
}

void CBmpxLoadFramesDlg::enableControls()
{
    const BOOL range = m_mode == kLoadRange;
    for (int id : {kFirstField, kStepField, kLastField})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), range);
    bool any = false;
    for (BYTE c : m_chosen)
        any = any || c;
    // MLH_EQUAL_FRAMES adds a condition on the chosen frames as a group, so adding one more frame
    // can disable OK again. OnOK() reads the state of the button as its verdict.
    const bool agree = !(m_mask & MLH_EQUAL_FRAMES) || chosenFramesAgree(m_chosen, m_handler->GetPageInfos());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), any && agree);
}

BOOL CBmpxLoadFramesDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    using namespace load_frames_dialog_local;
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (isRangeField(id)) {
        // The focus test keeps text set by the program, not by the user, from causing the pause.
        // Typing adjusts only the limits; the choice and the preview wait for NEDN_CHANGED.
        if (code == NEDN_TYPED && ::GetFocus() == ::GetDlgItem(m_hWnd, id)) {
            Sleep(kTypingPause);  // the user types: the other limits follow a pause
            setRanges(id);
        } else if (code == NEDN_CHANGED) {
            setRanges(id);
            refresh();
        }
        return TRUE;
    }
    if (id == kModeBox && code == CBN_SELCHANGE) {
        onModeChanged();
        return TRUE;
    }
    if (id == kPreviewBox && code == BN_CLICKED) {
        m_preview = ::IsDlgButtonChecked(m_hWnd, kPreviewBox) == BST_CHECKED ? 1 : 0;
        updatePreview();
        return TRUE;
    }
    if (id == kHelpButton || id == kFrameworkHelpCommand) {
        ShowHelp(kHelpTopic, kHelpContext);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CBmpxLoadFramesDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    using namespace load_frames_dialog_local;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == UINT_PTR(kFrameList) && header->code == LVN_ITEMCHANGED) {
        // Setting a timer with the same id restarts it, so a burst of changes, such as 500 rows
        // selected at once, ends in one refresh 200 ms after the last of them.
        if (!m_updating)
            m_timer = ::SetTimer(m_hWnd, kListChangeTimer, kListChangePause, nullptr);
        *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

LRESULT CBmpxLoadFramesDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        // The timer would go on firing, so it is killed at its first message. m_timer back at 0
        // tells OnOK() that no change is waiting.
        if (wParam == kListChangeTimer) {
            ::KillTimer(m_hWnd, kListChangeTimer);
            m_timer = 0;
            refresh();
            return 0;
        }
        break;
    case WM_DRAWITEM:
        if (wParam == UINT(kPictureFrame)) {
            drawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        break;
    case WM_QUERYNEWPALETTE:
        if (m_palette) {
            realisePalette(false);
            return TRUE;
        }
        break;
    case WM_PALETTECHANGED:
        // The dialog's own palette change is passed over, since answering it would set off the
        // next one.
        if (m_palette && reinterpret_cast<HWND>(wParam) != m_hWnd)
            realisePalette(true);
        break;
    case WM_DESTROY:
        ::GetWindowRect(m_hWnd, &load_frames_dialog_local::g_place);
        // Released while the window still exists; the message then goes on to the base class.
        releaseAll();
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CBmpxLoadFramesDlg::OnOK()
{
    // A list change still waiting for its pause counts as well.
    if (m_timer) {
        ::KillTimer(m_hWnd, kListChangeTimer);
        m_timer = 0;
        refresh();
    }
    // The refresh above may just have disabled the button, so its state is asked for only now. An
    // enabled button also means that at least one frame is chosen, so the size allocated below is
    // not 0.
    if (!::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK)))
        return;
    DWORD chosenCount = 0;
    for (BYTE c : m_chosen)
        chosenCount += c ? 1 : 0;
    // The block is handed over through m_list, so the caller must release it to match
    // GlobalAllocPtr. Frames shown as 2 and 5 are stored as 1 and 4.
    auto* list = static_cast<DWORD*>(GlobalAllocPtr(GMEM_MOVEABLE, chosenCount * sizeof(DWORD)));
    if (list == nullptr) {
        OutOfMemoryError();  // the dialog stays, so the user can choose fewer frames
        return;
    }
    DWORD n = 0;
    for (size_t i = 0; i < m_chosen.size(); ++i)
        if (m_chosen[i])
            list[n++] = DWORD(i);
    *m_list = list;
    *m_count = n;
    // Settings are saved only here, so a cancelled dialog does not change what the next one starts
    // with.
    load_frames_dialog_local::saveSettings(m_preview, m_mode);
    EndDialog(IDOK);
}

void CBmpxLoadFramesDlg::OnCancel()
{
    *m_list = nullptr;
    *m_count = 0;
    CDialog::OnCancel();
}

}  // namespace pixutil
