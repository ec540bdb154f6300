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
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000

// A file dialog's extension (OFN_ENABLETEMPLATE, OFN_ENABLEHOOK): the
// template's dialog is a child beside the chooser's own controls, run by the
// hook, which gets WM_INITDIALOG (lParam: the OPENFILENAME) and WM_NOTIFY
// with an OFNOTIFY; it asks its parent, the chooser, with CDM_ messages.
// A template with the placeholder stc32 (a control of id 1119) marks where
// the chooser's controls go: the placeholder takes their size, template
// controls right of it move right by as much, and those within it go
// under the chooser's controls.
#define CDM_FIRST (WM_USER + 100)
#define CDM_GETFILEPATH (CDM_FIRST + 0x0001)     // wParam: buffer size, lParam: buffer; answers the length with '\0'
#define CDM_SETCONTROLTEXT (CDM_FIRST + 0x0004)  // wParam: control id, lParam: text
#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0x0000)   // the chooser and the extension are set up
#define CDN_SELCHANGE (CDN_FIRST - 0x0001)  // the selected file changed
#define CDN_HELP (CDN_FIRST - 0x0004)       // the chooser's "&Help" button (OFN_SHOWHELP) was pressed
#define CDN_TYPECHANGE (CDN_FIRST - 0x0006) // the user chose another file type: lpOFN->nFilterIndex (from 1)
#define stc32 0x045f                        // the placeholder of the chooser's controls in a template
#define pshHelp 0x040e                      // the chooser's "&Help" button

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
    // The request of zylutil's GetOpenFileNameNew and GetSaveFileNameNew
    // (the file dialog itself keeps these in its members).
    LPCSTR lpstrFilter;  // pairs of description and patterns, each ended by '\0', the list by a second '\0'
    DWORD nFilterIndex;  // 1 for the first pair; the chosen one afterwards
    LPSTR lpstrFile;     // the proposed name; the chosen path afterwards
    DWORD nMaxFile;      // the size of lpstrFile
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    LPCSTR lpstrDefExt;  // null: names stay as typed; "" too, but a name without extension takes the chosen type's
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

// The colour dialog's extension: a template of the caller's
// (CC_ENABLETEMPLATE, with the controls below) and a hook that sees every
// message of the dialog first (WM_INITDIALOG with lParam the CHOOSECOLOR);
// a hook answer other than 0 keeps the dialog's own handling from it.
#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020

// Controls of the colour dialog's window.
#define COLOR_RED 706      // edit: red, 0 to 255
#define COLOR_GREEN 707    // edit: green
#define COLOR_BLUE 708     // edit: blue
#define COLOR_CURRENT 709  // owner-drawn static: the colour of the three edits
#define COLOR_BOX1 720     // owner-drawn static: the basic colours, a click takes one
#define COLOR_CUSTOM1 721  // owner-drawn static: the 16 custom colours, a click takes one
#define COLOR_ADD 712      // button: the colour of the edits becomes the next custom colour

typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;  // the template's module
    COLORREF rgbResult;   // the start colour; the chosen one after OK
    COLORREF* lpCustColors;  // 16 custom colours, kept by the caller
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
typedef CHOOSECOLOR* LPCHOOSECOLOR;

class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    COLORREF GetColor() const { return m_color; }
    void SetCurrentColor(COLORREF color) { m_color = color; }
    // The process's 16 custom colours (white at first), the default of m_cc.lpCustColors.
    static COLORREF* GetSavedCustomColors();
    COLORREF m_color;  // the start colour; the chosen one after OK
    DWORD m_dwFlags;
    // Owner, template, hook, custom colours and the caller's data of the window.
    CHOOSECOLOR m_cc{};

protected:
    // A window with the basic and custom colours and red, green and blue
    // edits, made from the caller's template when one is asked for.
    INT_PTR ShowChooserWindow() override;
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
