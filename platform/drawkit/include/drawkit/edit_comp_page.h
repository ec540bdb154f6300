#pragma once
// The edit page of the component property sheet: the nine switches of the
// components' edit properties (record 40), each with a "same" flag; a
// switch that differs shows undetermined and stays as each component has
// it until the user sets it.
#include "drawkit/property_page.h"
#include "drawkit/properties.h"

class CODCommand;
class CODComponentSet;
class CODModel;

inline constexpr UINT kOdEditPageTemplate = 22005;
inline constexpr int kOdEditSwitchCount = 9;
// The box of switch k (bit 1 << k of the edit properties) is 1100 + k.
inline constexpr int kOdEditFirstBox = 1100;

struct CODEditRecord {
    BOOL editable = TRUE;
    DWORD switches = CODEditProperties::kDefaults;
    DWORD same = (1u << kOdEditSwitchCount) - 1;  // bit k: switch k is the same on all

    CODEditRecord(const CODEditProperties& first, BOOL editableModel);
    void Compare(const CODEditProperties& other);
};

class CODEditCompPP : public CODPropertyPage {
    DECLARE_DYNAMIC(CODEditCompPP)
public:
    explicit CODEditCompPP(CODEditRecord* record);
    CODEditRecord* GetRecord() const { return m_record; }
    // The switches the user set, on `targets` (components with edit
    // properties), as one undoable change; null when nothing changed.
    CODCommand* CreatePropertyCommand(CODModel* model, const CODComponentSet& targets);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CODEditRecord* m_record;
};
