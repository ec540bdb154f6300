#include "send_files.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "host_commands.h"
#include "hosa/hooks.h"
#include "hosa/send.h"
#include "resource.h"

extern char** environ;

namespace host {
namespace {

constexpr WORD kSendTag = 0x7A03;
constexpr const char* kCaption = "Send";

// The windows whose modules have files to send, as they list them.
std::vector<tagHOSASENDENTRY> candidates() {
    tagHOSASENDLIST list{};
    int row = 0;
    tagHOSASENDREQ request{};
    request.nFlags = HOSASEND_LIST | HOSASEND_ALLWINDOWS;
    request.pEntries = &list;
    request.pRow = &row;
    menuCallFirstHook(MH_SENDFILES, reinterpret_cast<LPARAM>(&request));
    std::vector<tagHOSASENDENTRY> entries(list.pEntries, list.pEntries + list.nCount);
    HOSASendFreeList(&list);
    return entries;
}

// The files the entry's module prepared for sending (full paths).
std::vector<std::string> prepare(tagHOSASENDENTRY& entry) {
    UINT count = 0;
    tagHOSASENDREQ request{};
    request.nFlags = HOSASEND_PREPARE;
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
    std::vector<tagHOSASENDENTRY> entries = candidates();
    if (entries.empty()) {
        ::MessageBox(nullptr, "No open window has files to send.", kCaption, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    std::vector<std::string> files;
    for (tagHOSASENDENTRY& entry : entries) {
        const std::string question = std::string("Send the files of \"") + entry.szTitle + "\" (" + entry.szDetails + ")?";
        const int answer = ::MessageBox(nullptr, question.c_str(), kCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return 0;
        if (answer != IDYES) continue;
        for (std::string& file : prepare(entry)) files.push_back(std::move(file));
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
