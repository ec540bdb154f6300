// A bar's buttons built from records: snapshots, the rebuild that is
// skipped when nothing changed, one button added with its image from the
// bitmap registry (or the host's fallback image), labels from the host's
// menu labels, and the labels' switches and lengths.
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <hosa/bars.h>
#include <hosa/commands.h>
#include <zylutil/messages.h>

#include "toolbar_internal.h"
#include "zylmain/bar_states.h"
#include "zylmain/toolbar_bitmaps.h"

using zylmain::isSeparator;

namespace {

// The options of HOSAGetMenuLabel for button labels.
constexpr DWORD kButtonLabelOptions = 0x43004;
// Size of the buffer in bytes; ButtonLabel also uses it as the upper bound of a label's length in
// characters.
constexpr int kLabelBuffer = 256;

// The image count of the bitmap last placed by AddButton.
int lastPlacedImageCount = 0;
// Set while barShowButtonText rebuilds bars: labels come or go even where
// the buttons are otherwise the same.
bool textsSwitching = false;

// The longest label, in characters, for the bars of one id. barSetMaxButtonText keeps one entry
// per id and the length within 5 to 255.
struct MaxLabel {
    UINT id;
    DWORD length;
};
std::vector<MaxLabel>& maxLabels() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::vector<MaxLabel> table;
    return table;
}

// Leaves out bReserved, which says nothing about the button.
bool sameButton(const TBBUTTON& a, const TBBUTTON& b) {
    return a.iBitmap == b.iBitmap && a.idCommand == b.idCommand && a.fsState == b.fsState && a.fsStyle == b.fsStyle &&
           a.dwData == b.dwData && a.iString == b.iString;
}

// Holds back a bar's refresh for a scope. The pointer is cleared by release and drop, so the
// destructor neither enables refresh a second time nor reaches a bar that has been destroyed.
class RefreshLockOfButtons {
public:
    explicit RefreshLockOfButtons(CZylToolBar* bar) : m_bar(bar) { bar->EnableRefresh(FALSE); }
    ~RefreshLockOfButtons() {
        if (m_bar) m_bar->EnableRefresh(TRUE);
    }
    // Releases the lock now.
    void release() {
        if (m_bar) m_bar->EnableRefresh(TRUE);
        m_bar = nullptr;
    }
    // The bar is gone: nothing to release.
    void drop() { m_bar = nullptr; }
    RefreshLockOfButtons(const RefreshLockOfButtons&) = delete;
    RefreshLockOfButtons& operator=(const RefreshLockOfButtons&) = delete;

private:
    CZylToolBar* m_bar;
};

}  // namespace

namespace zylmain {

// The rebuild check and AddButton both ask this. They must agree, or an unchanged drop-down button
// would look different at every rebuild.
bool isDropDownCommand(UINT id) {
    // The host's function flag of commands whose buttons have a drop-down arrow.
    constexpr DWORD kDropDownCommand = 0x4000000;
    tagHOSAFUNC row{};
    return id != 0 && HOSAGetFuncInfo(id, &row) && (row.nFlags & kDropDownCommand);
}

TBBUTTON controlButton(HWND bar, int index) {
    TBBUTTON button{};
    ::SendMessage(bar, TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button));
    std::fill(std::begin(button.bReserved), std::end(button.bReserved), BYTE(0));
    return button;
}

int controlButtonCount(HWND bar) { return bar ? int(::SendMessage(bar, TB_BUTTONCOUNT, 0, 0)) : 0; }

// Lets SetButtonsOfBarID and other callers see that labels are being switched, which forces
// SetButtonsOfToolBar to rebuild.
bool rebuildingForTexts() { return textsSwitching; }
void setRebuildingForTexts(bool on) { textsSwitching = on; }

}  // namespace zylmain

// ---- snapshots -----------------------------------------------------------------------

CZylButtons::CZylButtons(const CZylToolBar* bar) {
    // Turns the control's image indexes into a bitmap id plus an index within that bitmap, so the
    // records can be replayed on a bar where the bitmap starts elsewhere. With a start index of
    // 20, image 23 is recorded as image 3.
    const int count = bar ? bar->GetCount() : 0;
    if (count <= 0) return;
    // The parentheses zero the records. Separators thus keep bitmap id 0, and an unset pOwnedBlock
    // is null, which free accepts.
    m_pInfo = new tagZYLBUTTONINFO[size_t(count)]();
    m_nCount = count;
    for (int i = 0; i < count; ++i) {
        tagZYLBUTTONINFO& record = m_pInfo[i];
        record.button = zylmain::controlButton(bar->m_hWnd, i);
        if (isSeparator(record.button) || record.button.iBitmap == -1) continue;
        if (CBarBitmap* placed = bar->GetBitmapByImageIndex(record.button.iBitmap)) {
            record.nBitmapID = placed->GetBitmap()->GetBitmapID();
            record.button.iBitmap -= int(placed->GetStartIndex());
        } else {
            record.button.iBitmap = -1;
        }
    }
}

CZylButtons::~CZylButtons() {
    for (int i = 0; i < m_nCount; ++i) std::free(m_pInfo[i].pOwnedBlock);
    delete[] m_pInfo;
}

// The records still belong to the snapshot and must not be used after it is gone. An empty bar
// gives null and count 0, which SetButtonsOfToolBar accepts.
tagZYLBUTTONINFO* CZylButtons::GetInfo(int* count) {
    if (count) *count = m_nCount;
    return m_pInfo;
}

// ---- rebuilding ----------------------------------------------------------------------

BOOL CZylToolBar::SetButtonsOfToolBar(const tagZYLBUTTONINFO* records, int count) {
    if (!m_hWnd || count < 0 || (count > 0 && !records)) return FALSE;
    zylmain::forgetUpdatePassOf(this);
    RefreshLockOfButtons lock(this);

    // Are the control's buttons the records already?
    const int present = GetCount();
    // Two separate findings: differ means the buttons must be rebuilt, resetBitmaps that the bar's
    // bitmap placements must go as well. The loop runs even when differ is already set, because
    // resetBitmaps still has to be found out.
    bool differ = present != count || textsSwitching;
    bool resetBitmaps = false;
    for (int i = 0; i < present && !resetBitmaps; ++i) {
        const TBBUTTON now = zylmain::controlButton(m_hWnd, i);
        CBarBitmap* placed = isSeparator(now) ? nullptr : GetBitmapByImageIndex(now.iBitmap);
        if (!isSeparator(now)) {
            bool listed = false;
            for (int k = 0; placed && k < count && !listed; ++k)
                listed = records[k].nBitmapID == placed->GetBitmap()->GetBitmapID();
            // A button whose image comes from a bitmap that no new record names, or from no
            // placement, makes the bar drop its placements and start afresh.
            resetBitmaps = !listed;
        }
        // This also protects the access below: when the bar has more buttons than there are
        // records, differ is already true and records[i] is not read past the end.
        if (differ || resetBitmaps) continue;
        TBBUTTON wanted = records[i].button;
        TBBUTTON compared = now;
        if (placed) {
            // Records count images within their bitmap, the control counts across all placements:
            // image 3 of a bitmap starting at 12 is compared as 15.
            wanted.iBitmap += int(placed->GetStartIndex());
        } else if (records[i].nBitmapID == 0) {
            compared.iBitmap = wanted.iBitmap;
        } else {
            differ = true;
            continue;
        }
        // The control's current state is put aside, so a button that is merely greyed or checked
        // at the moment does not cause a rebuild.
        compared.fsState = TBSTATE_ENABLED;
        if (zylmain::isDropDownCommand(UINT(wanted.idCommand))) wanted.fsStyle |= TBSTYLE_DROPDOWN;
        std::fill(std::begin(wanted.bReserved), std::end(wanted.bReserved), BYTE(0));
        differ = !sameButton(wanted, compared);
    }

    if (differ || resetBitmaps) {
        // Deleting from the end keeps the remaining indexes valid. The buttons go before the
        // placements, so none is left pointing at a removed image.
        for (int i = present - 1; i >= 0; --i) SendMessage(TB_DELETEBUTTON, WPARAM(i));
        if (resetBitmaps)
            while (!m_listBitmaps.IsEmpty()) DeleteBarBitmap(m_listBitmaps.GetHeadPosition(), TRUE);
        bool allAdded = true;
        unsigned firstImage = unsigned(-1);
        UINT previousBitmap = 0;
        for (int i = 0; i < count; ++i) {
            // Consecutive records with the same bitmap share one start index. For bitmap ids 7, 7,
            // 0, 7 it is reset at the first, third and fourth record, and AddButton then looks the
            // bitmap up again.
            if (records[i].nBitmapID != previousBitmap) firstImage = unsigned(-1);
            previousBitmap = records[i].nBitmapID;
            if (!AddButton(&records[i], &firstImage)) allAdded = false;
        }
        if (!allAdded) {
            NormalizeSeparators();
            // The handle is saved because the callback may destroy the bar, after which no member
            // may be read. The lock then drops its pointer instead of enabling refresh on a dead
            // bar.
            const HWND window = m_hWnd;
            if (!HOSABarCallback(ZYLBARCHANGE_REBUILT, this, 0) && !::IsWindow(window)) {
                lock.drop();
                return FALSE;
            }
        }
    }
    if (CFrameWnd* target = zylmain::updateTargetOf(this)) UpdateCmdUI(target, TRUE, 0);
    // Refresh is enabled before the notices go out. The lock is then empty, so it does nothing
    // more with the bar when the function returns, whatever the callback did.
    lock.release();
    if (m_pfnChange) m_pfnChange(ZYLBARCHANGE_REBUILT, this, 0);
    NMTOOLBAR record{};
    // No single button is meant, as the whole bar was rebuilt.
    record.iItem = -1;
    NotifyOwner(TBN_TOOLBARCHANGE, &record);
    return TRUE;
}

BOOL CZylToolBar::SetButtonsOfBarID(UINT id, const tagZYLBUTTONINFO* records, int count) {
    BOOL result = TRUE;
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        // The position moves on before the rebuild, which may run host code. After a failed
        // rebuild it is taken from the head again, since the saved one may no longer be valid.
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        if (!bar->m_hWnd || UINT(bar->GetDlgCtrlID()) != id) continue;
        if (zylmain::rebuildingForTexts() && (bar->m_dwFlags & (ZYLBAR_TEXTBELOW | ZYLBAR_TEXTRIGHT))) {
            // TB_ADDSTRING reads a list of strings closed by an extra zero, hence the two zeros.
            static const char kNoStrings[2] = {'\0', '\0'};
            bar->SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kNoStrings));
        }
        if (!bar->SetButtonsOfToolBar(records, count)) {
            // A bar died meanwhile: the registry changed, start again.
            result = FALSE;
            pos = m_ToolBarList.GetHeadPosition();
        }
    }
    return result;
}

// firstImage is the start index of the current bitmap, kept by the caller between records; -1
// means it must be loaded first. lastPlacedImageCount belongs to the same bitmap, so the caller
// must reset firstImage whenever the bitmap changes. FALSE means that the control gained no
// button.
BOOL CZylToolBar::AddButton(const tagZYLBUTTONINFO* record, unsigned* firstImage) {
    TBBUTTON button = record->button;
    std::fill(std::begin(button.bReserved), std::end(button.bReserved), BYTE(0));
    if (record->nBitmapID) {
        CBarBitmap* placedNow = nullptr;
        if (*firstImage == unsigned(-1)) {
            placedNow = LoadBitmap(record->nBitmapID);
            if (placedNow) {
                *firstImage = placedNow->GetStartIndex();
                lastPlacedImageCount = placedNow->GetBitmap()->GetImageCount();
            }
        }
        const int image = record->button.iBitmap;
        // With start 20 and 8 images, image 3 becomes 23, while image 8 lies past the end and gets
        // the fallback. firstImage is then -1 again, so the next record does not count from the
        // fallback's start.
        if (*firstImage == unsigned(-1) || image >= lastPlacedImageCount) {
            // The host's fallback image stands in for a missing one.
            if (placedNow) CheckDeleteBitmap(int(placedNow->GetStartIndex()));
            *firstImage = unsigned(-1);
            CBarBitmap* fallback = LoadBitmap(zylmain::kFallbackBitmap);
            if (!fallback) return FALSE;
            button.iBitmap = int(fallback->GetStartIndex()) + zylmain::kFallbackImage;
        } else {
            button.iBitmap = image < 0 ? -1 : int(*firstImage) + image;
        }
    } else if (!isSeparator(button)) {
        // A button without a bitmap shows no image. A separator is left alone, because the control
        // reads its iBitmap as a width.
        button.iBitmap = -1;
    }
    // The record's string index is not used, since string indexes belong to the control they were
    // added to; ButtonLabel supplies the one for this bar.
    button.iString = -1;
    if (button.idCommand && !isSeparator(button)) {
        if (zylmain::isDropDownCommand(UINT(button.idCommand))) button.fsStyle |= TBSTYLE_DROPDOWN;
        INT_PTR label = -1;
        if (ButtonLabel(UINT(button.idCommand), &label)) {
            button.iString = label;
            button.fsStyle |= TBSTYLE_AUTOSIZE;
        }
    }
    const int before = GetCount();
    SendMessage(TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&button));
    return GetCount() == before + 1;
}

// Translates the bitmap's own image number into the control's index, for example start 12 plus
// image 3 gives 15, and returns the first button showing it. The search goes on to further
// placements of the same bitmap; -1 means none was found.
int CZylToolBar::GetButtonPosByBitmapImage(UINT bitmapID, int image) const {
    if (bitmapID == 0 || image < 0) return -1;
    for (POSITION pos = m_listBitmaps.GetHeadPosition(); pos;) {
        auto* placed = static_cast<CBarBitmap*>(m_listBitmaps.GetNext(pos));
        if (placed->GetBitmap()->GetBitmapID() != bitmapID) continue;
        const int index = int(placed->GetStartIndex()) + image;
        for (int i = 0; i < GetCount(); ++i) {
            const TBBUTTON button = zylmain::controlButton(m_hWnd, i);
            if (!isSeparator(button) && button.iBitmap == index) return i;
        }
    }
    return -1;
}

// ---- labels ------------------------------------------------------------------------------

BOOL CZylToolBar::ButtonLabel(UINT id, INT_PTR* stringIndex) {
    if (!(m_dwFlags & (ZYLBAR_TEXTBELOW | ZYLBAR_TEXTRIGHT))) return FALSE;
    char buffer[kLabelBuffer] = "";
    HOSAGetMenuLabel(id, buffer, kLabelBuffer, kButtonLabelOptions, 0);
    std::string label = buffer;
    if (label.empty()) return FALSE;
    // The limit counts characters and includes the dots: with a limit of 20, a label of 25
    // characters keeps 17 plus "...". utf8PrefixOfChars turns characters into bytes for substr, so
    // no character is cut in half.
    const size_t most = std::min<size_t>(barGetMaxButtonText(GetBarID()), kLabelBuffer);
    if (zylmain::utf8Length(label) > most)
        label = label.substr(0, zylmain::utf8PrefixOfChars(label, most >= 3 ? most - 3 : 0)) + "...";
    // The control cannot remove single strings, so the map remembers what was added. Without it
    // every rebuild would add the same labels again.
    if (!m_pStringMap) m_pStringMap = new CMapStringToPtr(10);
    void* known = nullptr;
    if (m_pStringMap->Lookup(label.c_str(), known)) {
        *stringIndex = reinterpret_cast<INT_PTR>(known) - 1;
        return TRUE;
    }
    // The string must end in two zeros, as TB_ADDSTRING takes a list and reads on to the empty
    // entry.
    std::string list = label;
    list.append(2, '\0');
    const auto added = INT_PTR(SendMessage(TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list.data())));
    if (added < 0) return FALSE;
    // Values are the string index + 1, so that index 0 is no null pointer.
    (*m_pStringMap)[label.c_str()] = reinterpret_cast<void*>(added + 1);
    *stringIndex = added;
    return TRUE;
}

// Without an entry of its own, an id gets the host's default; id 0 gives 0.
DWORD barGetMaxButtonText(UINT id) {
    for (const MaxLabel& entry : maxLabels())
        if (entry.id == id) return entry.length;
    return id == 0 ? 0 : DWORD(zylmain::defaultMaxButtonLabel());
}

DWORD barSetMaxButtonText(UINT id, DWORD length) {
    const DWORD previous = barGetMaxButtonText(id);
    // A request for 300 becomes 255 and one for 2 becomes 5, which leaves two characters in front
    // of the dots. Labels already on a bar stay as they are until they are fetched again.
    length = std::max<DWORD>(5, std::min<DWORD>(255, length));
    for (MaxLabel& entry : maxLabels())
        if (entry.id == id) {
            entry.length = length;
            return previous;
        }
    maxLabels().push_back({id, length});
    return previous;
}

// Returns the text flags in force before, or 0 when there is no bar. If both flags are requested,
// text to the right wins.
DWORD barShowButtonText(HWND window, DWORD mode) {
    CZylToolBar* bar = CZylToolBar::GetBarByWindow(window);
    if (!bar || !bar->m_hWnd) return 0;
    const DWORD flags = bar->GetFlags();
    const DWORD previous = flags & (ZYLBAR_TEXTBELOW | ZYLBAR_TEXTRIGHT);
    DWORD text = 0;
    if (mode & ZYLBAR_TEXTRIGHT)
        text = ZYLBAR_TEXTRIGHT;
    else if (mode & ZYLBAR_TEXTBELOW)
        text = ZYLBAR_TEXTBELOW;
    // The flags must be set before the rebuild, because ButtonLabel reads them to decide whether a
    // button gets a label.
    bar->SetFlags((flags & ~DWORD(ZYLBAR_TEXTBELOW | ZYLBAR_TEXTRIGHT)) | text);
    if (text == ZYLBAR_TEXTRIGHT)
        bar->ModifyStyle(0, TBSTYLE_LIST);
    else
        bar->ModifyStyle(TBSTYLE_LIST, 0);
    if (const UINT id = bar->GetBarID()) {
        // The snapshot of this bar supplies the records for the bars sharing its id, and must live
        // until SetButtonsOfBarID has returned.
        CZylButtons snapshot(bar);
        int count = 0;
        tagZYLBUTTONINFO* records = snapshot.GetInfo(&count);
        // The earlier value is put back afterwards, so a nested call does not end the switch of
        // the outer one.
        const bool wasSwitching = textsSwitching;
        textsSwitching = true;
        CZylToolBar::SetButtonsOfBarID(id, records, count);
        textsSwitching = wasSwitching;
    }
    // The rebuild may have destroyed the bar, so the window is checked before the object is used
    // again.
    if (::IsWindow(window))
        if (CFrameWnd* frame = bar->GetParentFrame()) frame->RecalcLayout();
    return previous;
}

BOOL dlgBarSetButtons(CZylToolBar* bar, const tagHOSABUTTON* buttons, int count) {
    if (!bar || count < 0 || (count > 0 && !buttons)) return FALSE;
    // The extra record keeps the array from being empty when count is 0. The records are zeroed
    // and serve only during the call below.
    auto* records = new (std::nothrow) tagZYLBUTTONINFO[size_t(count) + 1]();
    if (!records) {
        OutOfMemoryError();
        return FALSE;
    }
    for (int i = 0; i < count; ++i) {
        TBBUTTON& button = records[i].button;
        records[i].nBitmapID = buttons[i].nBitmapID;
        button.iBitmap = int(buttons[i].nImage);
        button.idCommand = int(buttons[i].nCommand);
        button.fsState = TBSTATE_ENABLED;
        // An entry without a bitmap becomes a separator, and its nImage then acts as the
        // separator's width.
        button.fsStyle = buttons[i].nBitmapID ? TBSTYLE_BUTTON : TBSTYLE_SEP;
        button.dwData = 0;
        button.iString = -1;
    }
    const BOOL result = bar->SetButtonsOfToolBar(records, count);
    delete[] records;
    return result;
}
