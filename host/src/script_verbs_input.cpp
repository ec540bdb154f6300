// Script verbs that act as the user's mouse and keyboard: click, drag, key.
// Points are in the pixel space of the window's picture as `render` makes
// it (its top-left corner is 0,0). The events are queued and reach the
// application one at a time, so a press that starts a modal loop (a mouse
// tool, a drag) gets the moves and the release that follow.
#include <windows.h>

#include <cctype>

#include "script_runner.h"
#include "script_verbs.h"

namespace host {
namespace {

// Each verb pairs a check, which returns an error text or an empty string, with a run function
// that parses the same words again and relies on the check having passed. A run function first
// resolves its target and may fail there with nothing queued. It then queues the modifier presses,
// the mouse or key events and the modifier releases in that order, prints one line and returns
// what DeliverInput returns. The table at the end ties names, argument counts and functions
// together.
struct Modifiers {
    bool shift = false, ctrl = false, alt = false, right = false, twice = false;
};

// Which words beside the modifier keys a verb takes.
enum class ButtonWords { None, Right, RightAndDouble };

// The words after the fixed arguments: modifier keys and, where allowed,
// the button and a double click. Empty when they are fine.
std::string readModifiers(const ScriptCommand& command, size_t first, ButtonWords buttonWords, Modifiers* out) {
    const bool right = buttonWords != ButtonWords::None, twice = buttonWords == ButtonWords::RightAndDouble;
    Modifiers m;
    for (size_t i = first; i < command.args.size(); ++i) {
        // The comparison uses a lower-case copy, while the error below quotes the word as it was
        // typed. A repeated word sets the same flag again and is accepted.
        std::string word = command.args[i];
        for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (word == "shift") m.shift = true;
        else if (word == "ctrl") m.ctrl = true;
        else if (word == "alt") m.alt = true;
        else if (right && word == "right") m.right = true;
        else if (twice && word == "double") m.twice = true;
        else return "unknown word '" + command.args[i] + "' (" + (twice ? "shift, ctrl, alt, right or double" : right ? "shift, ctrl, alt or right" : "shift, ctrl or alt") + ")";
    }
    // Written only when every word was accepted, so after an error the caller keeps its defaults.
    // The check functions pass null because they want the error text alone.
    if (out) *out = m;
    return {};
}

// Call it in pairs with the same flags, true before the events and false after them; without the
// second call the queue would leave the keys held down.
void holdModifiers(const Modifiers& m, bool down) {
    if (m.shift) winQueueKeyState(VK_SHIFT, down);
    if (m.ctrl) winQueueKeyState(VK_CONTROL, down);
    if (m.alt) winQueueKeyState(VK_MENU, down);
}

// The caller must make sure that at least `count` arguments exist; the lower argument counts in
// the verb table, 2 and 4, match the counts passed here.
std::string checkPoints(const ScriptCommand& command, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!parseScriptNumber(command.args[i], 0, 100000)) return "'" + command.args[i] + "' is not a pixel position";
    return {};
}

std::string checkClick(const ScriptCommand& command) {
    // Coordinates come first, so a bad position is reported before an unknown word.
    const std::string points = checkPoints(command, 2);
    return points.empty() ? readModifiers(command, 2, ButtonWords::RightAndDouble, nullptr) : points;
}

std::string checkDrag(const ScriptCommand& command) {
    const std::string points = checkPoints(command, 4);
    return points.empty() ? readModifiers(command, 4, ButtonWords::Right, nullptr) : points;
}

// The window a user would point at, and a picture point on screen.
bool screenPoint(ScriptRunner& runner, const std::string& x, const std::string& y, HWND* window, POINT* screen) {
    *window = runner.InputWindow();
    if (!*window) return runner.Fail("there is no window to point at");
    RECT r{};
    ::GetWindowRect(*window, &r);
    // Both are dereferenced untested because the verb's check has already accepted the same text
    // with the same range.
    const auto px = parseScriptNumber(x, 0, 100000), py = parseScriptNumber(y, 0, 100000);
    // The rectangle includes title bar and borders. In a window 800 wide, x may be 0 to 799 and
    // 800 is refused. With its left edge at 100, x 10 becomes screen position 110.
    if (*px >= r.right - r.left || *py >= r.bottom - r.top)
        return runner.Fail(x + "," + y + " lies outside the window (" + std::to_string(r.right - r.left) + "x" +
                           std::to_string(r.bottom - r.top) + ")");
    *screen = POINT{static_cast<LONG>(r.left + *px), static_cast<LONG>(r.top + *py)};
    return true;
}

// "class #id "text"" of the window under a screen point.
std::string describeWindowAt(POINT screen) {
    // This finds whatever lies in front at the point, often a child control, so it can differ from
    // the window the events are queued for.
    const HWND window = ::WindowFromPoint(screen);
    if (!window) return "nothing";
    char className[128] = "", text[128] = "";
    ::GetClassName(window, className, sizeof className);
    ::GetWindowText(window, text, sizeof text);
    std::string described = className;
    // An id of 0 is left out, as it is what a window without a control id gives.
    if (const int id = ::GetDlgCtrlID(window)) described += " #" + std::to_string(id);
    if (*text) described += std::string(" \"") + text + "\"";
    return described;
}

bool runClick(ScriptRunner& runner, const ScriptCommand& command) {
    Modifiers m;
    readModifiers(command, 2, ButtonWords::RightAndDouble, &m);
    HWND window = nullptr;
    POINT screen{};
    if (!screenPoint(runner, command.args[0], command.args[1], &window, &screen)) return false;
    // Described before any input is delivered, since the click may close or change the window
    // under the point.
    const std::string target = describeWindowAt(screen);
    const UINT down = m.right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    holdModifiers(m, true);
    winQueueMouseInput(window, screen, WM_MOUSEMOVE);
    winQueueMouseInput(window, screen, down);
    // Windows numbers each button's messages in the order down, up, double click. For the left
    // button these are 0x0201, 0x0202 and 0x0203, so adding 1 or 2 works for either button.
    winQueueMouseInput(window, screen, down + 1);
    // The double-click message takes the place of the second press, so the whole sequence is down,
    // up, double click, up.
    if (m.twice) {
        winQueueMouseInput(window, screen, down + 2);
        winQueueMouseInput(window, screen, down + 1);
    }
    holdModifiers(m, false);
    runner.Out() << command.text << ": " << (m.right ? "right " : "left ") << (m.twice ? "double click" : "click")
                 << " on " << target << "\n";
    return runner.DeliverInput();
}

bool runDrag(ScriptRunner& runner, const ScriptCommand& command) {
    Modifiers m;
    readModifiers(command, 4, ButtonWords::Right, &m);
    HWND window = nullptr;
    POINT from{}, to{};
    if (!screenPoint(runner, command.args[0], command.args[1], &window, &from)) return false;
    // The end point needs the same bounds test, but its window is dropped: the whole drag goes to
    // the window found for the start point.
    HWND ignored = nullptr;
    if (!screenPoint(runner, command.args[2], command.args[3], &ignored, &to)) return false;
    const std::string source = describeWindowAt(from), target = describeWindowAt(to);
    holdModifiers(m, true);
    winQueueMouseInput(window, from, WM_MOUSEMOVE);
    const UINT down = m.right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    winQueueMouseInput(window, from, down);
    // In steps, as a hand moves: past any drag threshold, over what lies between.
    constexpr int kSteps = 10;
    // Multiplying before dividing makes the last step land exactly on the end point. From x 100 to
    // 205, step 1 gives 110 and step 10 gives 205. On a drag shorter than ten pixels, some moves
    // repeat a position.
    for (int step = 1; step <= kSteps; ++step)
        winQueueMouseInput(window,
                           POINT{from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps},
                           WM_MOUSEMOVE);
    winQueueMouseInput(window, to, down + 1);
    holdModifiers(m, false);
    runner.Out() << command.text << ": dragged " << (m.right ? "with the right button " : "") << "from " << source
                 << " to " << target << "\n";
    return runner.DeliverInput();
}

struct KeyName {
    const char* name;
    int virtualKey;
};
// Names are in lower case because the lookup lowers the word first. An entry whose name is a
// single letter or digit would take precedence over the rule for plain characters.
constexpr KeyName kKeyNames[] = {
    {"delete", VK_DELETE}, {"enter", VK_RETURN}, {"return", VK_RETURN}, {"escape", VK_ESCAPE}, {"tab", VK_TAB},
    {"up", VK_UP},         {"down", VK_DOWN},    {"left", VK_LEFT},     {"right", VK_RIGHT},   {"home", VK_HOME},
    {"end", VK_END},       {"pageup", VK_PRIOR}, {"pagedown", VK_NEXT}, {"space", VK_SPACE},   {"backspace", VK_BACK},
    {"insert", VK_INSERT},
};

// The virtual key of a key name; 0 for an unknown one.
int virtualKeyOf(const std::string& name) {
    std::string word = name;
    for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const KeyName& k : kKeyNames)
        if (word == k.name) return k.virtualKey;
    // Virtual keys of letters and digits equal their upper-case ASCII codes, so "a" gives 0x41. A
    // lone "f" ends here as the letter and never reaches the function keys.
    if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0])))
        return std::toupper(static_cast<unsigned char>(word[0]));
    if (word.size() >= 2 && word[0] == 'f') {
        // "f5" gives VK_F1 + 5 - 1, which is VK_F5. "f13" is out of range, and the test for a
        // leading zero turns away "f05".
        const auto number = parseScriptNumber(word.substr(1), 1, 12);
        if (number && word[1] != '0') return VK_F1 + int(*number) - 1;
    }
    return 0;
}

std::string checkKey(const ScriptCommand& command) {
    if (!virtualKeyOf(command.args[0]))
        return "unknown key '" + command.args[0] + "' (Delete, Enter, Escape, Tab, arrows, Home, End, PageUp, PageDown, Space, Backspace, Insert, F1 to F12, letters, digits)";
    return readModifiers(command, 1, ButtonWords::None, nullptr);
}

bool runKey(ScriptRunner& runner, const ScriptCommand& command) {
    Modifiers m;
    readModifiers(command, 1, ButtonWords::None, &m);
    const int virtualKey = virtualKeyOf(command.args[0]);
    // Used for the report only; the key events name no window. It is read before delivery because
    // the key itself may move the focus.
    const HWND focus = ::GetFocus();
    char className[128] = "";
    if (focus) ::GetClassName(focus, className, sizeof className);
    holdModifiers(m, true);
    winQueueKeyInput(virtualKey, TRUE, m.alt);
    winQueueKeyInput(virtualKey, FALSE, m.alt);
    holdModifiers(m, false);
    runner.Out() << command.text << ": pressed in " << (focus ? className : "the active window") << "\n";
    return runner.DeliverInput();
}

const bool kInputVerbsRegistered = addScriptVerbs({
    {"click", 2, 7, true, &checkClick, &runClick},
    {"drag", 4, 7, true, &checkDrag, &runDrag},
    {"key", 1, 4, true, &checkKey, &runKey},
});

}  // namespace
}  // namespace host
