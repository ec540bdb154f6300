#pragma once
// The image page of the component property sheet: how one image frame
// sizes its picture (recorded, fitted, standard or a fixed magnification
// typed or chosen from a list), which of its parts it shows, and the kind
// of its scale bars. The page changes nothing itself: when the sheet
// applies, it hands the sheet one undoable command with its values. Its
// frame-line switch is the same state as the line page's no-line box; the
// two pages keep each other informed.
#include "component_sheet.h"

#include <afx/propsheet.h>

class CODCommand;
class CZylReportImage;

inline constexpr UINT kImagePageTemplate = 61;
inline constexpr int kImageRecordedBox = 205, kImageFitBox = 206, kImageStandardBox = 207, kImageOutlineBox = 208,
                     kImageMagnificationBox = 209, kImageXScaleBox = 210, kImageFixedBox = 214,
                     kImageMagnificationList = 215, kImageYScaleBox = 231, kImageZScaleBox = 232,
                     kImageScaleBarList = 233;
inline constexpr int kImageMagnificationCount = 11;

// The sibling messages about the frame line: asked for (answer 1 on, -1
// off), set from the value (nonzero on), and the change told to the line
// page (value 1: no line).
inline constexpr WPARAM kOutlineQuery = 0, kOutlineSet = 1, kOutlineTellLinePage = 2;

class CImageOptPage : public CPropertyPage, public CZylValidatingPage, public CZylCommandPage {
    DECLARE_DYNCREATE(CImageOptPage)
public:
    CImageOptPage();

    // The frame to edit when the sheet chooses it (a record's frame under
    // the mouse); otherwise the one selected image frame.
    void SetImageFrame(CZylReportImage* frame) { m_frame = frame; }
    CZylReportImage* GetImageFrame() const { return m_frame; }

    // The command of the values shown, for the sheet to run; null before
    // the page was shown or without one frame to edit.
    CODCommand* CreateCommand() override;
    // The typed magnification is a number or a ratio other than 0 (taken
    // as the chosen one); with `tell`, a refusal says why and keeps the
    // field in focus. TRUE when the fixed magnification is off.
    BOOL ValidateInput(BOOL tell) override;
    // A control differs from what the frame held when the page opened.
    BOOL IsChanged() const;
    // "20", "20 : 1" or "1 : 250" (the user's decimal separator in a ratio)
    // as a number; 0 for an empty text or a ratio with a 0.
    static double ParseMagnification(const CString& text);

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    afx_msg void OnSwitchChanged();
    afx_msg void OnFixedChanged();
    afx_msg void OnOutlineChanged();
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    afx_msg LRESULT OnQuerySiblings(WPARAM code, LPARAM value);
    afx_msg void OnPageHelp();
    DECLARE_MESSAGE_MAP()

private:
    // Reads the frame into the controls; FALSE where the page stays as its
    // template has it.
    BOOL fill();
    void fillMagnifications();
    void fillScaleBars();
    int itemHeight();
    BOOL checked(int id) const;
    void drawScaleBar(HDC dc, int style, const RECT& item, HBRUSH ink);

    // Null while the page gives no command (not one frame selected).
    CZylReportImage* m_frame = nullptr;
    double m_chosen = 0;
    double m_chosenOpened = 0;
    struct Opened {
        int recorded = 0, fixed = 0, fit = 0, standard = 0, outline = 0, magnification = 0, xScale = 0, yScale = 0,
            zScale = 0, scaleBar = 0;
    } m_opened;
    int m_outline = 0;
};
