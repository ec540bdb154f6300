// Loading and saving small parameter files through the caller's callback.
#include "zylutil/file_io.h"

#include "zylutil/file_layer.h"

#include <win/profile.h>

#include "zylutil/dialog_template.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace zylutil_file_io {

constexpr int kPath = 1001;
constexpr int kLoad = 1002;
constexpr int kSave = 1003;

// The file the record names.
std::string pathOf(const tagDLGFILEIO& record) {
    std::filesystem::path path;
    if (record.szFolder[0] != '\0')
        path = std::filesystem::path(record.szFolder) / record.szFileName;
    else
        path = std::filesystem::path(winConfigFolder()) / (record.pszSubfolder ? record.pszSubfolder : "") /
               record.szFileName;
    if (!path.has_extension() && record.pszDefExt && *record.pszDefExt)
        path += std::string(".") + record.pszDefExt;
    return path.string();
}

struct Choice {
    const tagDLGFILEIO* record;
    std::string path;
};

INT_PTR CALLBACK choiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* choice = reinterpret_cast<Choice*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        choice = reinterpret_cast<Choice*>(lParam);
        SetDlgItemText(dialog, kPath, choice->path.c_str());
        EnableWindow(GetDlgItem(dialog, kLoad), (choice->record->wFlags & DLGFIO_LOAD) != 0);
        EnableWindow(GetDlgItem(dialog, kSave), (choice->record->wFlags & DLGFIO_SAVE) != 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (id != kLoad && id != kSave) return FALSE;
    char path[MAX_PATH] = "";
    GetDlgItemText(dialog, kPath, path, sizeof path);
    if (path[0] == '\0') {
        MessageBeep(0);
        return TRUE;
    }
    choice->path = path;
    EndDialog(dialog, id);
    return TRUE;
}

// Lets the user change the path and choose loading or saving: kLoad, kSave
// or IDCANCEL.
int askUser(HWND parent, const tagDLGFILEIO& record, std::string& path) {
    const char* title = (record.wFlags & DLGFIO_TITLE) && record.pszTitle ? record.pszTitle : "Load/Save";
    zylutil_dialogs::TemplateWriter t;
    t.header(5, 260, 56, title);
    t.item(SS_LEFT, 7, 7, 246, 8, 0xFFFF, 0x0082, "&File:");
    t.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 18, 246, 12, kPath, 0x0081, "");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 89, 36, 50, 14, kLoad, 0x0080, "&Load");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 145, 36, 50, 14, kSave, 0x0080, "&Save");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 203, 36, 50, 14, IDCANCEL, 0x0080, "Cancel");
    Choice choice{&record, path};
    const INT_PTR answer = DialogBoxIndirectParam(nullptr, t.data(), parent, &choiceProc, reinterpret_cast<LPARAM>(&choice));
    path = choice.path;
    return answer == kLoad || answer == kSave ? int(answer) : IDCANCEL;
}

// Runs the callback on the open file; true when it handled the file.
bool runCallback(tagDLGFILEIO& record, DLGFILEIOPROC callback, const std::string& path, bool save) {
    std::error_code error;
    if (save) std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    record.hFile = fileDoOpen(path.c_str(), save ? FILE_WRITE : FILE_READ);
    if (record.hFile == -1) return false;
    const int handled = callback(save ? DLGFIO_WRITE : DLGFIO_READ, &record);
    fileDoClose(record.hFile);
    record.hFile = -1;
    if (handled < 1) {
        if (save) std::remove(path.c_str());
        return false;
    }
    const std::filesystem::path used(path);
    std::snprintf(record.szFileName, sizeof record.szFileName, "%s", path.c_str());
    std::snprintf(record.szFolder, sizeof record.szFolder, "%s", used.parent_path().string().c_str());
    return true;
}

}  // namespace zylutil_file_io

extern "C" int dlgDoFileIO(HWND parent, tagDLGFILEIO* record, DLGFILEIOPROC callback) {
    using namespace zylutil_file_io;
    if (record == nullptr || callback == nullptr) return -1;
    record->hFile = -1;
    std::string path = pathOf(*record);
    bool save = false;
    if (record->wFlags & DLGFIO_ASK) {
        const int choice = askUser(parent, *record, path);
        if (choice == IDCANCEL) return 0;
        save = choice == kSave;
    } else if (record->wFlags & DLGFIO_NAMED) {
        if (!(record->wFlags & (DLGFIO_LOAD | DLGFIO_SAVE))) return 0;
        save = !(record->wFlags & DLGFIO_LOAD);
    } else {
        return 0;
    }
    if (!runCallback(*record, callback, path, save)) return 0;
    return save ? DLGFIO_SAVED : DLGFIO_LOADED;
}
