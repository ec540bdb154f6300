#pragma once
// A component that holds member components: the base of image frames,
// records, fields and tables. Its members are its children; while the page
// model has entered them into the page as one undoable insertion, the
// member set lists them and the group keeps the command that did it.
#include <drawkit/drawkit.h>

#include <memory>

class CZylReportGroupComponent : public CODComponent {
    DECLARE_SERIAL(CZylReportGroupComponent)
public:
    CZylReportGroupComponent() = default;
    ~CZylReportGroupComponent() override;

    // The kit's data, then the group's block (magic, 2, 12).
    void Serialize(CArchive& ar) override;

    virtual int AcceptsFrameBuffer(int imageBuffer);
    virtual int AcceptsDatabaseImage();
    virtual int IsEmpty();
    virtual void ClearContents();

    // Its index in the member set; error 1001 without a component.
    int AddMember(CODComponent* component);
    void ClearMembers() { m_members.RemoveAll(); }
    // Null while the set is empty.
    CODComponentSet* GetMembers() { return m_members.GetSize() ? &m_members : nullptr; }
    // Takes the command (error 1017 without one); a command held before is
    // deleted.
    void SetInsertCommand(CODCommand* command);
    // Error 1017 while none is held.
    CODCommand* GetInsertCommand() const;
    void ReleaseInsertCommand() { m_insertCommand.reset(); }

    // Component templates: a record group (type 1) or a field group (type
    // 2) stored in, and loaded from, the report's template of that name.
    // A load gives every member a fresh identifier and puts the group on
    // the page. An archive that fails is closed with its abort flag, the
    // old template file kept, and the error passed on.
    int SaveAsTemplate(LPCSTR name);
    int LoadTemplate(LPCSTR name);
    // The record and field groups answer with their type; any other group
    // raises 1017.
    virtual int GetTemplateType(LONG* type);
    // Appends the group to the current page model unless it is there, and
    // has every view redraw.
    int AddToModel();

    // The first direct child of `group` with the identifier, or null.
    static CODComponent* FindChildById(const CODComponent* group, DWORD id);

private:
    // Each member below the group, deepest first, gets a fresh identifier
    // from the current page model; the group's zooms keep naming their
    // members.
    static void RenewMemberIds(CODComponent* group, CODModel& model);
    // Each zoom below the group bound to the frames and connectors among
    // its group's direct children that carry its identifiers.
    static void RelinkDetailZooms(CODComponent* group);

    CODComponentSet m_members;
    std::unique_ptr<CODCommand> m_insertCommand;
};
