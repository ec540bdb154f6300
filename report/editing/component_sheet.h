#pragma once
// The component property sheet of a report page: the kit's sheet with the
// report's own pages (general with the image file, line with arrow heads,
// fill, font) and the pages its creator adds. OK and Apply run the
// changes of all pages as one undoable command; OK remembers the page
// shown for the class of the first component, and the sheet comes back
// where it was last closed.
#include "report_text_command.h"

#include <drawkit/comp_prop_sheet.h>
#include <drawkit/macro_command.h>

#include <memory>
#include <vector>

struct tagREPFONTSETTINGS;
class CZylReportModel;
class CZylReportController;
class CZylReportImage;

// A page that checks what the user typed before the sheet applies it.
class CZylValidatingPage {
public:
    virtual ~CZylValidatingPage() = default;
    // TRUE when the input may be applied; with `tell`, a refusal shows why.
    virtual BOOL ValidateInput(BOOL tell) = 0;
};

// A page whose changes the sheet runs as undoable commands together with
// the other pages' changes.
class CZylCommandPage {
public:
    virtual ~CZylCommandPage() = default;
    // The command of the page's changes (the caller owns it); null when
    // there are none or the page was never shown.
    virtual CODCommand* CreateCommand() = 0;
};

class CZylCompPropSheet : public CODCompPropSheet, public CZylComponentSheetCommands {
    DECLARE_DYNAMIC(CZylCompPropSheet)
public:
    // `controller` (may be null) ends in-place text editing first.
    CZylCompPropSheet(CODComponentSet* selection, CODViewport* viewport, LPCSTR caption, DWORD pageMask,
                      CWnd* parent = nullptr, UINT firstPage = 0, CZylReportModel* model = nullptr,
                      CZylReportController* controller = nullptr);
    ~CZylCompPropSheet() override;

    // The command list: what the pages contribute, run with the kit pages'
    // changes when the sheet applies (the sheet owns them until then).
    void AddCommand(CODCommand* command);
    void InsertCommand(int position, CODCommand* command);
    void AddPageCommand(CODCommand* command) override { AddCommand(command); }

    INT_PTR DoModal() override;
    void InitPagesFromSelection(DWORD pageMask) override;
    // The records from a set of property records: the general record with
    // the sheet's own name, type and image colours, then the font, line,
    // fill, edit and orientation records of the set.
    void InitPagesFromProperties(const CODPropertyContainer& properties, DWORD pageMask) override;
    // The name, type and image colours a sheet on a property set shows.
    void SetGeneralValues(const CString& name, const CString& type, COLORREF colour1, COLORREF colour2);
    // OK and Apply go ahead: the first page that checks its input accepts it
    // (TRUE without such a page).
    BOOL ValidatePages();
    // The help topic of the active page; 0 for pages without help.
    DWORD GetHelpTopic() const;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSheetOK() override;
    void OnSheetApply() override;

    tagREPFONTSETTINGS* GetFontRecord() const { return m_fontRecord.get(); }

protected:
    void CreatePages() override;
    // The page remembered for the first component's class (a record's
    // index follows the change of the page count); -1 when none.
    int ChooseStartPage() override;
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnDestroy();
    // Help on the active page (the framework's help command, or F1).
    afx_msg void OnHelp();
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    // Gathers every page's changes and runs them as one command; FALSE
    // when nothing changed.
    BOOL applyPages();
    void addFontValues(const CODFontProperties& font);
    // The general page shows the stored image of a frame: the component,
    // or the frame the image page edits (a record's frame).
    CZylReportImage* imageFrameOf(CODComponent* component) const;
    void addImageFile(CZylReportImage* frame);
    // The font page's changes as property changes at the front of the list.
    void applyFont();
    void rememberPage() const;
    void storeVariableText() const;

    CZylReportController* m_controller;
    std::unique_ptr<tagREPFONTSETTINGS> m_fontRecord;
    CString m_name, m_type;
    COLORREF m_imageColours[2] = {RGB(0, 0, 0), RGB(255, 255, 255)};
    std::vector<std::unique_ptr<CODCommand>> m_commands;
};
