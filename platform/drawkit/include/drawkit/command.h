#pragma once
// Commands: changes of a model that can be undone. The creator fills a
// command and gives it to the model (CODModel::ExecuteCommand); a command
// that did not run stays with its creator, who deletes it.
#include "drawkit/component_set.h"

#include <afx/geometry.h>
#include <afx/object.h>
#include <afx/string.h>

#include <vector>

class CODModel;
class CODComponent;

class CODCommand : public CObject {
    DECLARE_DYNAMIC(CODCommand)
public:
    explicit CODCommand(CODModel* model, const char* description) : m_model(model), m_description(description) {}
    // The command kind; 0 for kinds that name none.
    virtual UINT GetTypeID() const { return 0; }
    virtual CString GetDescription() const { return m_description; }
    CODComponentSet& GetComponents() { return m_components; }
    const CODComponentSet& GetComponents() const { return m_components; }
    // TRUE when the change was made.
    virtual BOOL Execute() = 0;
    virtual BOOL Unexecute() = 0;
    // TRUE after Execute, FALSE after Unexecute.
    BOOL IsDone() const { return m_done; }

protected:
    CODModel* m_model;
    bool m_done = false;
    CString m_description;
    CODComponentSet m_components;
};

// Puts components at the end of the model's list; owns them while undone.
class CODInsertCommand : public CODCommand {
    DECLARE_DYNAMIC(CODInsertCommand)
public:
    static constexpr UINT kTypeID = 14;
    UINT GetTypeID() const override { return kTypeID; }
    explicit CODInsertCommand(CODModel* model) : CODCommand(model, "Insert") {}
    ~CODInsertCommand() override;
    BOOL Execute() override;
    BOOL Unexecute() override;
    // Flag kSelectInserted: the controller that ran the command selects
    // what it inserted, alone.
    static constexpr int kKeepSelection = 0, kSelectInserted = 1;
    void SetFlag(int flag) { m_flag = flag; }
    int GetFlag() const { return m_flag; }

private:
    int m_flag = kKeepSelection;
};

// Takes top-level components out of the model; owns them while done.
class CODDeleteCommand : public CODCommand {
    DECLARE_DYNAMIC(CODDeleteCommand)
public:
    static constexpr UINT kTypeID = 15;
    UINT GetTypeID() const override { return kTypeID; }
    explicit CODDeleteCommand(CODModel* model) : CODCommand(model, "Delete") {}
    ~CODDeleteCommand() override;
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    std::vector<int> m_indexes;  // where each one stood, in list order
};

// Moves top-level components in the stacking order: to the front or the
// back, or one place forward or backward; undoing puts every one back.
class CODOrderCommand : public CODCommand {
    DECLARE_DYNAMIC(CODOrderCommand)
public:
    static constexpr UINT kTypeID = 18;
    UINT GetTypeID() const override { return kTypeID; }
    enum Mode { Forward = 0, ToFront = 1, Backward = 2, ToBack = 3 };
    CODOrderCommand(CODModel* model, Mode mode) : CODCommand(model, "Order"), m_mode(mode) {}
    Mode GetMode() const { return m_mode; }
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    Mode m_mode;
    std::vector<CODComponent*> m_before;  // the whole list as it was
};

// Gives text components new texts; undoing gives back the old texts and
// rectangles (a text that sizes itself changes its rectangle too).
class CODTextCommand : public CODCommand {
    DECLARE_DYNAMIC(CODTextCommand)
public:
    CODTextCommand(CODModel* model, const CString& text) : CODCommand(model, "Text"), m_text(text) {}
    const CString& GetText() const { return m_text; }
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    CString m_text;
    std::vector<CString> m_oldTexts;
    std::vector<CRect> m_oldRects;
};

// Rotates components about a centre.
class CODRotateCommand : public CODCommand {
    DECLARE_DYNAMIC(CODRotateCommand)
public:
    static constexpr UINT kTypeID = 2;
    UINT GetTypeID() const override { return kTypeID; }
    CODRotateCommand(CODModel* model, int angle, float centreX, float centreY)
        : CODCommand(model, "Rotate"), m_angle(angle), m_centreX(centreX), m_centreY(centreY) {}
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    int m_angle;
    float m_centreX, m_centreY;
};

// Groups top-level components through the model's group operation; the
// same group comes back on every redo and is the command's while undone.
// The group takes the place of its first member in the list; undoing puts
// every member back where it stood.
class CODGroupCommand : public CODCommand {
    DECLARE_DYNAMIC(CODGroupCommand)
public:
    explicit CODGroupCommand(CODModel* model) : CODCommand(model, "Group") {}
    ~CODGroupCommand() override;
    CODComponent* GetGroup() const { return m_group; }
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    CODComponent* m_group = nullptr;
    std::vector<CODComponent*> m_before;  // the whole list as it was
};

// Dissolves one group; undoing puts the members back into the same group,
// which is the command's while done.
class CODUngroupCommand : public CODCommand {
    DECLARE_DYNAMIC(CODUngroupCommand)
public:
    static constexpr UINT kTypeID = 17;
    UINT GetTypeID() const override { return kTypeID; }
    CODUngroupCommand(CODModel* model, CODComponent* group) : CODCommand(model, "Ungroup"), m_group(group) {}
    ~CODUngroupCommand() override;
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    CODComponent* m_group;
};
