#pragma once
// Common dialogs: file, colour and printer choice. The answer comes from the
// chooser installed with AfxSetCommonDialogChooser (a test sets the result
// there); without one the file dialog shows its own chooser window and the
// other dialogs answer IDCANCEL.
#include <windows.h>

#include <string>

#include "afx/collections.h"
#include "afx/string.h"
#include "afx/wnd.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000

// A file dialog's extension (OFN_ENABLETEMPLATE, OFN_ENABLEHOOK): the
// template's dialog is a child beside the chooser's own controls, run by the
// hook, which gets WM_INITDIALOG (lParam: the OPENFILENAME) and WM_NOTIFY
// with an OFNOTIFY; it asks its parent, the chooser, with CDM_ messages.
#define CDM_FIRST (WM_USER + 100)
#define CDM_GETFILEPATH (CDM_FIRST + 0x0001)     // wParam: buffer size, lParam: buffer; answers the length with '\0'
#define CDM_SETCONTROLTEXT (CDM_FIRST + 0x0004)  // wParam: control id, lParam: text
#define CDN_FIRST (0U - 601U)
#define CDN_SELCHANGE (CDN_FIRST - 0x0001)  // the selected file changed

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// What a file dialog passes its extension; the chooser reads the template,
// its instance, the hook and the caller's data, and fills in the rest.
struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;  // the template's module
    DWORD Flags;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef OPENFILENAME* LPOPENFILENAME;

struct OFNOTIFY {
    NMHDR hdr;
    LPOPENFILENAME lpOFN;
    LPSTR pszFile;
};

// Controls of the file chooser window.
#define AFX_IDC_FILE_FOLDER 0x0440  // edit: the folder shown
#define AFX_IDC_FILE_PLACES 0x0450  // list view: home, recent folders, volumes
#define AFX_IDC_FILE_LIST 0x0460    // list view (report): the folder's entries, folders first; item data indexes them
#define AFX_IDC_FILE_TYPE 0x0470    // combo box: the filter's file types
#define AFX_IDC_FILE_NAME 0x0480    // edit: the chosen name, or "a" "b" for several

class CCommonDialog : public CWnd {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* parent = nullptr) : m_pParentWnd(parent) {}
    virtual INT_PTR DoModal();
    CWnd* m_pParentWnd;

protected:
    // The dialog's own window, shown when no chooser is installed.
    virtual INT_PTR ShowChooserWindow() { return IDCANCEL; }
};

// Answers a common dialog: fills its result and returns IDOK or IDCANCEL.
using AfxCommonDialogChooser = INT_PTR (*)(CCommonDialog* dialog, void* context);
void AfxSetCommonDialogChooser(AfxCommonDialogChooser chooser, void* context);

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL openFileDialog, LPCSTR defExt = nullptr, LPCSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                         CWnd* parent = nullptr);

    // Full paths; several with OFN_ALLOWMULTISELECT.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;
    BOOL GetReadOnlyPref() const { return (m_dwFlags & OFN_READONLY) != 0; }
    // The chooser's result: the chosen paths.
    void SetResult(const CStringList& paths);
    void SetResult(LPCSTR path);
    // Takes a result in the buffer form: one full path, or (with several
    // files) the folder and then each name, each ended by '\0', and a
    // final '\0'.
    void SetResultFromBuffer(const std::string& buffer);

    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFileName;  // initial name
    CString m_strFilter;    // "Text|*.txt|All|*.*||" with '|' separators
    CString m_strInitialDir;
    CString m_strTitle;
    CString m_strOkText;    // the OK button's text; empty: "&Open" or "&Save"
    DWORD m_dwFlags;
    int m_nFilterIndex = 1;
    // The chooser window's result in the buffer form (see SetResultFromBuffer).
    std::string m_fileBuffer;
    // Template, its instance, hook and caller's data of the extension.
    OPENFILENAME m_ofn{};

protected:
    // The desktop's file dialog when there is one and no template or hook
    // is asked for; otherwise our own chooser window.
    INT_PTR ShowChooserWindow() override;
    INT_PTR ShowOwnChooser();
    CStringList m_paths;
};

class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr)
        : CCommonDialog(parent), m_color(initial), m_dwFlags(flags) {}
    COLORREF GetColor() const { return m_color; }
    void SetCurrentColor(COLORREF color) { m_color = color; }
    COLORREF m_color;
    DWORD m_dwFlags;
};

class CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL printSetupOnly, DWORD flags = 0, CWnd* parent = nullptr)
        : CCommonDialog(parent), m_bPrintSetupOnly(printSetupOnly), m_dwFlags(flags) {}
    // The stand-in printer's device context (it writes PDF), made from the
    // chosen device name; the caller deletes it.
    HDC CreatePrinterDC();
    CString GetDeviceName() const { return m_strDevice; }
    int GetCopies() const { return m_nCopies; }
    int GetFromPage() const { return m_nFromPage; }
    int GetToPage() const { return m_nToPage; }
    BOOL m_bPrintSetupOnly;
    DWORD m_dwFlags;
    CString m_strDevice;
    int m_nCopies = 1;
    int m_nFromPage = 1;
    int m_nToPage = 1;
};
