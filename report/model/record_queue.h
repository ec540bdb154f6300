#pragma once
// The pending record queue of a page: record and field groups that wait
// to be named and saved as component templates. While a group waits it
// lies alone in front of a grey cover and every other component of the
// page is locked (inert); working the queue off asks a name for each
// group, newest first, and gives the page back as it was, with what was
// drawn meanwhile inside the group.
#include <windows.h>

#include <memory>
#include <vector>

class CZylReportGroupComponent;
class CZylReportModel;

class CZylQueuedRecord {
public:
    virtual ~CZylQueuedRecord() = default;
    int m_oldIndex = -1;  // the group's place among the page's components before it waited
    CZylReportGroupComponent* m_group = nullptr;
    LONG m_templateType = LONG(0x80000000);  // 1 record, 2 field
};

class CZylRecordQueue {
public:
    virtual ~CZylRecordQueue();
    // The model embedding the queue; nothing is queued without one.
    void SetModel(CZylReportModel* model) { m_model = model; }

    BOOL HasEntries() const { return !m_entries.empty(); }
    int GetCount() const { return int(m_entries.size()); }
    // TRUE when the selection is one group that may wait (not an image
    // frame, not a table). The group found goes to `group` also when it is
    // refused.
    BOOL CanQueueSelection(CZylReportGroupComponent** group);
    // 0 with the one selected group of an editable page; 1020 for another
    // selection or a locked page (no edit flag); 1021 when the one selected
    // component is no group.
    int GetSelectedGroup(CZylReportGroupComponent** group);
    // Queues the group (none: the selected one) and isolates it; 0.
    int Add(CZylReportGroupComponent* group);
    // Works off the newest entry, or every entry when `all`: with `ask` the
    // person names it (saved as a template) or drops it, or drops all that
    // remain; without, it is dropped. The page is restored for each. 0.
    int SaveAll(BOOL all, BOOL ask);
    CZylReportGroupComponent* NewestGroup() const;
    LONG NewestType() const;
    // Restores the page for the newest entry and removes it; 0.
    int PopAndRestore();
    // Removes the newest entry (error 1022 when there is none); 0.
    int Pop();
    void RemoveAll();
    // Enters the group as the newest entry, leaving the page as it is
    // (Add isolates it too).
    void AddEntry(CZylReportGroupComponent* group);

private:
    void MarkGroup(CZylReportGroupComponent* group);
    void RestoreGroup();
    // Asks the name of the newest entry's group and saves it; the dialog's
    // answer.
    INT_PTR NameAndSaveNewest();

    std::vector<std::unique_ptr<CZylQueuedRecord>> m_entries;
    CZylReportModel* m_model = nullptr;
};
