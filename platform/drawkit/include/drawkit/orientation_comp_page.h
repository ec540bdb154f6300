#pragma once
// The orientation page of the component property sheet: the angle (record
// 270), the point turned about (record 60: mode, x, y) and, for components
// that have a text direction (record 260: vertical switch, character
// angle), an extra part with it. Each value has a "same" flag; a value that
// differs shows blank (undetermined) until the user sets it.
#include "drawkit/property_page.h"

class CODCommand;
class CODComponent;
class CODComponentSet;
class CODModel;
class CODPropertyContainer;

inline constexpr UINT kOdOrientationPageTemplate = 22006;
inline constexpr int kOdAngleField = 1110, kOdCentreBox = 1111, kOdCentreX = 1112, kOdCentreY = 1113,
                     kOdVerticalBox = 1114, kOdCharAngleField = 1115, kOdDirectionGroup = 1116,
                     kOdCharAngleLabel = 1117;

struct CODOrientationRecord {
    BOOL editable = TRUE;
    int angle = 0;
    int centre[3] = {0, 0, 0};
    int direction[2] = {0, 0};
    BOOL hasDirection = FALSE;  // shows the page's extra part
    BOOL angleSame = TRUE;
    BOOL centreSame[3] = {TRUE, TRUE, TRUE};
    BOOL directionSame[2] = {TRUE, TRUE};

    // From a component's records or a set of records.
    CODOrientationRecord(const CODPropertyContainer& first, BOOL editableModel);
    void Compare(const CODPropertyContainer& other);
};

// A component shown on the orientation page: it has an angle record, or is
// a text (whose angle is 0 without one).
BOOL odHasOrientation(const CODComponent& component);

class CODOrientationCompPP : public CODPropertyPage {
    DECLARE_DYNAMIC(CODOrientationCompPP)
public:
    explicit CODOrientationCompPP(CODOrientationRecord* record);
    CODOrientationRecord* GetRecord() const { return m_record; }
    // The values the user set, on `targets` (the direction only on those
    // that have one), as one undoable change; null when nothing changed.
    CODCommand* CreatePropertyCommand(CODModel* model, const CODComponentSet& targets);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CODOrientationRecord* m_record;
};
