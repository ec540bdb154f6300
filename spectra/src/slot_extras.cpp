// A slot's extras (labels, markers, information, history) copied into
// another slot, overlay references, dates and confirmations.
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include "helpers.h"
#include "info.h"
#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylutil/texts.h"

// Copies chosen extras from one slot to another, reports a slot's date and time as text, and asks
// before a slot is deleted or overwritten. The copy and the date text take slot numbers, where
// number - 1 is the index, while the confirmations take an index directly. In the copy, 0 is
// refused rather than read as the active slot, and N + 1 is allowed. The bits of `what` combine,
// so 5 copies labels and history but no information.
void vurCopyExtendedProps(WORD target, WORD source, BYTE what) {
    const WORD highest = vurSlotCount() + 1;
    if (target == 0 || source == 0 || target > highest || source > highest || !vurTableExists()) {
        MessageBeep(0);
        return;
    }
    tagSPCSLOT& t = *vurSlot(target - 1);
    const tagSPCSLOT& s = *vurSlot(source - 1);
    if (what & 1) vurCopyLabels(t, s);
    if (what & 2) vurCopyInfo(t, s);
    if (what & 4) {
        t.history = s.history;
        t.historyFlag = 1;
    }
    vurRefreshItem(target);
}

void vurGetDateTimeText(WORD number, char* out, DWORD size, DWORD part) {
    if (!out || size == 0) return;
    out[0] = 0;
    const WORD index = vurIndexOfNumber(number, vurSlotCount() + 1);
    const tagSPCSLOT* slot = vurSlot(index);
    if (!slot) return;
    std::string text;
    char formatted[80] = "";
    // The sources are tried in order: header texts if both are filled, then the stamp, then the
    // file's modification time. A stamp year of 0 means there is no stamp.
    if (slot->header.date[0] && slot->header.time[0]) {
        text = std::string(slot->header.date) + ", " + slot->header.time;
    } else if (slot->stamp[5] != 0) {
        struct tm t {};
        t.tm_sec = slot->stamp[0];
        t.tm_min = slot->stamp[1];
        t.tm_hour = slot->stamp[2];
        t.tm_mday = slot->stamp[3];
        t.tm_mon = slot->stamp[4];
        t.tm_year = slot->stamp[5];
        utlFormatDateTime(&t, formatted, sizeof formatted, UTL_DATETIME);
        text = formatted;
    } else {
        struct stat info {};
        if (slot->path[0] && stat(slot->path, &info) == 0) {
            struct tm t {};
            localtime_r(&info.st_mtime, &t);
            utlFormatDateTime(&t, formatted, sizeof formatted, UTL_DATETIME);
            text = formatted;
        }
    }
    const size_t comma = text.find(',');
    std::string piece;
    // The text splits at its first comma, and the + 2 skips the comma and the blank: "12.03.2001,
    // 14:05" gives "12.03.2001" for part 1 and "14:05" for part 2. Without a comma, part 1 is the
    // whole text and part 2 is empty.
    if (part == 1) piece = text.substr(0, comma);
    else if (part == 2) piece = comma == std::string::npos ? "" : text.substr(std::min(text.size(), comma + 2));
    else if (part == 4) piece = text;
    vurCopyText(out, size, piece.c_str());
}

bool vurConfirmDelete(WORD index) {
    // The question is asked only while option bit 1 is set; No is the default button.
    if (!(spectra::module().options & 1)) return true;
    const tagSPCSLOT* slot = vurSlot(index);
    return vurWarningText(nullptr, 1520, slot ? slot->header.title : "", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
           IDNO;
}

bool vurConfirmCopy(WORD index) {
    if (!(spectra::module().options & 2)) return true;
    const tagSPCSLOT* slot = vurSlot(index);
    // An empty slot is named by string 1004, the same text its item carries in the image manager.
    const std::string title = slot && slot->inUse ? slot->header.title : vurString(1004);
    return vurWarningText(nullptr, 1521, title.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDNO;
}
