// Script verbs of the image manager: `items [TYPE]` lists the manager's
// items of the visible tab, or of the tab of that item type, as its request
// functions answer them.
#include <windows.h>

#include <string>

#include "named_exports.h"
#include "script_runner.h"
#include "script_verbs.h"

namespace host {
namespace {

// The manager's request functions, bound by name.
struct ManagerCalls {
    int (*visibleType)() = nullptr;
    int (*visibleSubType)() = nullptr;
    WORD (*itemCount)(WORD) = nullptr;
    WORD (*item)(WORD, WORD) = nullptr;
    LONG_PTR (*list)(WORD, WORD, WORD, DWORD_PTR) = nullptr;
    LONG_PTR (*empty)(WORD, WORD) = nullptr;
    // Filled through bindExport; complete() takes an empty string to mean that every function
    // above was bound, and none may be called before that test.
    std::string missing;

    ManagerCalls() {
        // GetModuleHandle only finds a DLL that is already loaded and does not hold it there. The
        // pointers are therefore good only while it stays loaded; runItems binds them anew for
        // each command.
        HMODULE manager = ::GetModuleHandle("zylgal.dll");
        bindExport(manager, "tbGetVisibleType", visibleType, missing);
        bindExport(manager, "tbGetVisibleSubType", visibleSubType, missing);
        bindExport(manager, "tbGetItemCount", itemCount, missing);
        bindExport(manager, "tbGetItem", item, missing);
        bindExport(manager, "tbGetList", list, missing);
        bindExport(manager, "tbIsEmptyItem", empty, missing);
    }
    bool complete() const { return missing.empty(); }
};

// The tab of an item type: 1 images, 2 graphs.
std::string checkItemType(const ScriptCommand& command) {
    // Only these exact texts pass, so the std::stoi in runItems cannot throw and its result fits a
    // WORD.
    if (command.args.empty() || command.args[0] == "1" || command.args[0] == "2") return {};
    return "the item type is 1 (images) or 2 (graphs)";
}

bool runItems(ScriptRunner& runner, const ScriptCommand& command) {
    runner.Settle();
    const ManagerCalls tb;
    if (!tb.complete()) return runner.Fail("the image manager is not running");
    const int type = tb.visibleType();
    // Tested before the value is used as a WORD, where -1 would turn into 65535. It applies even
    // when the command names a type.
    if (type < 0) return runner.Fail("the image manager has no tabs");
    std::ostream& out = runner.Out();
    WORD t = static_cast<WORD>(type);
    if (command.args.empty()) {
        out << "items: visible tab " << type << "/" << tb.visibleSubType();
    } else {
        t = static_cast<WORD>(std::stoi(command.args[0]));
        out << "items: tab " << t;
    }
    const WORD count = tb.itemCount(t);
    out << ", " << count << " items, current " << tb.item(t, 4) << "\n";
    // Items count from 1, and empty ones are skipped but keep their number: with 5 items and the
    // third empty, the header says 5 and the rows are 1, 2, 4 and 5.
    for (WORD k = 1; k <= count; ++k) {
        if (tb.empty(t, k)) continue;
        char title[40] = "", size[20] = "";
        // For the two texts the last argument carries a buffer's address; for the two marks below
        // it is 0 and the answer is the return value, where only a positive one counts.
        tb.list(t, k, 100, reinterpret_cast<DWORD_PTR>(title));
        tb.list(t, k, 101, reinterpret_cast<DWORD_PTR>(size));
        out << "  " << k << " \"" << title << "\" \"" << size << "\"";
        if (tb.list(t, k, 109, 0) > 0) out << " selected";
        if (tb.list(t, k, 103, 0) > 0) out << " protected";
        out << "\n";
    }
    return true;
}

const bool kImageVerbsRegistered = addScriptVerbs({
    {"items", 0, 1, false, &checkItemType, &runItems},
});

}  // namespace

}  // namespace host
