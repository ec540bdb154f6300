#pragma once
// Dialog boxes made from dialog templates, modal (through the window
// system's modal loop) and modeless, with data exchange between controls
// and members (DoDataExchange with the DDX_ and DDV_ functions).
#include <windows.h>

#include "afx/string.h"
#include "afx/wnd.h"

class CDialog;
class CFont;

// One direction of a data exchange: m_bSaveAndValidate TRUE reads the
// controls into the members and validates them; FALSE fills the controls.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control of id, remembered as the one a validation failure returns
    // focus to. Throws CNotSupportedException when the dialog lacks it.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Tells the user nothing more: puts focus back on the last prepared
    // control (selecting an edit's text) and throws CUserException.
    [[noreturn]] void Fail();

    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(LPCSTR templateName, CWnd* parent = nullptr);
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Modeless creation from a template resource of the resource module.
    virtual BOOL Create(LPCSTR templateName, CWnd* parent = nullptr);
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Modeless creation from template bytes (DIALOG or DIALOGEX form).
    virtual BOOL CreateIndirect(const void* templateBytes, CWnd* parent = nullptr);
    // Sets the template a later DoModal uses.
    BOOL InitModalIndirect(const void* templateBytes, CWnd* parent = nullptr);

    // Runs the dialog modally; returns the EndDialog result, or -1 when the
    // dialog could not be created.
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnSetFont(CFont* font);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT rect) const;
    // The id of the checked button among first..last, 0 when none is.
    int GetCheckedRadioButton(int firstId, int lastId) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The framework's dialog procedure: attaches the dialog being created to
    // its window and otherwise leaves the messages to the window's CDialog.
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    LPCSTR m_lpszTemplateName = nullptr;  // a name, or MAKEINTRESOURCE(id)
    UINT m_nIDHelp = 0;
    const void* m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bModal = FALSE;
    // The module whose resources hold the template (null: searched for when
    // the dialog is made, in the framework's chain of resource modules).
    HINSTANCE m_hTemplateModule = nullptr;

    // Template bytes to create from: the indirect ones or the resource.
    const void* FindTemplate() const;
    HINSTANCE TemplateModule() const;
    HWND ParentHandle() const;
    // The window a modal dialog belongs to and disables: the parent's, or
    // the main window when none was given.
    HWND OwnerHandle() const;
    // Makes this object the one DialogProc attaches the next dialog to.
    void PrepareAttach();

    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg LRESULT HandleSetFont(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

// ---- data exchange ------------------------------------------------------
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);  // also DWORD
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Text(CDataExchange* dx, int id, BYTE& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// id is the first button of a group; value is the index of the checked
// button in the group (-1 none).
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
void DDX_LBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
// Subclasses the control into `control` the first time.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// ---- validation (only while saving) --------------------------------------
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue);
void DDV_MinMaxShort(CDataExchange* dx, short value, short minValue, short maxValue);
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minValue, BYTE maxValue);
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue);
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float minValue, float maxValue);

// The texts of the exchange failures; a message box shows them.
#define AFX_IDP_PARSE_INT "Please enter an integer."
#define AFX_IDP_PARSE_UINT "Please enter a positive integer."
#define AFX_IDP_PARSE_REAL "Please enter a number."
#define AFX_IDP_PARSE_BYTE "Please enter an integer between 0 and 255."
inline void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD minValue, DWORD maxValue) {
    DDV_MinMaxUInt(dx, value, minValue, maxValue);
}
