// The report's pages as the model moves through them: each page is its
// template's layer (read only when it changes) with the page's own file on
// top; leaving a page stores it first.
#include "image_component.h"
#include "rep_util.h"
#include "report_controller.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_variables.h"
#include "edit_bar.h"
#include "report_view.h"

#include <afx/archive.h>

#include <memory>
#include <vector>

namespace {

constexpr LONG kNoPage = LONG(0x80000000);
// Locations of the page model's errors (source file 512).
constexpr LONG kNoStoreArchive = 5120021;
constexpr LONG kNoTemplateArchive = 5120041;
constexpr LONG kNoLoadArchive = 5120081;
constexpr LONG kPageOutside = 5120201;
constexpr LONG kNoLastPage = 5120221;
constexpr LONG kRangeReversed = 5120241;
constexpr LONG kRangeTooLow = 5120242;
constexpr LONG kNoTemplateName = 5120321;
constexpr LONG kNoCurrentPage = 5120401;
constexpr LONG kOnlyPage = 5120421;
constexpr LONG kCopyOutside = 5120422;
constexpr int kLocked = 1049;
constexpr int kNoPages = 1005;
constexpr int kNoTemplates = 1023;

// One page change at a time in the module.
bool g_pageChangeRunning = false;

// Fills `list` anew through `read`; a kind without templates (1023) leaves
// it with what was read.
template <typename Read>
void readTemplateNames(std::vector<CString>& list, Read read) {
    list.clear();
    std::vector<std::string> names;
    try {
        read(names);
    } catch (CZylException* e) {
        if (repErrorNumber(e) != kNoTemplates) throw;
        e->Delete();
    }
    for (const std::string& name : names) list.push_back(name.c_str());
}

}  // namespace

// Off while a page is exchanged: the viewport draws no half-read page.
static void enableDrawing(CZylReportDoc* document, BOOL on) {
    if (CZylReportView* view = document ? document->GetReportView() : nullptr) view->GetViewport().EnableDrawing(on);
}

void CZylReportModel::RefreshView() {
    CZylReportView* view = m_document ? m_document->GetReportView() : nullptr;
    if (CZylReportController* controller = view ? view->GetViewport().GetController() : nullptr)
        controller->EndTextEdit(0, 0, 0);
}

// The archive that report storage opened, closed normally when the work is
// done and aborted when it fails.
template <typename Work>
static void withPageArchive(CZylReportDatabase& database, UINT mode, CZylPageRecord& record, UINT selection,
                            LONG noArchive, Work work) {
    CArchive* ar = nullptr;
    database.OpenPageArchive(&ar, mode, &record, selection);
    if (!ar) repThrowError(1001, noArchive);
    try {
        work(*ar);
    } catch (...) {
        try {
            database.ClosePageArchive(1);
        } catch (CException* e) {
            e->Delete();
        }
        throw;
    }
    database.ClosePageArchive(0);
}

void CZylReportModel::readPageFile(const CZylPageRecord& record, UINT flags) {
    CZylPageRecord located = record;
    const UINT selection = (flags & REP_READ_TEMPLATE) ? 2 : 1;
    BOOL damaged = FALSE;
    withPageArchive(m_database, 1, located, selection, kNoLoadArchive,
                    [&](CArchive& ar) { damaged = ReadPageArchive(ar, located, flags); });
    if (selection == 2) ++m_templateReads;
    // A repaired page is written back at once. A template read under a
    // document page has given its static group to the background already,
    // so it is repaired on every read instead of being stored without it.
    if (damaged) {
        if (m_current.m_pageNumber != kTemplatePageNumber)
            SavePage(nullptr);
        else if (IsTemplateReport())
            SavePageAsTemplate(located.m_templateName);
    }
}

// A page whose template name has no template page gets the empty layer.
void CZylReportModel::loadTemplateOfPage(LONG pageNumber) {
    const CString oldName = m_current.m_templateName;
    CString newName = m_newPageTemplate;
    if (pageNumber != kNewPageNumber) {
        CZylPageRecord row;
        m_database.ReadPageByNumber(&row, nullptr, pageNumber, nullptr);
        newName = row.m_templateName;
    }
    if (repIsEmptyTemplateName(newName) || newName.IsEmpty()) {
        ResetPage(TRUE);
        m_current.m_templateName = newName;
        m_current.m_templateId = 0;
        return;
    }
    if (pageNumber != kNewPageNumber && !oldName.IsEmpty() && oldName.CompareNoCase(newName) == 0 &&
        !(!IsTemplateReport() && m_current.m_pageNumber == kTemplatePageNumber))
        return;
    const UINT newPage = pageNumber == kNewPageNumber ? UINT(REP_READ_NEW_PAGE) : 0u;
    const UINT flags = UINT(REP_READ_TEMPLATE) | UINT(REP_READ_BACKGROUND) | newPage;
    readPageFile(CZylPageRecord(newName), flags);
}

int CZylReportModel::LoadPage(LONG pageNumber) {
    loadTemplateOfPage(pageNumber);
    readPageFile(CZylPageRecord(pageNumber), REP_READ_NEW_PAGE | REP_READ_PAGE);
    repRefreshVariablesOf(*this);
    UpdateAllViews(OD_UPDATE_ALL);
    return 0;
}

int CZylReportModel::GotoPage(LONG pageNumber, BOOL save) {
    RefreshView();
    if (pageNumber == m_current.m_pageNumber || g_pageChangeRunning) {
        repUpdatePageBox();
        return 0;
    }
    if (pageNumber < kLowestPageBound || pageNumber < m_current.m_lowestPage || pageNumber > m_current.m_highestPage)
        repThrowError(1011, kPageOutside);
    g_pageChangeRunning = true;
    // The lock of a page that failed to load is not carried to the next.
    const BOOL leavingFailedLoad = m_loadFailed;
    m_loadFailed = FALSE;
    enableDrawing(m_document, FALSE);
    try {
        const BOOL locked = IsLocked();
        if (IsModified() && m_document) m_document->SetModifiedFlag(TRUE);
        if (save && !locked) SavePage(nullptr);
        LoadPage(pageNumber);
        applyPageSize();
        UpdateAllViews(OD_UPDATE_ALL);
        if (locked && !leavingFailedLoad)
            if (CODEditProperties* edit = GetEditProperties()) edit->SetReadOnly(TRUE);
    } catch (...) {
        g_pageChangeRunning = false;
        enableDrawing(m_document, TRUE);
        m_loadFailed = TRUE;
        // What a failed load left is no page: it is never stored over one.
        ResetPage(TRUE);
        if (CODEditProperties* edit = GetEditProperties()) edit->SetReadOnly(TRUE);
        throw;
    }
    g_pageChangeRunning = false;
    enableDrawing(m_document, TRUE);
    repUpdatePageBox();
    return 0;
}

// The images that picture components show, a zoom target's being its
// source's: written as rows of PageImage, which keep them from being purged
// as unused. The root counts too: a picture may be the whole global data.
std::vector<LONG> CZylReportModel::CollectImageIds(CODComponent* root) {
    if (!root) return {};
    CODComponentSet all;
    CRepUtil::CollectComponentTree(root, &all, FALSE);
    std::vector<LONG> images;
    for (int i = 0; i < all.GetSize(); ++i)
        if (const auto* picture = dynamic_cast<const CZylReportImageComponent*>(all.GetAt(i))) {
            const LONG image = picture->GetImage(TRUE);
            if (image != kNoPage) images.push_back(image);
        }
    return images;
}

int CZylReportModel::SavePage(CZylPageRecord* copyOut) {
    if (IsLocked()) return kLocked;
    withPageArchive(m_database, 0, m_current, 1, kNoStoreArchive, [&](CArchive& ar) {
        m_database.WritePageImages(m_current.m_pageId, CollectImageIds(this));
        WritePageArchive(ar);
    });
    if (m_autoNumberCount >= 0) m_database.SetAutoNumberCount(m_current, m_autoNumberCount);
    m_current.m_stored = 1;
    SetModified(FALSE);
    if (copyOut) *copyOut = m_current;
    return 0;
}

// A locked report keeps its templates as they are, like its pages.
int CZylReportModel::SavePageAsTemplate(const CString& name) {
    if (name.IsEmpty()) repThrowError(1001, kNoTemplateArchive);
    if (IsLocked()) return kLocked;
    // The save-as dialog for a page without a template comes with the shell.
    if (repIsEmptyTemplateName(name)) return 1001;
    BOOL isNew = TRUE;
    for (const CString& known : m_pageTemplates)
        if (known.CompareNoCase(name) == 0) isNew = FALSE;
    LONG templateId = kNoPage;
    if (isNew) m_database.AddPageTemplate(&templateId, name);
    GroupStaticComponents();
    CZylPageRecord record(name);
    record.m_pageNumber = kTemplatePageNumber;
    record.m_stored = !isNew;
    record.m_templateId = templateId;
    try {
        withPageArchive(m_database, 0, record, 2, kNoTemplateArchive, [&](CArchive& ar) {
            m_database.WritePageImages(record.m_pageId, CollectImageIds(this));
            WritePageArchive(ar);
        });
    } catch (...) {
        DissolveStaticGroup();
        throw;
    }
    m_database.SetDefaultPageTemplate(name);
    DissolveStaticGroup();
    if (isNew) m_pageTemplates.push_back(name);
    SetModified(FALSE);
    return 0;
}

int CZylReportModel::ApplyPageTemplate(const CString& name) {
    if (name.IsEmpty()) repThrowError(1001, kNoTemplateName);
    if (repIsEmptyTemplateName(name)) {
        ResetPage(TRUE);
        m_current.m_templateId = 0;
        m_current.m_pageNumber = kTemplatePageNumber;
    } else {
        readPageFile(CZylPageRecord(name), REP_READ_TEMPLATE | REP_READ_BACKGROUND);
        DissolveStaticGroup();
        UpdateAllViews(OD_UPDATE_ALL);
    }
    SetPageBackground(TRUE);
    return 0;
}

int CZylReportModel::GetPageNumberRange() {
    try {
        m_database.GetPageNumberRange(&m_current.m_lowestPage, &m_current.m_highestPage);
    } catch (CZylException* e) {
        if (repErrorNumber(e) != kNoPages) throw;
        e->Delete();
        return 0;
    }
    return 1;
}

int CZylReportModel::OpenReport(BOOL newReport) {
    m_current.m_lowestPage = m_current.m_highestPage = kNoPage;
    if (newReport) {
        m_database.SetReportType(std::string(m_reportKind));
        m_database.SetReportID(std::string(m_reportId));
        m_database.StoreFilesFolder();
    } else {
        std::string text;
        m_database.GetReportType(text);
        SetReportType(text.c_str());
        m_database.GetReportID(text);
        SetReportID(text.c_str());
        m_database.ReadFilesFolder();
        m_database.SyncFilesFolder();
    }
    const int hasPages = GetPageNumberRange();
    readTemplateNames(m_pageTemplates, [&](std::vector<std::string>& names) { m_database.ReadPageTemplateNames(names); });
    for (LONG kind : {1, 2})
        readTemplateNames(m_componentTemplates[kind - 1], [&](std::vector<std::string>& names) {
            m_database.ReadComponentTemplateNames(names, kind);
        });
    std::string defaultTemplate;
    m_database.GetDefaultPageTemplate(defaultTemplate);
    m_newPageTemplate = defaultTemplate.c_str();
    LoadGlobals();
    if (!hasPages) {
        if (IsTemplateReport())
            ApplyPageTemplate(m_newPageTemplate.IsEmpty() ? CString("empty") : m_newPageTemplate);
        else
            loadTemplateOfPage(kNewPageNumber);
        m_current.m_lowestPage = m_current.m_highestPage = 1;
        m_current.m_pageNumber = IsTemplateReport() ? kTemplatePageNumber : 1;
        m_current.m_stored = 0;
        return 0;
    }
    if (m_current.m_highestPage < m_current.m_lowestPage) repThrowError(1001, kRangeReversed);
    if (m_current.m_lowestPage < kLowestPageBound) repThrowError(1001, kRangeTooLow);
    const LONG lowest = m_current.m_lowestPage, highest = m_current.m_highestPage;
    if (newReport && !IsTemplateReport())
        loadTemplateOfPage(kNewPageNumber);
    else
        LoadPage(lowest);
    m_current.m_lowestPage = lowest;
    m_current.m_highestPage = highest;
    return 0;
}

int CZylReportModel::SaveReport() {
    // Waiting record groups are named and saved as templates (the person
    // may leave them unsaved) and give the page back before it is stored.
    m_recordQueue.SaveAll(TRUE, TRUE);
    if (IsLocked()) {
        SetModified(FALSE);
        return 0;
    }
    if (IsModified() || !m_current.m_stored) {
        if (!IsTemplateReport() && m_current.m_pageNumber != kTemplatePageNumber)
            SavePage(nullptr);
        else
            SavePageAsTemplate(m_newPageTemplate);
    }
    m_database.WriteFileVersion();
    SaveGlobals();
    SetModified(FALSE);
    return 0;
}

int CZylReportModel::CloseDatabase() { return m_database.Close(); }

// Only what the components show goes; their layout stays. Kit shapes and
// plain groups hold no contents of their own.
static void clearContents(CODComponent* parent) {
    for (int i = 0; i < parent->GetChildCount(); ++i) {
        CODComponent* child = parent->GetChild(i);
        if (auto* group = dynamic_cast<CZylReportGroupComponent*>(child))
            group->ClearContents();
        else
            clearContents(child);
    }
}

// The new page takes the copied page's components over the template layer
// chosen for new pages, which it keeps naming.
void CZylReportModel::copyPage(LONG pageNumber) {
    const CString templateName = m_current.m_templateName;
    const LONG templateId = m_current.m_templateId;
    // The copied page's file carries its own template's static group.
    std::unique_ptr<CODComponent> layer(ReleaseBackgroundComponent());
    try {
        readPageFile(CZylPageRecord(pageNumber), REP_READ_NEW_PAGE | REP_READ_PAGE);
    } catch (...) {
        // The model holds no page now: it is never stored over the page
        // it names.
        m_loadFailed = TRUE;
        ResetPage(TRUE);
        if (CODEditProperties* edit = GetEditProperties()) edit->SetReadOnly(TRUE);
        throw;
    }
    SetBackgroundComponent(layer.release(), FALSE);
    m_current.m_templateName = templateName;
    m_current.m_templateId = templateId;
    clearContents(this);
}

void CZylReportModel::addPage(BOOL ask, LONG copyFrom, BOOL insert) {
    const LONG lowest = m_current.m_lowestPage, highest = m_current.m_highestPage;
    const LONG number = m_current.m_pageNumber;
    RefreshView();
    // -1 copies the page the user is on; a page outside the report is
    // refused before anything changes.
    const LONG copied = copyFrom == -1 ? number : copyFrom;
    if (copyFrom > -2 && (copied < kLowestPageBound || copied < lowest || copied > highest))
        repThrowError(1011, kCopyOutside);
    if (ask && m_pageTemplates.empty()) m_newPageTemplate = "empty";
    SavePage(nullptr);
    if (!insert && highest <= kLowestPageBound) repThrowError(1001, kNoLastPage);
    if (insert && number <= kLowestPageBound) repThrowError(1001, kNoCurrentPage);
    m_current.m_templateName = m_newPageTemplate;
    loadTemplateOfPage(kNewPageNumber);
    if (copyFrom > -2) copyPage(copied);
    if (insert) {
        m_database.ShiftPageNumbers(number, highest, 1);
        m_current.m_pageNumber = number;
    } else {
        m_current.m_pageNumber = highest + 1;
    }
    m_current.m_lowestPage = lowest;
    m_current.m_highestPage = highest + 1;
    m_current.m_pageId = 0;
    m_current.m_stored = 0;
    SetModified(TRUE);
    SavePage(nullptr);
}

int CZylReportModel::AppendPage(BOOL ask, LONG copyFrom) {
    addPage(ask, copyFrom, FALSE);
    return 0;
}

int CZylReportModel::InsertPage(BOOL ask, LONG copyFrom) {
    addPage(ask, copyFrom, TRUE);
    return 0;
}

int CZylReportModel::DeleteCurrentPage() {
    RefreshView();
    const LONG number = m_current.m_pageNumber, highest = m_current.m_highestPage;
    if (m_current.m_lowestPage == highest) repThrowError(kNoPages, kOnlyPage, "The only page of a report cannot be deleted.");
    CZylPageRecord deleted = m_current;
    m_database.DeletePage(&deleted);
    GetPageNumberRange();
    const LONG lowest = m_current.m_lowestPage, newHighest = m_current.m_highestPage;
    // The page that now carries the number, or the new last page.
    m_current.m_pageNumber = kNoPage;
    enableDrawing(m_document, FALSE);
    try {
        LoadPage(number < highest ? number : newHighest);
    } catch (...) {
        enableDrawing(m_document, TRUE);
        throw;
    }
    enableDrawing(m_document, TRUE);
    m_current.m_lowestPage = lowest;
    m_current.m_highestPage = newHighest;
    UpdateAllViews(OD_UPDATE_ALL);
    if (m_document) m_document->SetModifiedFlag(TRUE);
    return 0;
}

CODComponent* CZylReportModel::FindComponentOnAnyPage(const CString& name, BOOL skipBackground) {
    if (CODComponent* found = FindComponent(name, skipBackground)) return found;
    const LONG current = m_current.m_pageNumber;
    for (LONG n = m_current.m_lowestPage; n <= m_current.m_highestPage; ++n) {
        if (n == current) continue;
        CZylReportModel page;
        CZylPageRecord record{n};
        withPageArchive(m_database, 1, record, 1, kNoLoadArchive,
                        [&](CArchive& ar) { page.ReadPageArchive(ar, record, REP_READ_PAGE); });
        BOOL here = page.FindComponent(name, TRUE) != nullptr;
        if (!here && !skipBackground && !repIsEmptyTemplateName(record.m_templateName) &&
            !record.m_templateName.IsEmpty()) {
            CZylPageRecord layer(record.m_templateName);
            withPageArchive(m_database, 1, layer, 2, kNoLoadArchive, [&](CArchive& ar) {
                page.ReadPageArchive(ar, layer, REP_READ_TEMPLATE | REP_READ_BACKGROUND);
            });
            // Only the template's static group stays under the page.
            page.ResetPage(FALSE);
            here = page.FindComponent(name, FALSE) != nullptr;
        }
        if (here) {
            GotoPage(n, TRUE);
            return FindComponent(name, skipBackground);
        }
    }
    return nullptr;
}

LONG CZylReportModel::GetAutoNumberBase() {
    if (m_autoNumberBase < 0) m_autoNumberBase = m_database.GetAutoNumberBase(m_current);
    return m_autoNumberBase;
}
