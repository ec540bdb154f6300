// The texts of the auto text's kinds.
#include "auto_text.h"

#include "report_accessors.h"
#include "report_doc.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "time_property.h"

#include <zylutil/profile.h>
#include <zylutil/system.h>
#include <zylutil/texts.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

constexpr const char* kUnset = "<AutoText>";
constexpr const char* kUnknownKind = "<ERROR>";
constexpr int kDateLength = 81;
constexpr int kTimeLength = 80;
constexpr DWORD kRegistryValueLength = 300;

// A component that lies in no report model, such as one not yet inserted, is computed against the
// current model.
CZylReportModel* modelOf(const CODComponent& component) {
    if (auto* model = dynamic_cast<CZylReportModel*>(component.GetModel())) return model;
    return repGetCurrentModel(TRUE);
}

// False for a null model too, so pageNumberText can use the model after this one test.
bool inDocument(const CZylReportModel* model) { return model && model->GetReportType() == "Document"; }

// Lists a parent before its children; the component passed in is itself left out.
void collectTree(CODComponent* component, std::vector<CODComponent*>& out) {
    for (int i = 0; i < component->GetChildCount(); ++i) {
        CODComponent* child = component->GetChild(i);
        out.push_back(child);
        collectTree(child, out);
    }
}

CString registryText(const char* name) {
    HKEY key = nullptr;
    if (utlOpenRegistryKey(UTL_KEY_USER, KEY_READ, &key) != ERROR_SUCCESS) return kUnset;
    // One byte longer than the size offered to the registry, because a stored string may come
    // without its terminator. A value of more than 300 bytes makes the read fail and gives the
    // filler text.
    char value[kRegistryValueLength + 1] = "";
    DWORD size = kRegistryValueLength;
    DWORD type = 0;
    const LONG read = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    // Closed before the result is tested, so that the early return does not leave the key open.
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ) return kUnset;
    value[std::min<DWORD>(size, kRegistryValueLength)] = '\0';
    return CString(value);
}

SYSTEMTIME systemTimeOf(const struct tm& t) {
    SYSTEMTIME s{};
    // The C library counts years from 1900 and months from 0: January 2024 comes in as 124 and 0
    // and leaves as 2024 and 1. Weekdays start with Sunday as 0 on both sides.
    s.wYear = WORD(t.tm_year + 1900);
    s.wMonth = WORD(t.tm_mon + 1);
    s.wDay = WORD(t.tm_mday);
    s.wDayOfWeek = WORD(t.tm_wday);
    s.wHour = WORD(t.tm_hour);
    s.wMinute = WORD(t.tm_min);
    s.wSecond = WORD(t.tm_sec);
    return s;
}

// The user's pattern written with the letters of the date dialog: "D" day,
// "Y" year, "m" month.
CString datePicture() {
    char pattern[kDateLength] = "";
    appGetProfileString("Report", "UserDate", "\\\\\\", pattern, sizeof pattern, 0);
    for (char* c = pattern; *c; ++c) {
        // GetDateFormat takes small d and y but a capital M, so "DD.mm.YYYY" becomes "dd.MM.yyyy".
        if (*c == 'D') *c = 'd';
        else if (*c == 'Y') *c = 'y';
        else if (*c == 'm') *c = 'M';
    }
    return CString(pattern);
}

// Whatever is neither created nor saved counts as printed, so the caller must first make sure that
// the mode is one of these three.
int timePropertyOf(int mode) {
    if (mode == REP_AUTO_CREATED) return REP_PROP_TIME_CREATED;
    if (mode == REP_AUTO_SAVED) return REP_PROP_TIME_SAVED;
    return REP_PROP_TIME_PRINTED;
}

}  // namespace

// The mode decides whether the text is due, the kind what it says. With force the text is computed
// even if not due, but `changed` still reports what the mode alone asked for.
CString CZylReportAutoText::ComputeText(int kind, int mode, BOOL force, BOOL& changed) {
    switch (mode) {
        case REP_AUTO_ALWAYS:
        case REP_AUTO_CREATED:
        case REP_AUTO_SAVED:
        case REP_AUTO_PRINTED:
        case REP_AUTO_EVERY_DRAWING: changed = TRUE; break;
        case REP_AUTO_WHILE_CHANGED: {
            const CZylReportModel* model = modelOf(*this);
            changed = model && model->IsModified();
            break;
        }
        case REP_AUTO_ONCE:
            changed = TRUE;
            // Stored before the text is computed, so this drawing still gets its text while the
            // next one finds the mode fixed.
            SetValue(REP_PROP_AUTO_TEXT_MODE, REP_AUTO_FIXED);
            break;
        default: changed = FALSE;
    }
    // The caller must not show this value; it means that nothing was computed.
    if (!changed && !force) return kUnset;
    switch (kind) {
        case REP_AUTO_PAGE_NUMBER: return pageNumberText(false);
        case REP_AUTO_LAST_PAGE: return pageNumberText(true);
        case REP_AUTO_RUNNING_NUMBER: return runningNumberText();
        case REP_AUTO_DATE: return dateText(mode);
        case REP_AUTO_TIME: return timeText(mode);
        case REP_AUTO_USER: return registryText("UserName");
        case REP_AUTO_COMPANY: return registryText("CompanyName");
        default: return kUnknownKind;
    }
}

CString CZylReportAutoText::pageNumberText(bool lastPage) const {
    const CZylReportModel* model = modelOf(*this);
    if (!inDocument(model)) return "0";
    const CZylPageRecord& page = model->GetCurrentPage();
    // The template page has no number of its own, but the last page can still be told there.
    if (!lastPage && page.m_pageNumber == kTemplatePageNumber) return "0";
    // Shifts the count to the chosen first number: with FirstPageNumber 5 the offset is 4, and
    // page 3 shows "7".
    const LONG offset = LONG(repGetModule().m_options.FirstPageNumber) - 1;
    CString text;
    text.Format("%d", int((lastPage ? page.m_highestPage : page.m_pageNumber) + offset));
    return text;
}

// Numbers the running-number texts by their place on the page, not by the order in which they were
// inserted, so moving one can renumber others. Gives "0" when this component is not found in the
// model or its background.
CString CZylReportAutoText::runningNumberText() const {
    CZylReportModel* model = modelOf(*this);
    if (!model) return "0";
    // With FirstAutoNumber 1 and a base of 12 from the model this is 12, so the third field shows
    // "15". Outside a document the count starts at 1.
    LONG base = 0;
    if (inDocument(model)) base = LONG(repGetModule().m_options.FirstAutoNumber) - 1 + model->GetAutoNumberBase();
    std::vector<CODComponent*> all;
    collectTree(model, all);
    if (CODComponent* background = model->GetBackgroundComponent()) collectTree(background, all);
    // Top to bottom, then left to right, by the centres of the bounds.
    auto centre = [](const CODComponent* c) {
        const CRect r = c->GetBounds();
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    // Height decides first, and a single unit is enough: a centre at (50, 10) comes before one at
    // (20, 11). Equal centres keep their order in the tree, so the numbers do not change between
    // drawings.
    std::stable_sort(all.begin(), all.end(), [&](const CODComponent* a, const CODComponent* b) {
        const CPoint pa = centre(a), pb = centre(b);
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
    LONG counter = 0;
    CString text = "0";
    for (const CODComponent* component : all) {
        const auto* autoText = dynamic_cast<const CZylReportAutoText*>(component);
        int kind = -1;
        if (!autoText || !autoText->GetValue(REP_PROP_AUTO_TEXT_KIND, kind)) continue;
        if (kind != REP_AUTO_RUNNING_NUMBER) continue;
        ++counter;
        // The loop runs on after this component has its number, so that the model ends up with the
        // count of the whole page.
        model->SetAutoNumberCount(counter);
        if (autoText == this) text.Format("%d", int(base + counter));
    }
    return text;
}

// Gives the current time, or for the created, saved and printed modes the later of the document's
// time and this component's stamp. May store properties on the component, even during a drawing.
struct tm CZylReportAutoText::shownTime(int mode) {
    const CODPropertyContainer& held = GetProperties();
    // Stamp and zone are filled in once, on first use, and one already present is kept;
    // SetCurrentTime is what renews them.
    if (!held.HasProperty(REP_PROP_AUTO_TEXT_ZONE) || !held.HasProperty(REP_PROP_AUTO_TEXT_STAMP)) {
        tzset();
        if (!held.HasProperty(REP_PROP_AUTO_TEXT_ZONE)) SetValue(REP_PROP_AUTO_TEXT_ZONE, int(timezone));
        if (!held.HasProperty(REP_PROP_AUTO_TEXT_STAMP)) SetValue(REP_PROP_AUTO_TEXT_STAMP, int(time(nullptr)));
    }
    struct tm local {};
    if (mode == REP_AUTO_CREATED || mode == REP_AUTO_SAVED || mode == REP_AUTO_PRINTED) {
        int stampTime = 0, zone = 0;
        GetValue(REP_PROP_AUTO_TEXT_STAMP, stampTime);
        GetValue(REP_PROP_AUTO_TEXT_ZONE, zone);
        CODTimeProperty stamp;
        stamp.SetTime(time_t(stampTime), zone);
        CZylReportDoc* document = repGetCurrentDoc(TRUE);
        const CODTimeProperty* documentTime = document ? document->GetTimeProperty(timePropertyOf(mode)) : nullptr;
        // A text stamped at 10:30 in a report saved at 9:00 shows 10:30; once the report is saved
        // at 11:00 it shows 11:00. Without a document time the stamp alone counts.
        if (!documentTime || stamp.IsLaterThan(*documentTime))
            stamp.GetLocalTm(&local);
        else
            documentTime->GetLocalTm(&local);
        return local;
    }
    const time_t now = time(nullptr);
    localtime_r(&now, &local);
    return local;
}

CString CZylReportAutoText::dateText(int mode) {
    const SYSTEMTIME date = systemTimeOf(shownTime(mode));
    char text[kDateLength] = "";
    const int format = appGetProfileInt("Report", "DateFormat", 1, 0);
    int written = 0;
    if (format == 3) {
        const CString picture = datePicture();
        written = GetDateFormat(LOCALE_USER_DEFAULT, 0, &date, picture, text, sizeof text);
    } else if (format == 2) {
        written = GetDateFormat(LOCALE_USER_DEFAULT, DATE_LONGDATE, &date, nullptr, text, sizeof text);
    }
    // Serves the short format and also steps in when the user's picture or the long format yields
    // nothing.
    if (written == 0) GetDateFormat(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, text, sizeof text);
    return CString(text);
}

CString CZylReportAutoText::timeText(int mode) {
    const struct tm local = shownTime(mode);
    char text[kTimeLength] = "";
    // Seconds appear for the value 1 alone; other values give hours and minutes.
    const bool seconds = appGetProfileInt("Report", "TimeSeconds", 0, 0) == 1;
    utlFormatDateTime(&local, text, sizeof text, seconds ? UTL_TIME : UTL_TIME_MINUTES);
    return CString(text);
}
