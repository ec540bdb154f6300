/*
 * Runs programs on a private X display and drives them from outside, through command-line tools
 * whose text output it parses. The XServer constructor starts Xvfb as a Child and sets DISPLAY, so
 * it has to come before programEnvironment, startWorkbench and the window helpers. Windows travel
 * as the id strings xdotool prints, with an empty string for none. The helpers that open windows
 * press keys and then poll through waitFor, either for a name or for an id missing from a list
 * taken beforehand. Screenshots cover the whole root window, and comparing two of them tells when
 * a window has finished drawing.
 */
#include "desktop_session.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include <orvtest/orvtest.h>

extern char** environ;

namespace desktop {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Shared by all Child objects of the process and never reset, so each one gets its own pair of
// output files: child1.out, child2.out and so on.
int g_childCount = 0;

// Names in `extra` are left out of the copy and appended afterwards, so an override replaces the
// inherited entry instead of standing beside it: DISPLAY=:0 in the test and DISPLAY=:5 in `extra`
// leave just DISPLAY=:5.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (!extra.count(name)) env.push_back(entry);
    }
    for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
    return env;
}

// The list points into the buffers of `strings`, which must therefore outlive it and stay
// unchanged while it is in use. The Child constructor keeps both vectors as locals for that
// reason.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (std::string& s : strings) list.push_back(s.data());
    // The spawn call takes no length; it finds the end of both arrays by this null pointer.
    list.push_back(nullptr);
    return list;
}

// Only the end is trimmed. Tools finish their output with a newline, which would otherwise become
// part of a window id or display name passed to the next command.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

// Keys pressed once more when their window did not come in this time: long
// enough for a busy machine, so that a second press does not reach a
// window that was only slow to show.
constexpr int kFirstKeysWaitMs = 15000;

// A new window of its own (not a menu or other popup) since `before`; the
// last of them, or "" after the deadline.
std::string waitForNewTopLevelWindow(const std::vector<std::string>& before, int timeoutMs);

}  // namespace

// ---- programs -------------------------------------------------------------------

Child::Child(const std::string& program, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& environment, const fs::path& folder) {
    int n = ++g_childCount;
    out_ = orvtest::tempDir() / ("child" + std::to_string(n) + ".out");
    err_ = orvtest::tempDir() / ("child" + std::to_string(n) + ".err");
    posix_spawn_file_actions_t actions;
    // These actions are carried out in the new process, in the order they are added, so the test's
    // own descriptors and working directory are not touched.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, (folder.empty() ? orvtest::tempDir() : folder).c_str());
    // By convention the first argument is the program's own name; the caller's arguments follow
    // it.
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = environmentWith(environment);
    std::vector<char*> argp = pointers(argv), envp = pointers(env);
    // When the tool is missing, pid_ keeps its -1 and the object counts as never started:
    // running() is false, wait() gives -1 and stop() does nothing. ADD_FAILURE does not leave the
    // constructor, so the cleanup at its end still runs.
    if (!orvtest::haveTool(program)) {
        ADD_FAILURE() << "outside tool '" << program << "' is not installed; run scripts/setup to install the test tools";
    } else if (int rc = posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argp.data(), envp.data()); rc != 0) {
        // posix_spawnp returns the error number instead of setting errno, hence strerror(rc).
        ADD_FAILURE() << "cannot start " << program << ": " << strerror(rc);
        // After a failed spawn the content of pid_ is unspecified; -1 restores the "not started"
        // state the other methods test for.
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

Child::~Child() { stop(); }

// Also collects the exit status, which the system hands out only once. From then on status_ is 0
// or more and the pid is neither waited for nor signalled again, as the system may give it to
// another process.
bool Child::running() {
    if (pid_ <= 0 || status_ >= 0) return false;
    int status = 0;
    // With WNOHANG the call returns 0 at once while the process still runs.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // The shell's convention: exit code 3 gives 3, an end by SIGTERM (15) gives 143. Neither
        // form is negative, which keeps -1 free for "not ended yet".
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

// The polling itself fills status_, through running(). On a timeout it is still -1; after the end,
// further calls return the same code without waiting.
int Child::wait(int timeoutMs) {
    if (pid_ <= 0) return -1;
    waitFor([&] { return !running(); }, timeoutMs);
    return status_;
}

// A process that ended already is collected by running() and gets no signal. Otherwise this can
// block for about ten seconds, five after each signal.
void Child::stop() {
    if (!running()) return;
    kill(pid_, SIGTERM);
    if (wait(5000) < 0) {
        // SIGKILL cannot be caught or ignored; the wait after it collects the process so that no
        // zombie is left.
        kill(pid_, SIGKILL);
        wait(5000);
    }
}

// Read anew at each call, so a program that is still running gives what it has written so far.
std::string Child::output() const { return orvtest::readFile(out_); }
std::string Child::errors() const { return orvtest::readFile(err_); }

// ---- the X server ---------------------------------------------------------------

XServer::XServer(int width, int height, int dpi) {
    // Xvfb picks a free display number and writes it to the descriptor it is
    // given: the write end of a pipe, passed on as descriptor 3.
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe: " << strerror(errno);
        return;
    }
    // Only the read end is closed in the new program. The write end must survive the exec, as Xvfb
    // writes to it.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The write end keeps whatever number pipe gave it, and that number goes to Xvfb as the
    // argument of -displayfd.
    std::string fd = std::to_string(fds[1]);
    server_ = std::make_unique<Child>("Xvfb", std::vector<std::string>{"-displayfd", fd, "-screen", "0", screen, "-dpi",
                                                                       std::to_string(dpi), "-nolisten", "tcp"});
    // Xvfb has its own copy by now. Were this one left open, the read end would never report end
    // of file when Xvfb dies.
    close(fds[1]);
    std::string number;
    auto deadline = Clock::now() + std::chrono::seconds(30);
    // The number may arrive in pieces, such as "1" and then "2\n", so reading goes on until the
    // newline. If Xvfb never started, the loop is skipped.
    while (server_->started() && Clock::now() < deadline && number.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        // The short limit of 200 ms lets the loop come back to check the deadline and whether Xvfb
        // is still alive.
        if (poll(&p, 1, 200) > 0) {
            char buffer[16];
            ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            number.append(buffer, size_t(got));
        }
        if (!server_->running()) break;
    }
    close(fds[0]);
    number = trimmed(number);
    // display_ stays empty on this path, which makes ready() false and ends DesktopTest::SetUp.
    if (number.empty()) {
        ADD_FAILURE() << "Xvfb did not start: " << (server_ ? server_->errors() : "");
        return;
    }
    display_ = ":" + number;
    // Set in the test's own environment, from which environmentWith copies and programEnvironment
    // reads.
    setenv("DISPLAY", display_.c_str(), 1);
}

XServer::~XServer() {
    if (server_) server_->stop();
}

// DISPLAY is read at the time of the call, so the XServer must exist by then. Sanitizer options
// already set are kept in front of the added one: "a=1" becomes "a=1:suppressions=...".
// LSAN_OPTIONS is replaced as a whole.
std::map<std::string, std::string> programEnvironment() {
    const fs::path scripts = orvtest::sourceDir() / "scripts";
    const char* asan = getenv("ASAN_OPTIONS");
    const char* display = getenv("DISPLAY");
    return {{"QT_QPA_PLATFORM", "xcb"},
            {"DISPLAY", display ? display : ""},
            {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":suppressions=" + (scripts / "asan.supp").string()},
            {"LSAN_OPTIONS", "suppressions=" + (scripts / "lsan.supp").string() + ":print_suppressions=0"}};
}

// `app` holds the last program started even when the result is empty, so the caller can still read
// its errors() or stop it.
std::string startWorkbench(std::unique_ptr<Child>& app, const fs::path& folder, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& extra) {
    std::map<std::string, std::string> env = programEnvironment();
    // insert leaves existing keys alone: `extra` can add variables but does not change the four
    // that programEnvironment sets.
    env.insert(extra.begin(), extra.end());
    // On a busy machine the X server now and then refuses a new client at
    // once ("could not connect to display"), and the program ends before it
    // has a window. That is the test machine's doing, so it is started once
    // more; any other early end is the test's failure.
    std::string main;
    for (int attempt = 0; attempt < 2 && main.empty(); ++attempt) {
        // Each attempt is a new Child with new output files, so the errors() searched below belong
        // to this attempt alone.
        app = std::make_unique<Child>((orvtest::binDir() / "orvantix").string(), args, env, folder);
        // Ends early when the program does, so a refused start costs no 20 seconds.
        waitFor([&] {
            const auto windows = visibleWindows("^Orvantix$");
            if (!windows.empty()) main = windows.back();
            return !main.empty() || !app->running();
        }, 20000);
        // A second start needs all three: no window, a program that has ended, and the refusal in
        // its error output. One that still runs without a window is slow, not refused, and is
        // kept.
        if (!main.empty() || app->running() || app->errors().find("could not connect to display") == std::string::npos)
            break;
    }
    if (!main.empty()) focus(main);
    return main;
}

int quitWorkbench(Child& app, const std::string& main) {
    // Taken before the key press, so that a question the program asks can be told from the windows
    // already there.
    const std::vector<std::string> before = visibleWindows("");
    focus(main);
    keys({"alt+F4"});
    int exitCode = app.wait(kFirstKeysWaitMs);
    // On a busy machine the key can reach the window before it takes
    // input; it is pressed once more, but not when the program asks
    // something (a window of its own came), as a second press would answer.
    if (exitCode == -1 && app.running() && waitForNewTopLevelWindow(before, 0).empty()) {
        // The check above passes a timeout of 0 and still looks once, because waitFor asks its
        // condition before it looks at the clock.
        focus(main);
        keys({"alt+F4"});
    }
    if (exitCode == -1) exitCode = app.wait(30000);
    return exitCode;
}

// Presses up to four times and gives each press five seconds. Here any new visible window counts
// as the question, without the top-level check quitWorkbench makes.
int quitSavingChanges(Child& app, const std::string& main) {
    const std::vector<std::string> before = visibleWindows("");
    std::string question;
    for (int attempt = 0; attempt < 4 && question.empty(); ++attempt) {
        focus(main);
        keys({"alt+F4"});
        question = waitForNewWindow(before, 5000);
    }
    if (question.empty()) return -2;
    focus(question);
    keys({"Return"});
    return app.wait(30000);
}

// The condition is tested before the deadline, so it runs at least once, and once more after the
// last sleep. A slow `done` is not interrupted and can carry the wait past `timeoutMs`.
bool waitFor(const std::function<bool()>& done, int timeoutMs, const std::function<void()>& between) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (done()) return true;
        if (Clock::now() >= deadline) return false;
        if (between) between();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// ---- xdotool --------------------------------------------------------------------

std::string xdotool(const std::vector<std::string>& args) { return orvtest::runTool("xdotool", args).out; }

// xdotool prints one id per line; no match gives an empty list.
std::vector<std::string> visibleWindows(const std::string& namePattern) {
    std::istringstream ids(xdotool({"search", "--onlyvisible", "--name", namePattern}));
    std::vector<std::string> windows;
    for (std::string id; std::getline(ids, id);)
        if (!id.empty()) windows.push_back(id);
    return windows;
}

namespace {

// Waits until `find` gives a window; the last it gives, or "".
std::string waitForLast(const std::function<std::vector<std::string>()>& find, int timeoutMs) {
    // Written by the polling lambda and still empty if the deadline passes first. Taking the last
    // id picks the topmost window when several match.
    std::string found;
    waitFor(
        [&] {
            auto windows = find();
            if (!windows.empty()) found = windows.back();
            return !found.empty();
        },
        timeoutMs);
    return found;
}

}  // namespace

std::string waitForWindow(const std::string& namePattern, int timeoutMs) {
    return waitForLast([&] { return visibleWindows(namePattern); }, timeoutMs);
}

// Compares ids as text, so `before` must come from visibleWindows too. A window that existed but
// was hidden at that time counts as new.
std::vector<std::string> newWindows(const std::vector<std::string>& before) {
    std::vector<std::string> added;
    for (const std::string& w : visibleWindows(""))
        if (std::find(before.begin(), before.end(), w) == before.end()) added.push_back(w);
    return added;
}

std::string waitForNewWindow(const std::vector<std::string>& before, int timeoutMs) {
    return waitForLast([&] { return newWindows(before); }, timeoutMs);
}

namespace {

// A window of its own on the desktop: a child of the root window that is
// not override-redirect. Menus and tool tips are override-redirect popups
// (Qt names them after the program), so they never count as an opened
// dialog.
bool isTopLevelWindow(const std::string& window) {
    // If the window has vanished in the meantime, the output lacks the expected lines and the
    // window is simply not counted.
    const std::string tree = orvtest::runTool("xwininfo", {"-id", window, "-tree", "-stats"}).out;
    return tree.find("Parent window id: ") != std::string::npos && tree.find("(the root window)") != std::string::npos &&
           tree.find("Override Redirect State: no") != std::string::npos;
}

// xwininfo is run on the new windows alone, but again at each poll.
std::string waitForNewTopLevelWindow(const std::vector<std::string>& before, int timeoutMs) {
    return waitForLast(
        [&] {
            std::vector<std::string> added;
            for (const std::string& w : newWindows(before))
                if (isTopLevelWindow(w)) added.push_back(w);
            return added;
        },
        timeoutMs);
}

}  // namespace

namespace {

// Presses keys, then waits for a window `waitForOne` finds; presses them
// once more if none came.
std::string pressUntilShown(const std::vector<std::string>& names,
                            const std::function<std::string(int timeoutMs)>& waitForOne) {
    // The keys go to whatever window has the focus, so callers focus the right one first. Both
    // waits together can take 35 seconds.
    keys(names);
    std::string shown = waitForOne(kFirstKeysWaitMs);
    if (shown.empty()) {
        // The callers took their list of earlier windows before the first press, so a window that
        // answers that press late is still found by the second wait.
        keys(names);
        shown = waitForOne(20000);
    }
    return shown;
}

}  // namespace

std::string openWithKeys(const std::vector<std::string>& names) {
    // Has to come before the keys: a window that opens quickly would otherwise be in the list and
    // never count as new.
    const std::vector<std::string> before = visibleWindows("");
    const std::string opened =
        pressUntilShown(names, [&](int timeoutMs) { return waitForNewTopLevelWindow(before, timeoutMs); });
    // A window is mapped before it is drawn: the caller gets it once it
    // shows the same in two pictures in a row.
    if (!opened.empty()) settledDarkPixels(opened, "opened");
    return opened;
}

// Waits for any new window, since the top-level check of openWithKeys would reject a menu's popup.
std::string openMenuWithKeys(const std::vector<std::string>& names) {
    const std::vector<std::string> before = visibleWindows("");
    return pressUntilShown(names, [&](int timeoutMs) { return waitForNewWindow(before, timeoutMs); });
}

// Looks for the name, not for a new id: a window of that name already open would be returned at
// once, so none should be open before the call.
std::string keysFor(const std::vector<std::string>& names, const std::string& namePattern) {
    return pressUntilShown(names, [&](int timeoutMs) { return waitForWindow(namePattern, timeoutMs); });
}

bool gone(const std::string& namePattern) {
    return waitFor([&] { return visibleWindows(namePattern).empty(); });
}

std::string openFileByKeys(const std::string& main, const std::string& name) {
    focus(main);
    const std::string dialog = keysFor({"ctrl+o"}, "^Open$");
    if (dialog.empty()) return "no Open dialog";
    focus(dialog);
    typeText(name);
    // Return is pressed only after the dialog has stopped changing, so that it does not act on a
    // half-typed name.
    settledDarkPixels(dialog, "open-typed");
    keys({"Return"});
    // A dialog that stays open, for instance because it does not accept the name, is reported once
    // gone() has waited its 20 seconds.
    return gone("^Open$") ? "" : "the Open dialog stayed";
}

void writeReportProfile(const std::filesystem::path& folder, const std::string& more) {
    // Lines in `more` fall into the [Report] section until it opens a section of its own: "A=1\n"
    // lands directly under DocumentDirectory.
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Report]\nDocumentDirectory=" + folder.string() + "\n" + more);
}

// Unlike openFileByKeys it does not set the focus, so the main window must have it already.
std::string newReportByKeys() {
    const std::string dialog = keysFor({"alt+r", "n"}, "^New Report$");
    if (dialog.empty()) return "no New Report dialog";
    screenshot("report-new-dialog");
    focus(dialog);
    keys({"Return"});
    return gone("^New Report$") ? "" : "the New Report dialog stayed";
}

bool newDatabaseWithActiveImage(const std::string& main, const std::string& name, const fs::path& folder,
                                bool acceptRecordEntry) {
    // Keys go to the focused window, so each stage waits for its dialog to come, focuses it, and
    // waits for it to go before the next one starts. The first stage that fails ends the whole
    // sequence with false.
    focus(main);
    const std::string dialog = keysFor({"alt+d", "n"}, "^New Archive$");
    if (dialog.empty()) return false;
    focus(dialog);
    keys({"alt+n"});
    typeText(name);
    keys({"alt+d"});
    typeText(folder.string());
    keys({"alt+i"});
    typeText(folder.string());
    keys({"Return"});
    if (!gone("^New Archive$")) return false;
    // The first volume takes the name proposed.
    const std::string volume = waitForWindow("^Volume Name$");
    if (volume.empty()) return false;
    focus(volume);
    keys({"Return"});
    if (!gone("^Volume Name$")) return false;
    focus(main);
    // One press each for the menu, its submenu and the entry. This sequence is not repeated if no
    // dialog comes.
    keys({"alt+d", "i", "a"});
    // The new record's dialog, confirmed with the values it proposes.
    const std::string entry = waitForWindow("^New Record$");
    if (entry.empty()) return false;
    // The dialog is open but has not been focused here; the caller has to do that before typing.
    if (!acceptRecordEntry) return true;
    focus(entry);
    keys({"Return"});
    return gone("^New Record$");
}

// The tool prints KEY=value lines, and keys other than these four are ignored. A window that no
// longer exists leaves all fields 0, an empty rectangle in which darkPixels counts nothing.
Geometry windowGeometry(const std::string& window) {
    Geometry g;
    std::istringstream lines(xdotool({"getwindowgeometry", "--shell", window}));
    for (std::string line; std::getline(lines, line);) {
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g.x = value;
        if (key == "Y") g.y = value;
        if (key == "WIDTH") g.width = value;
        if (key == "HEIGHT") g.height = value;
    }
    return g;
}

std::string windowName(const std::string& window) {
    // A window can be on the screen a moment before its title is: on a busy
    // machine the name is read until it has one (or the wait ends).
    std::string name;
    waitFor([&] {
        name = trimmed(xdotool({"getwindowname", window}));
        return !name.empty();
    }, 5000);
    return name;
}

// Sets the input focus directly and, with --sync, returns once the window has it, so keys sent
// next arrive there.
void focus(const std::string& window) { xdotool({"windowfocus", "--sync", window}); }

std::string focusedWindow() { return trimmed(xdotool({"getwindowfocus"})); }

// Each entry is one key or chord, pressed and released before the next: {"alt+r", "n"} is Alt+R
// and then a plain N.
void keys(const std::vector<std::string>& names) {
    std::vector<std::string> args{"key", "--delay", "60"};
    args.insert(args.end(), names.begin(), names.end());
    xdotool(args);
}

void typeText(const std::string& text) { xdotool({"type", "--delay", "40", text}); }

void clickAt(int x, int y) {
    // A synchronous move to where the pointer already is waits for motion
    // that never comes (seconds): move only when the pointer is elsewhere.
    const std::string at = xdotool({"getmouselocation", "--shell"});
    // Written exactly as xdotool prints it. The closing newline matters: without it, Y=10 would
    // also match a pointer at Y=100.
    const std::string here = "X=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n";
    // rfind with position 0 tests only the start of the text, so this asks whether `at` begins
    // with `here`.
    if (at.rfind(here, 0) != 0) xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
    xdotool({"click", "1"});
}

void drag(int x1, int y1, int x2, int y2) {
    const auto at = [](int v) { return std::to_string(v); };
    // Each step is let through before the next: a program that sees the
    // button pressed only where it is let go sees a click there.
    xdotool({"mousemove", "--sync", at(x1), at(y1), "sleep", "0.2", "mousedown", "1", "sleep", "0.2", "mousemove",
             "--sync", at(x1 + 10), at(y1 + 12), "sleep", "0.2", "mousemove", "--sync", at(x2), at(y2), "sleep", "0.2",
             "mouseup", "1"});
}

bool saveAsPng(const std::string& main, const std::string& name) {
    focus(main);
    // Waited for by its name: the File menu's popup is a new window too.
    if (keysFor({"alt+f", "a"}, "^Save Image As$").empty()) return false;
    // The type is chosen before the name is typed, so a name the dialog adapts to the type is
    // overwritten afterwards.
    keys({"alt+t"});
    typeText("PN");
    // Selects the proposed name, so the typed one replaces it instead of being added to it.
    keys({"alt+n", "ctrl+a"});
    typeText(name);
    keys({"Return"});
    // Returned as soon as Return is pressed. The dialog may still be open and the file unwritten,
    // so the caller has to wait for the file.
    return true;
}

// ---- pictures -------------------------------------------------------------------

fs::path screenshot(const std::string& name) {
    // A second call with the same name uses the same path, so a picture to be kept needs a name of
    // its own. As the whole root window is taken, screen coordinates are also picture coordinates.
    fs::path png = orvtest::tempDir() / (name + ".png");
    auto r = orvtest::runTool("import", {"-window", "root", png.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return png;
}

bool ShownPicture::find(const std::string& helper, const std::string& window) {
    std::vector<std::string> args{(orvtest::sourceDir() / helper).string(), "image"};
    for (const std::string& a : screenshotArea("image", windowGeometry(window))) args.push_back(a);
    std::istringstream found(orvtest::runTool(orvtest::kPython, args).out);
    // Without three numbers in the answer the extraction fails and the result is false. left, top
    // and scale are meaningful only after true.
    return found >> left >> top >> scale && scale > 0;
}

std::pair<int, int> ShownPicture::at(int x, int y) const {
    // The half moves from the pixel's corner to its centre: with left 100 and scale 4, picture
    // column 3 covers 112 to 115 on the screen and gives 100 + 3.5 * 4 = 114.
    return {int(left + (x + 0.5) * scale), int(top + (y + 0.5) * scale)};
}

void ShownPicture::click(int x, int y, const char* button) const {
    const auto [sx, sy] = at(x, y);
    xdotool({"mousemove", std::to_string(sx), std::to_string(sy), "click", button, "sleep", "0.4"});
}

std::vector<std::string> screenshotArea(const std::string& name, const Geometry& area) {
    return {screenshot(name).string(), std::to_string(area.x), std::to_string(area.y), std::to_string(area.width),
            std::to_string(area.height)};
}

// One Python run reads all the points and prints the colours in their order; red 255, green 128,
// blue 0 comes back as 16744448, which is 0xFF8000. A point outside the picture stops the script,
// which fails the expectation and leaves the list short, so check its size before indexing.
std::vector<unsigned> pixels(const fs::path& png, const std::vector<std::pair<int, int>>& points) {
    std::string list;
    for (auto [x, y] : points) list += std::to_string(x) + "," + std::to_string(y) + " ";
    auto r = orvtest::runTool(orvtest::kPython, {"-c",
                                                 "import sys\nfrom PIL import Image\n"
                                                 "im = Image.open(sys.argv[1]).convert('RGB')\n"
                                                 "for p in sys.argv[2].split():\n"
                                                 "    r, g, b = im.getpixel(tuple(map(int, p.split(','))))\n"
                                                 "    print(r * 65536 + g * 256 + b)\n",
                                                 png.string(), list});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<unsigned> colours;
    std::istringstream values(r.out);
    for (unsigned v; values >> v;) colours.push_back(v);
    return colours;
}

// The brightest channel decides: at level 96 a grey of 90 counts, a pure blue of 200 does not. The
// rectangle is clipped to the picture, so x = -5 with width 20 covers columns 0 to 14.
int darkPixels(const fs::path& png, const Geometry& area, int level) {
    auto r = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys\nfrom PIL import Image\n"
         "im = Image.open(sys.argv[1]).convert('RGB')\n"
         "x, y, w, h, level = map(int, sys.argv[2:7])\n"
         "print(sum(1 for i in range(max(x, 0), min(x + w, im.width)) for j in range(max(y, 0), min(y + h, im.height))"
         " if max(im.getpixel((i, j))) < level))\n",
         png.string(), std::to_string(area.x), std::to_string(area.y), std::to_string(area.width),
         std::to_string(area.height), std::to_string(level)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return std::atoi(r.out.c_str());
}

int settledDarkPixels(const std::string& window, const std::string& name) {
    // Two different negative values, so the first picture never passes for settled: after it
    // `before` is -1 and `dark` is 0 or more. The earliest return is after the second picture.
    int dark = -1, before = -2;
    waitFor([&] {
        before = dark;
        // The geometry is read again for each picture, so a window that is still moving or growing
        // is followed.
        dark = darkPixels(screenshot(name), windowGeometry(window));
        return dark == before;
    });
    // After a timeout this is the count of the last picture, with no sign that the window was
    // still changing.
    return dark;
}

void typeThen(const std::string& dialog, const std::vector<std::string>& characters, const std::string& next) {
    // These are xdotool key names, not text as for typeText: a decimal point is "period".
    keys(characters);
    settledDarkPixels(dialog, "typed");
    keys({next});
}

// Looks at the 40 rows below the frame's top and keeps the first unbroken run of rows with dark
// pixels: dark rows 8, 9, 10 and 20 give the band 8 to 10 and row 9. Dark columns less than 6
// apart join into one word, so 10, 11, 14 and 30 become (10, 14) and (30, 30).
std::vector<std::pair<int, int>> menuBarTitles(const fs::path& png, const Geometry& frame, int& row) {
    const auto r = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys\nfrom PIL import Image\n"
         "im = Image.open(sys.argv[1]).convert('L')\n"
         "x, y, w = map(int, sys.argv[2:5])\n"
         "dark = lambda i, j: im.getpixel((i, j)) < 96\n"
         "rows = [j for j in range(y, y + 40) if any(dark(i, j) for i in range(x, x + w))]\n"
         "band = [j for k, j in enumerate(rows) if j - rows[0] == k]\n"
         "cols = [i for i in range(x, x + w) if any(dark(i, j) for j in band)]\n"
         "words = []\n"
         "for i in cols:\n"
         "    if words and i - words[-1][1] < 6: words[-1][1] = i\n"
         "    else: words.append([i, i])\n"
         "print((band[0] + band[-1]) // 2 if band else -1)\n"
         "for a, b in words: print(a, b)\n",
         png.string(), std::to_string(frame.x), std::to_string(frame.y), std::to_string(frame.width)});
    // Stays -1 when the script printed nothing; the list of words is then empty too.
    row = -1;
    std::istringstream lines(r.out);
    lines >> row;
    std::vector<std::pair<int, int>> words;
    for (int a, b; lines >> a >> b;) words.emplace_back(a, b);
    return words;
}

}  // namespace desktop
