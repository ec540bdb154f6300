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

    // The first direct child of `group` with the identifier, or null.
    static CODComponent* FindChildById(const CODComponent* group, DWORD id);

private:
    CODComponentSet m_members;
    std::unique_ptr<CODCommand> m_insertCommand;
};
