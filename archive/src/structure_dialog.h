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

#include "fields.h"
#include "hosa/records.h"

class CArcDoc;
class CArcStructureSheet;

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
constexpr uint32_t kFieldColumnRemoved = 0x2;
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

    // The working copy (for the pick-list editor and the arrangement sheet).
    ArcWorkingFields& WorkingFields() { return working_; }

protected:
    afx_msg void OnFieldChange();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void ShowField(int index);

    CArcDoc* doc_ = nullptr;
    ArcWorkingFields working_;
};

// Command 3463: with the state flag enabled while an archive window is
// active; otherwise runs the structure dialog for the active archive.
LRESULT CALLBACK arcCmdStructure(tagHOSACMD* command);
