// The interactive parameter-file dialog: the sets of one kind, with a name
// field and buttons to load, save and delete.
#include "param_file_dialog.h"

#include "zylutil/dialog_template.h"
#include "zylutil/param_files.h"

#include <algorithm>
#include <filesystem>
#include <new>

namespace param_file_dialog {

namespace {

constexpr int kList = 1001;
constexpr int kName = 1002;
constexpr int kLoad = 1003;
constexpr int kSave = 1004;
constexpr int kDelete = 1005;

// Lives on the stack of `run` while the modal dialog is up; the dialog's user data points to it.
struct Request {
    const Listing* listing;
    std::string chosen;
};

bool endsWith(const std::string& file, const std::string& dotted)
{
    // A file named only ".extension" has no set name left and is refused. The test also keeps the
    // iterator arithmetic below within the string.
    if (file.size() <= dotted.size())
        return false;
    return std::equal(dotted.begin(), dotted.end(), file.end() - std::ptrdiff_t(dotted.size()), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

void fillList(HWND dialog, const Listing& listing)
{
    // The folder is read afresh each time, so the list also follows changes made outside the
    // dialog.
    SendDlgItemMessage(dialog, kList, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : setNames(listing.folder, listing.extension))
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

std::string typedName(HWND dialog)
{
    char name[IO_MAX_NAME] = "";
    GetDlgItemText(dialog, kName, name, sizeof name);
    return name;
}

// Runs a load or save of the typed set; ends the dialog with its result.
void runOperation(HWND dialog, Request* request, const std::function<int(const std::string&)>& operation)
{
    const std::string name = typedName(dialog);
    // An empty name or an absent operation counts as not done: a beep, and the dialog stays open
    // for another try.
    const int done = name.empty() || !operation ? 0 : operation(name);
    if (done == 0) {
        MessageBeep(0);
        return;
    }
    request->chosen = name;
    EndDialog(dialog, done);
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG stores it. Earlier messages, such as WM_SETFONT, leave at the
    // WM_COMMAND test below without using it.
    auto* request = reinterpret_cast<Request*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        request = reinterpret_cast<Request*>(lParam);
        fillList(dialog, *request->listing);
        SetDlgItemText(dialog, kName, request->listing->name.c_str());
        EnableWindow(GetDlgItem(dialog, kLoad), request->listing->load != nullptr);
        EnableWindow(GetDlgItem(dialog, kSave), request->listing->save != nullptr);
        EnableWindow(GetDlgItem(dialog, kDelete), request->listing->remove != nullptr);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    const Listing& listing = *request->listing;
    switch (LOWORD(wParam)) {
    case kList:
        // Choosing a row only copies its name into the name field. Load, save and delete all work
        // from that field, so a double-click copies first and then loads.
        if (HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == LBN_DBLCLK) {
            const LRESULT row = SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0);
            char name[IO_MAX_NAME] = "";
            // LB_GETTEXT takes no buffer size, so the length is checked beforehand, with room for
            // the terminator. The row is negative when nothing is selected.
            if (row >= 0 && SendDlgItemMessage(dialog, kList, LB_GETTEXTLEN, WPARAM(row), 0) < LRESULT(sizeof name)) {
                SendDlgItemMessage(dialog, kList, LB_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(name));
                SetDlgItemText(dialog, kName, name);
            }
            if (HIWORD(wParam) == LBN_DBLCLK && listing.load)
                runOperation(dialog, request, listing.load);
        }
        return TRUE;
    case kLoad:
        runOperation(dialog, request, listing.load);
        return TRUE;
    case kSave:
        runOperation(dialog, request, listing.save);
        return TRUE;
    case kDelete: {
        const std::string name = typedName(dialog);
        if (name.empty() || !listing.remove || !listing.remove(name))
            MessageBeep(0);
        // Refilled after a failure as well, in case the file had already gone.
        fillList(dialog, listing);
        return TRUE;
    }
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

std::vector<std::string> setNames(const std::string& folder, const std::string& extension)
{
    const std::string dotted = "." + extension;
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; the list then just
    // ends, empty if the folder could not be opened.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        // A folder whose name happens to end in the extension is no set.
        if (it->is_regular_file(ec) && endsWith(file, dotted))
            names.push_back(file.substr(0, file.size() - dotted.size()));
    }
    // Orders by character code, so capitals come before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

int run(HWND owner, const Listing& listing, std::string* chosen)
{
    zylutil_dialogs::TemplateWriter t;
    t.header(6, 220, 126, listing.title.c_str());
    t.item(LBS_NOTIFY | LBS_SORT | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 7, 7, 146, 92, kList, 0x0083, "");
    t.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 104, 146, 12, kName, 0x0081, "");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 160, 7, 53, 14, kLoad, 0x0080, "&Load");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 160, 25, 53, 14, kSave, 0x0080, "&Save");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 160, 43, 53, 14, kDelete, 0x0080, "&Delete");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 160, 102, 53, 14, IDCANCEL, 0x0080, "Close");
    // `listing` is kept by address, which is enough because the call below returns only when the
    // dialog has closed.
    Request request{&listing, {}};
    const INT_PTR answer =
        DialogBoxIndirectParam(nullptr, t.data(), owner, &dialogProc, reinterpret_cast<LPARAM>(&request));
    // Closing gives IDCANCEL, while a dialog that could not be created gives 0 or -1, both
    // returned as 0. `chosen` is left untouched in either case.
    if (answer != IO_LOADED && answer != IO_SAVED)
        return answer > 0 ? IDCANCEL : 0;
    if (chosen != nullptr)
        *chosen = request.chosen;
    return int(answer);
}

}  // namespace param_file_dialog
