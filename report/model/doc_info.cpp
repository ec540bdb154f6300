// The document information of the current report and how creating,
// saving and printing fill it.
#include "document_info.h"

#include "rep_util.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"

#include <zylbase/system_facts.h>

#include <cstdint>
#include <cstring>

namespace {

// The application's own key, where the installation keeps who uses it.
constexpr const char* kApplicationKey = "SOFTWARE\\Kelderwick\\Orvantix\\3.0";
constexpr DWORD kRegisteredNameSize = 300;
// Seconds from 1601 (where file times start) to 1970.
constexpr int64_t kFileTimeEpochSeconds = 11644473600LL;

// Null for a stamp that was never set. A current document must exist, as it is used unchecked.
const CODTimeProperty* setStamp(int id) { return repGetCurrentDoc(FALSE)->FindSetTimeProperty(id); }

void setTime(int id, time_t t) { repGetCurrentDoc(FALSE)->GetTimeProperty(id)->SetTimeWithZone(t); }

void getTm(int id, struct tm* out) {
    // Cleared first, because an unset stamp writes nothing and the caller must not be left with
    // its own old fields.
    std::memset(out, 0, sizeof *out);
    if (const CODTimeProperty* stamp = setStamp(id)) stamp->GetLocalTm(out);
}

void getSystemTime(int id, SYSTEMTIME* out) {
    std::memset(out, 0, sizeof *out);
    if (const CODTimeProperty* stamp = setStamp(id)) stamp->GetSystemTime(out);
}

// The stamp's instant itself: the wall clock it was taken at, less the
// offset in force there and then.
void getFileTime(int id, FILETIME* out) {
    out->dwLowDateTime = out->dwHighDateTime = 0;
    const CODTimeProperty* stamp = setStamp(id);
    if (!stamp) return;
    // A file time counts units of 100 nanoseconds, ten million to the second. An instant of 0
    // (1970) gives 11644473600 * 10000000 = 116444736000000000 ticks, split into high 0x019DB1DE
    // and low 0xD53E8000. The instant is widened to 64 bits before the addition, as the epoch
    // offset alone does not fit in 32.
    const uint64_t ticks = uint64_t((int64_t(stamp->GetInstant()) + kFileTimeEpochSeconds) * 10000000LL);
    out->dwLowDateTime = DWORD(ticks & 0xFFFFFFFFu);
    out->dwHighDateTime = DWORD(ticks >> 32);
}

BOOL getText(DWORD id, CString& out) {
    out.Empty();
    return repGetCurrentModel(FALSE)->GetValue(id, out);
}

// A null text is stored as an empty string, so callers may pass null to blank a field.
void setText(DWORD id, LPCSTR text) { repGetCurrentModel(FALSE)->SetValue(id, CString(text ? text : "")); }

}  // namespace

CString repReadRegisteredName(LPCSTR valueName) {
    // Starts empty, and the read's result is not examined: when nothing is written, the empty
    // string is what goes back.
    char buffer[kRegisteredNameSize] = "";
    regGetValue(HKEY_LOCAL_MACHINE, kApplicationKey, valueName, buffer, sizeof buffer);
    return buffer;
}

void repSetCreatedTime(time_t t) { setTime(REP_PROP_TIME_CREATED, t); }
void repSetSavedTime(time_t t) { setTime(REP_PROP_TIME_SAVED, t); }
void repSetPrintedTime(time_t t) { setTime(REP_PROP_TIME_PRINTED, t); }
void repGetCreatedTime(struct tm* out) { getTm(REP_PROP_TIME_CREATED, out); }
void repGetSavedTime(struct tm* out) { getTm(REP_PROP_TIME_SAVED, out); }
void repGetPrintedTime(struct tm* out) { getTm(REP_PROP_TIME_PRINTED, out); }
void repGetCreatedSystemTime(SYSTEMTIME* out) { getSystemTime(REP_PROP_TIME_CREATED, out); }
void repGetSavedSystemTime(SYSTEMTIME* out) { getSystemTime(REP_PROP_TIME_SAVED, out); }
void repGetPrintedSystemTime(SYSTEMTIME* out) { getSystemTime(REP_PROP_TIME_PRINTED, out); }
void repGetCreatedFileTime(FILETIME* out) { getFileTime(REP_PROP_TIME_CREATED, out); }
void repGetSavedFileTime(FILETIME* out) { getFileTime(REP_PROP_TIME_SAVED, out); }
void repGetPrintedFileTime(FILETIME* out) { getFileTime(REP_PROP_TIME_PRINTED, out); }

BOOL repGetAuthor(CString& out) { return getText(REP_PROP_AUTHOR, out); }
BOOL repGetCompany(CString& out) { return getText(REP_PROP_COMPANY, out); }
BOOL repGetLastSavedBy(CString& out) { return getText(REP_PROP_LAST_SAVED_BY, out); }
void repSetAuthor(LPCSTR text) { setText(REP_PROP_AUTHOR, text); }
void repSetCompany(LPCSTR text) { setText(REP_PROP_COMPANY, text); }
void repSetLastSavedBy(LPCSTR text) { setText(REP_PROP_LAST_SAVED_BY, text); }
void repSetLastPrintedBy(LPCSTR text) { setText(REP_PROP_LAST_PRINTED_BY, text); }
void repSetReportTitle(LPCSTR text) { setText(REP_PROP_TITLE, text); }

// The report file's name; a report never saved has only its title.
void repFormatContainerTitle(CString& out) {
    const CZylReportDoc* document = repGetCurrentDoc(FALSE);
    // An empty path counts as never saved too. The names go in as arguments of %s, not as the
    // format itself, so a percent sign in a title is copied literally.
    if (document->IsUntitled() || document->GetPathName().IsEmpty()) out.Format("%s", static_cast<LPCSTR>(document->GetTitle()));
    else out.Format("%s", repFileName(static_cast<LPCSTR>(document->GetPathName())).c_str());
}

int repGetPageCount() {
    const CZylPageRecord& page = repGetCurrentModel(FALSE)->GetCurrentPage();
    // A first page below 1 or a reversed range counts as no pages. Otherwise both ends count: 3 to
    // 7 gives 5, and 4 to 4 gives 1.
    if (page.m_lowestPage < 1 || page.m_highestPage < page.m_lowestPage) return 0;
    return int(page.m_highestPage - page.m_lowestPage + 1);
}

int repGetPageNumberOffset() { return int(repGetModule().m_options.FirstPageNumber) - 1; }
int repGetAutoNumberOffset() { return int(repGetModule().m_options.FirstAutoNumber) - 1; }

const CODTimeProperty* CZylReportDoc::FindSetTimeProperty(int id) const {
    // The first entry with the identifier decides: one that is there but unset answers null just
    // like one that is missing. The pointer still belongs to m_times.
    for (const auto& time : m_times)
        if (time->HasId(id)) return time->IsSet() ? time.get() : nullptr;
    return nullptr;
}

// Fills this document's own stamp and model, where the free functions above go through the current
// report. Author and company are overwritten whatever they held, unlike in StampSaved.
void CZylReportDoc::InitDocumentInfo() {
    const CString user = repReadRegisteredName("UserName");
    const CString company = repReadRegisteredName("CompanyName");
    GetTimeProperty(REP_PROP_TIME_CREATED)->SetTimeWithZone(std::time(nullptr));
    GetModel().SetValue(REP_PROP_AUTHOR, user);
    GetModel().SetValue(REP_PROP_COMPANY, company);
}

void CZylReportDoc::StampSaved() {
    CZylReportModel& model = GetModel();
    const CString user = repReadRegisteredName("UserName");
    GetTimeProperty(REP_PROP_TIME_SAVED)->SetTimeWithZone(std::time(nullptr));
    // The saving user is replaced at each save, whereas the author below is filled in only while
    // empty.
    model.SetValue(REP_PROP_LAST_SAVED_BY, user);
    CString text;
    model.GetValue(REP_PROP_AUTHOR, text);
    if (text.IsEmpty()) model.SetValue(REP_PROP_AUTHOR, user);
    text.Format("%s", static_cast<LPCSTR>(GetTitle()));
    model.SetValue(REP_PROP_TITLE, text);
    // The variable still holds the title here; without emptying it, a lookup that writes nothing
    // would make the company look present.
    text.Empty();
    model.GetValue(REP_PROP_COMPANY, text);
    if (text.IsEmpty()) model.SetValue(REP_PROP_COMPANY, repReadRegisteredName("CompanyName"));
}

// Changes the print time and the printing user alone; author, company and title stay as they are.
void CZylReportDoc::StampPrinted() {
    GetTimeProperty(REP_PROP_TIME_PRINTED)->SetTimeWithZone(std::time(nullptr));
    GetModel().SetValue(REP_PROP_LAST_PRINTED_BY, repReadRegisteredName("UserName"));
}
