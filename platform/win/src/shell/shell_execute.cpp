#include "win/shell.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {

HINSTANCE answer(ULONG_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

// The program of that name on the search path; empty when there is none.
std::string onPath(const char* name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (size_t from = 0; from <= folders.size();) {
        size_t to = folders.find(':', from);
        if (to == std::string::npos) to = folders.size();
        const std::string candidate = folders.substr(from, to - from) + "/" + name;
        if (to > from && access(candidate.c_str(), X_OK) == 0) return candidate;
        from = to + 1;
    }
    return {};
}

}  // namespace

HINSTANCE ShellExecute(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, int) {
    if (operation && std::strcmp(operation, "open") != 0) return answer(SE_ERR_NOASSOC);
    if (!file || access(file, F_OK) != 0) return answer(SE_ERR_FNF);
    const std::string opener = onPath("xdg-open");
    if (opener.empty()) return answer(SE_ERR_NOASSOC);
    // A shell that starts xdg-open in the background and ends at once: the
    // program it starts belongs to the desktop, not to us, and leaves no
    // child of ours behind.
    const char* script = "\"$0\" \"$1\" </dev/null >/dev/null 2>&1 &";
    const char* argv[] = {"/bin/sh", "-c", script, opener.c_str(), file, nullptr};
    pid_t shell = 0;
    if (posix_spawn(&shell, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return answer(SE_ERR_NOASSOC);
    int status = 0;
    while (waitpid(shell, &status, 0) < 0 && errno == EINTR) {
    }
    return answer(33);
}

HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        int showCommand) {
    return ShellExecute(owner, operation, file, parameters, directory, showCommand);
}
