#pragma once
// The structure dialog of an archive (template 110): adds, renames, retypes
// (fields not yet created), deletes user fields and sets their default value,
// proposal mode, mandatory flag and pick-list mode. Everything is edited on a
// working copy of the field table; the archive changes only at OK.
#include <afx/dialog.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arrangement_sheet.h"
#include "fields.h"
#include "hosa/records.h"
#include "zyldb.h"

class CArcDoc;

// The dialog's working copy of the field table. ARC_FIELD::state holds the
// edit flags below while the dialog runs; they are never stored.
using ArcWorkingFields = std::vector<ARC_FIELD>;

// Edit flags of a working field.
constexpr uint32_t kEditNew = 0x1;           // the column does not exist yet
constexpr uint32_t kEditDeleted = 0x2;       // deleted in this run
constexpr uint32_t kEditChanged = 0x4;       // name, default or attributes to be written
constexpr uint32_t kEditRenamed = 0x40;      // renamed in this run
constexpr uint32_t kEditListCreated = 0x400; // the pick list was created in this run
// The attribute bits whose working values the edit flags carry.
constexpr uint32_t kEditAttributeBits = 0x20 | 0x80 | 0x08 | 0x10 | 0x100 | 0x200 | 0x800;

// Attribute bits this dialog sets.
constexpr uint32_t kFieldListOnly = 0x8;      // entry accepts only pick-list values
constexpr uint32_t kFieldOfferToAdd = 0x10;   // entry offers to add an unknown value
constexpr uint32_t kFieldProposeLast = 0x800; // propose the value entered last

// The most user fields an archive may have.
constexpr int kMaxUserFields = 128;
// The longest name the name edit takes.
constexpr int kFieldNameLimit = 32;

// True when `c` may not appear in a field name (brackets, quotes, wildcards
// and the other characters SQL text or file names give a meaning to).
bool arcIsRefusedNameChar(unsigned char c);

// Checks a field name before it is used: 0 when it is acceptable, else the
// string id of the message that refuses it: 4065 empty, 3922 equal (ignoring
// case) to another field of `fields` that is not deleted (the field at
// position `self` is not compared), 4077 a refused character, a leading
// blank, a control character or longer than 64 characters. `fields` may be null (only the name's own
// rules are checked).
int arcCheckFieldName(const char* name, const ArcWorkingFields* fields = nullptr, int self = -1);

// The name edit: refuses the characters a field name may not hold and a
// leading blank as they are typed.
class CArcInPlaceEdit : public CEdit {
protected:
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};

class CArcDlgStructure : public CDialog {
    DECLARE_DYNAMIC(CArcDlgStructure)
public:
    // `doc` is the archive whose structure is edited; without one (the
    // new-archive dialog's button before an archive exists) the dialog
    // binds to the active archive when there is one, else it shows nothing
    // and changes nothing.
    explicit CArcDlgStructure(CWnd* parent = nullptr, CArcDoc* doc = nullptr);
    ~CArcDlgStructure() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The working copy (for the pick-list editor and the arrangement sheet).
    ArcWorkingFields& WorkingFields() { return working_.fields; }

protected:
    afx_msg void OnFieldChange();
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    afx_msg void OnNameChange();
    afx_msg void OnTypeChange();
    afx_msg void OnMandatory();
    afx_msg void OnInputMode(UINT id);
    afx_msg void OnProposal(UINT id);
    afx_msg void OnArrangement();
    afx_msg void OnPicklist();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    ARC_FIELD* Shown();
    bool Editable() const;
    void OpenOwnDatabase();
    void CloseOwnDatabase();
    void FillList();
    void ShowField(int item);
    void EnableControls(const ARC_FIELD* field);
    void TakeDefaultValue();
    void MarkChanged(ARC_FIELD& field);
    bool NameAccepted();
    void FormDefaultControl(bool refill);
    int ListedUserFields() const;
    int NewFieldId() const;
    bool RunArrangement();
    bool InsertPageFirst() const;
    void Finish(int result);

    CArcDoc* doc_ = nullptr;
    ArcArrangement working_;
    CArcInPlaceEdit nameEdit_;
    int shown_ = -1;               // position in the working list
    HDBDATABASE ownDb_ = 0;         // the record database, opened exclusively
    long rememberedId_ = -1;        // the current record when ownDb_ was opened
    bool added_ = false;            // fields added since the arrangement was last shown
    bool confirmed_ = false;        // the arrangement was confirmed
    bool showing_ = false;          // a field is being shown: edits are not the user's
    int defaultForm_ = 0;           // 0 edit, 1 drop-down combo, 2 drop-down list
    std::vector<int> usedIds_;      // user ids given out in this run, deleted ones included
};

// Command 3463: with the state flag enabled while an archive window is
// active; otherwise runs the structure dialog for the active archive.
LRESULT CALLBACK arcCmdStructure(tagHOSACMD* command);
