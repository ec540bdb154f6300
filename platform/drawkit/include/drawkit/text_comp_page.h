#pragma once
// The text page of the component property sheet: the text of the edited
// text components and four values of their layout, each with a "same"
// flag. A value that is not the same shows blank (an undetermined box, no
// choice) and stays as each text has it until the user sets it.
#include "drawkit/property_page.h"

class CODCommand;
class CODComponentSet;
class CODModel;
class CODTextComponent;

inline constexpr UINT kOdTextPageTemplate = 22004;
inline constexpr int kOdTextField = 1090, kOdTextMultiLine = 1091, kOdTextWordBreak = 1092,
                     kOdTextHorzAlignment = 1093, kOdTextVertAlignment = 1094;

// The layout values in record order, under the kit's ids: several lines
// (240, 1 unless the text is one line), word wrap (230), the horizontal
// (210: 0 left, 1 centre, 2 right) and the vertical alignment (220: 0 top,
// 1 middle, 2 bottom). The alignments are values of the text's own id.
enum OdTextValue { kOdTextValueMultiLine, kOdTextValueWordBreak, kOdTextValueHorz, kOdTextValueVert,
                   kOdTextValueCount };
inline constexpr DWORD kOdTextValueIds[kOdTextValueCount] = {240, 230, 210, 220};

int odGetTextValue(const CODTextComponent& text, int value);

struct CODTextRecord {
    BOOL editable = TRUE;
    CString text;
    int values[kOdTextValueCount] = {1, 1, 0, 0};
    BOOL textSame = TRUE;
    BOOL valueSame[kOdTextValueCount] = {TRUE, TRUE, TRUE, TRUE};

    CODTextRecord(const CODTextComponent& first, BOOL editableModel);
    void Compare(const CODTextComponent& other);
};

class CODTextCompPP : public CODPropertyPage {
    DECLARE_DYNAMIC(CODTextCompPP)
public:
    explicit CODTextCompPP(CODTextRecord* record);
    CODTextRecord* GetRecord() const { return m_record; }
    // The user's changes to `texts` (text components only) as one command,
    // which the record then holds; null when nothing changed.
    CODCommand* CreatePropertyCommand(CODModel* model, const CODComponentSet& texts);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CODTextRecord* m_record;
    BOOL m_textChanged = FALSE;
};
