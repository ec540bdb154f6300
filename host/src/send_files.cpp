#include "send_files.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host_commands.h"
#include "options_sheet.h"
#include "hosa/hooks.h"
#include "hosa/send.h"
#include "resource.h"

extern char** environ;

namespace host {
namespace {

constexpr WORD kSendTag = 0x7A03;
constexpr const char* kCaption = "Send";

// What the user asked the files to be sent as: the target extension of
// each file group ("" keeps the files' own types) and whether attached
// documents go too. Kept for the next send.
struct SendChoice {
    std::string extensions[HOSASEND_GROUPS];
    bool documents = false;
};

SendChoice& lastChoice() {
    static SendChoice choice;
    return choice;
}

// The groups the dialog offers a target extension for (its edit is 1000
// plus the group): images, tables, diagrams, spectra.
constexpr int kGroupsWithTargets[] = {0, 2, 3, 4};

INT_PTR CALLBACK sendChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* choice = reinterpret_cast<SendChoice*>(::GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            ::SetWindowLongPtr(dialog, DWLP_USER, lParam);
            choice = reinterpret_cast<SendChoice*>(lParam);
            for (const int group : kGroupsWithTargets)
                ::SetDlgItemText(dialog, IDC_SEND_IMAGES + group, choice->extensions[group].c_str());
            ::CheckDlgButton(dialog, IDC_SEND_DOCUMENTS, choice->documents ? BST_CHECKED : BST_UNCHECKED);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                for (const int group : kGroupsWithTargets) {
                    char text[MAX_PATH] = "";
                    ::GetDlgItemText(dialog, IDC_SEND_IMAGES + group, text, sizeof text);
                    choice->extensions[group] = text;
                }
                choice->documents = ::IsDlgButtonChecked(dialog, IDC_SEND_DOCUMENTS) == BST_CHECKED;
                ::EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDC_SEND_OPTIONS) {
                showSendOptionsSheet(dialog);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                ::EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// Asks what the files are sent as; false when the user cancelled.
bool askSendChoice(SendChoice* choice) {
    return ::DialogBoxParam(::GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_SEND_FILES), nullptr, &sendChoiceProc,
                            reinterpret_cast<LPARAM>(choice)) == IDOK;
}

void fillRequest(tagHOSASENDREQ& request, const SendChoice& choice) {
    for (int group = 0; group < HOSASEND_GROUPS; ++group)
        std::snprintf(request.szExtensions[group], MAX_PATH, "%s", choice.extensions[group].c_str());
    request.bDocuments = choice.documents ? TRUE : FALSE;
}

// The windows whose modules have files to send, as they list them.
std::vector<tagHOSASENDENTRY> candidates(const SendChoice& choice) {
    tagHOSASENDLIST list{};
    int row = 0;
    tagHOSASENDREQ request{};
    fillRequest(request, choice);
    // Document windows too; the mail program takes RTF documents.
    request.nFlags = HOSASEND_LIST | HOSASEND_ALLWINDOWS | HOSASEND_DOCUMENTS | HOSASEND_RTF;
    request.pEntries = &list;
    request.pRow = &row;
    menuCallFirstHook(MH_SENDFILES, reinterpret_cast<LPARAM>(&request));
    std::vector<tagHOSASENDENTRY> entries(list.pEntries, list.pEntries + list.nCount);
    HOSASendFreeList(&list);
    return entries;
}

// The files the entry's module prepared for sending (full paths).
std::vector<std::string> prepare(tagHOSASENDENTRY& entry, const SendChoice& choice) {
    UINT count = 0;
    tagHOSASENDREQ request{};
    fillRequest(request, choice);
    request.nFlags = HOSASEND_PREPARE | HOSASEND_RTF;
    request.pCurrent = &entry;
    request.pFileCount = &count;
    menuCallFirstHook(MH_SENDFILES, reinterpret_cast<LPARAM>(&request));
    std::vector<std::string> files;
    for (UINT i = 0; request.pFileNames && i < count; ++i) files.emplace_back(request.pFileNames + i * MAX_PATH);
    HOSASendFreeFileNames(request.pFileNames);
    return files;
}

// Starts the user's mail program with the files attached; false when it
// cannot be started. The paths go to it as arguments, never through a shell.
bool mailFiles(const std::vector<std::string>& files) {
    std::vector<std::string> words{"xdg-email"};
    for (const std::string& file : files) {
        words.push_back("--attach");
        words.push_back(file);
    }
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

LRESULT CALLBACK onSend(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return HOSASTATE_ENABLED;
    SendChoice choice = lastChoice();
    choice.documents = true;  // any file at all
    if (candidates(choice).empty()) {
        ::MessageBox(nullptr, "No open window has files to send.", kCaption, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (!askSendChoice(&lastChoice())) return 0;
    choice = lastChoice();
    // Listed again: the numbers of files follow the choice.
    std::vector<tagHOSASENDENTRY> entries = candidates(choice);
    std::vector<std::string> files;
    for (tagHOSASENDENTRY& entry : entries) {
        const std::string question = std::string("Send the files of \"") + entry.szTitle + "\" (" + entry.szDetails + ")?";
        const int answer = ::MessageBox(nullptr, question.c_str(), kCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return 0;
        if (answer != IDYES) continue;
        for (std::string& file : prepare(entry, choice)) files.push_back(std::move(file));
    }
    if (files.empty()) return 0;
    if (mailFiles(files)) return 1;
    std::string words = "The mail program could not be started. The files are ready to be sent:";
    for (const std::string& file : files) words += "\n" + file;
    ::MessageBox(nullptr, words.c_str(), kCaption, MB_OK | MB_ICONWARNING);
    return 0;
}

}  // namespace

void registerSendCommand() {
    static const tagHOSAFUNC table[] = {{ID_FILE_SEND, 0, 0, IDS_FILE_SEND, kSendTag, &onSend}};
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
