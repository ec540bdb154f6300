#pragma once
// The page model: the one drawing of a report that the editor shows. It
// holds the components of the current page over the static group of the
// page's template (the kit's background component), the report's kind and
// id, the name counters of new components and the picture mode. Every other
// page lives in its page file; "globals.bin" keeps what belongs to the
// whole report.
#include "group_component.h"
#include "page_record.h"
#include "record_queue.h"
#include "report_database.h"

#include <drawkit/drawkit.h>

#include <string>
#include <vector>

class CZylReportDoc;

// The counters of unique component names, in their stored order.
enum repNameCounter {
    REP_COUNT_IMAGE, REP_COUNT_RECORD, REP_COUNT_FIELD, REP_COUNT_TABLE, REP_COUNT_ZOOM, REP_COUNT_DIAGRAM,
    REP_COUNT_TEXT, REP_COUNT_AUTO_TEXT, REP_COUNT_GRAPH, REP_COUNT_LINE, REP_COUNT_POLYGON, REP_COUNT_CURVE,
    REP_COUNT_CLOSED_CURVE, REP_COUNT_RECTANGLE, REP_COUNT_ELLIPSE, REP_COUNT_GROUP, REP_COUNT_SIZE
};

// Picture modes of a report's image components.
inline constexpr int kReducedPictures = 1;
inline constexpr int kFullPictures = 2;

// Flags of reading a page file.
enum : UINT {
    REP_READ_PAGE = 1,        // the record names a page by its number
    REP_READ_TEMPLATE = 2,    // the record names a page template
    REP_READ_BACKGROUND = 4,  // the background component is reset too
    REP_READ_NEW_PAGE = 8,    // passed on with the others
};

class CZylReportModel : public CODModel {
    DECLARE_SERIAL(CZylReportModel)
public:
    CZylReportModel();
    ~CZylReportModel() override;

    // The kit's model, then the model's block (magic, 4, 12).
    void Serialize(CArchive& ar) override;
    // Read-only reports never count as modified.
    void SetModified(BOOL modified) override;
    // The kit's grouping; the new group is a user's group (not static).
    CODComponent* GroupComponents(const CODComponentSet& components, CODComponent* group = nullptr) override;
    BOOL UngroupComponents(CODComponent* group, CODComponentSet* members = nullptr) override;

    // ---- the report ----
    // "Document" or "Template"; error 1019 for another kind.
    int SetReportType(const CString& kind);
    CString GetReportType() const { return m_reportKind; }
    BOOL IsTemplateReport() const { return m_reportKind == "Template"; }
    // 1001 (returned) unless the id has exactly 8 characters.
    int SetReportID(const CString& id);
    CString GetReportID() const { return m_reportId; }
    CString GetPageTemplateName() const { return m_newPageTemplate; }
    void SetPageTemplateName(const CString& name) { m_newPageTemplate = name; }
    CZylReportDatabase& GetDatabase() { return m_database; }
    const CZylReportDatabase& GetDatabase() const { return m_database; }
    const CZylPageRecord& GetCurrentPage() const { return m_current; }
    // The record of the current page, for the page exports to name its
    // template and the number it is stored under.
    CZylPageRecord& GetCurrentPageRecord() { return m_current; }
    // Locked: the report database is read-only or the edit switches say so.
    BOOL IsLocked() const;

    // ---- pages ----
    // Empties the page (and deletes the background component when asked).
    void ResetPage(BOOL withBackground);
    // Reads a page file into the model (the part of loading a page that
    // does not depend on where the file lies). Components whose position
    // is not finite are repaired away as the profile allows; the user is
    // told which. TRUE when the page was damaged.
    BOOL ReadPageArchive(CArchive& ar, const CZylPageRecord& record, UINT flags);
    // Writes the page with the margins it is laid out with.
    void WritePageArchive(CArchive& ar);
    // The damaged components the last read found, each "<name> (removed)"
    // or "<name> (kept)".
    const std::vector<CString>& GetDamagedComponents() const { return m_removed; }

    // ---- the report's pages, through the report database ----
    // Sets the model up from the report database that is open (a report
    // just created, or one opened); writes kind, id and folder of a new one.
    int OpenReport(BOOL newReport);
    // Stores the current page (or template page), the file version and the
    // globals; a locked report only forgets its changes.
    int SaveReport();
    int CloseDatabase();
    // Stores the current page when asked (and the report is writable), then
    // loads page n; error 1011 for a number outside the report.
    int GotoPage(LONG pageNumber, BOOL save);
    int LoadPage(LONG pageNumber);
    // 1049 (returned) when the report is locked; copies the current record
    // into `copyOut` when given.
    int SavePage(CZylPageRecord* copyOut);
    // 1049 (returned) when the report is locked.
    int SavePageAsTemplate(const CString& name);
    int ApplyPageTemplate(const CString& name);
    // A new page from the template for new pages after the last page, or
    // at the current page's number. `ask` without page templates chooses
    // the empty one; no dialog exists yet, so with templates the template
    // for new pages stays. With `copyFrom` above -2 the new page takes the
    // layout of that page (-1: the current one) with its contents emptied;
    // error 1011 for a page outside the report.
    int AppendPage(BOOL ask, LONG copyFrom);
    int InsertPage(BOOL ask, LONG copyFrom);
    // Ends the text editing in the page's controller, so that an edited
    // text (and a variable's stored text) is taken over before the page
    // changes.
    void RefreshView();
    // Refuses the only page of a report (error 1005, nothing changes).
    int DeleteCurrentPage();
    // 1 when the report has pages (their range then in the current record).
    int GetPageNumberRange();
    const std::vector<CString>& GetPageTemplateNames() const { return m_pageTemplates; }
    // Deletes the page template of that name; error 1066 (raised) while
    // pages use it, the name then staying among the page template names.
    void DeletePageTemplate(const CString& name);
    // The names of the record (kind 1) or field (kind 2) templates, read
    // when the report opened; any other kind has none.
    const std::vector<CString>& GetComponentTemplateNames(LONG kind) const;
    // Marks the component template of that name and kind (1 record, 2
    // field) deleted and takes the name from that kind's names.
    void DeleteComponentTemplate(const CString& name, LONG kind);
    // Adds the name to that kind's names (1 record, 2 field) unless it is
    // there; the last chosen name of the kind becomes `name`.
    void AddComponentTemplateName(LONG kind, const CString& name);
    void SetLastComponentTemplate(LONG kind, const CString& name);
    CString GetLastRecordTemplate() const { return m_lastComponentTemplates[0]; }
    CString GetLastFieldTemplate() const { return m_lastComponentTemplates[1]; }
    // ---- editing page templates ----
    // Shows the page template `name` (with `blank` an empty page that
    // becomes the new template of that name) for editing as the template
    // page, remembering the page to go back to; the name becomes the
    // template for new pages.
    void BeginTemplateEdit(const CString& name, BOOL blank);
    // The page shown before the template editing began; 0 for none.
    // Goes back from the template page to the remembered page (a report
    // without pages gets an empty page there).
    void EndTemplateEdit();
    // The record groups waiting to be saved as component templates.
    CZylRecordQueue& GetRecordQueue() { return m_recordQueue; }
    // How often a template layer was read from its file.
    int GetTemplateLayerReads() const { return m_templateReads; }

    // ---- static parts of page templates ----
    void GroupStaticComponents();
    void DissolveStaticGroup();

    // ---- the globals stream ----
    // "globals.bin" in the companion folder; loading a missing file does
    // nothing.
    int SaveGlobals();
    int LoadGlobals();
    // The ids of the report images shown by `root` and the components below
    // it (none for null).
    static std::vector<LONG> CollectImageIds(CODComponent* root);
    void WriteGlobals(CArchive& ar);
    void ReadGlobals(CArchive& ar);
    // The document whose time stamps the stream carries (none: the model
    // works alone and the stamps read are dropped).
    void SetDocument(CZylReportDoc* document) { m_document = document; }
    UINT GetCodePage() const { return m_codePage; }
    void SetCodePage(UINT codePage) { m_codePage = codePage; }

    // ---- component services ----
    // The kit's insertion and removal of single components stay as they are.
    using CODModel::InsertComponent;
    using CODModel::RemoveComponent;
    // Enters the members of a top-level group into the page as one undoable
    // insertion: 1 when they were entered, 0 when the group lies inside
    // another or its members are entered already.
    int InsertComponent(CZylReportGroupComponent* group);
    // Takes the entered members out again (they form the group again); 0.
    int RemoveComponent(CZylReportGroupComponent* group);
    void MakeUniqueName(CODComponent* component, BOOL noRecursion);
    int GetNameCounter(repNameCounter which) const { return m_counters[which]; }
    // The parts in `set` that are not on the page go onto it; the kit then
    // groups them into `group` (position -1: at the end).
    void GroupParts(const CODComponentSet& set, CODComponent* group, int position);
    // ---- running numbers of auto texts ----
    // The numbers of the pages before this one (the first automatic
    // number aside), asked of the report database once per page.
    LONG GetAutoNumberBase();
    // How many running numbers the page shows; stored with the page.
    void SetAutoNumberCount(LONG count) { m_autoNumberCount = count; }
    LONG GetAutoNumberCount() const { return m_autoNumberCount; }
    int SetImageResolution(int mode);
    int GetImageResolution() const { return m_pictureMode; }
    // Moves the components anchored to the margins (anchor mode 2) by the
    // offsets in millimetres.
    void ShiftAnchoredComponents(double dx, double dy);
    // Shifts anchored components by the difference between the margins now
    // in force and those the page was stored with.
    void FollowMargins();
    void UpdatePageProperties(int unused);
    // The page fill: light grey for template pages, else white.
    void SetPageBackground(BOOL grey);
    // The component with that name (case matters) on the current page, and
    // on its static background unless asked to skip it.
    CODComponent* FindComponent(const CString& name, BOOL skipBackground) const;
    // The same on every page: the other pages are looked at in their files,
    // so the report changes page only to the page where the component was
    // found (storing the page it leaves).
    CODComponent* FindComponentOnAnyPage(const CString& name, BOOL skipBackground);

    // ---- frames grouped with their zooms for a while ----
    // Groups every image frame of the page's list that is the first source
    // of a zoom chain with its chain (CZylReportImage::GroupChain), and
    // keeps the groups. `handled` (may be null) is brought into line: the
    // chains' members leave it and their groups join it.
    void GroupFramesWithZooms(CODComponentSet* handled);
    // Dissolves the groups kept, none of it recorded for undo; in
    // `selection` (may be null) a group is replaced by its first child.
    void UngroupFramesWithZooms(CODComponentSet* selection);
    const std::vector<CODComponent*>& GetFrameGroups() const { return m_frameGroups; }

private:
    void shiftByTenths(int dx, int dy);
    void repairPage();
    void repairChildren(CODComponent* parent, BOOL remove);
    void applyPageSize();
    void storeMargins();
    void readBackground(CArchive& ar);
    void serializeTimes(CArchive& ar);
    std::string globalsPath() const;
    void loadTemplateOfPage(LONG pageNumber);
    void readPageFile(const CZylPageRecord& record, UINT flags);
    void addPage(BOOL ask, LONG copyFrom, BOOL insert);
    void copyPage(LONG pageNumber);

    CString m_newPageTemplate;
    CString m_reportId;
    int m_pictureMode;
    CString m_reportKind;
    int m_counters[REP_COUNT_SIZE];
    CZylReportDatabase m_database{1};
    CZylPageRecord m_current;
    LONG m_autoNumberBase = -1;   // -1: not asked yet
    LONG m_autoNumberCount = -1;  // -1: no running number counted
    UINT m_codePage = 0;
    std::vector<CString> m_removed;
    DWORD m_kitValue = 0;
    CZylReportDoc* m_document = nullptr;
    std::vector<CString> m_pageTemplates;
    std::vector<CString> m_componentTemplates[2];  // kinds 1 and 2
    CString m_lastComponentTemplates[2];
    LONG m_returnPage = 0;
    CString m_returnTemplate;  // the template layer of that page
    CZylRecordQueue m_recordQueue;
    int m_templateReads = 0;
    BOOL m_loadFailed = FALSE;  // the last page change failed: the model holds no page
    std::vector<CODComponent*> m_frameGroups;
};

// Static: a template's static group, or a component none of whose members
// is marked as not fixed.
int repIsStaticComponent(const CODComponent* component);
void repSetAnchorMode(CODComponent* component, int mode);
// Light grey for template pages, else white.
void repSetPageBackground(BOOL grey);
int repIsEmptyTemplateName(const CString& name);
