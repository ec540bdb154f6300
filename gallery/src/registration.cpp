/*
 * Connects the image manager to the host: it registers the command table and the menus, joins host
 * events and answers the commands. Image changes travel from onImageChanged through tbSetList to
 * the pages, while the switch commands read and write the pages' state through the tb functions
 * and then write a macro line if recording is on. The hook handles in g_joined are shared:
 * joinHostEvents fills them, a handler needs its own to call the next hook, and leaveHostEvents
 * removes and clears them. The menu hook is joined apart from the rest, by registerWithHost or
 * onRegisterUi, whichever runs first.
 */
#include "registration.h"

#include <cstdio>
#include <cstring>

#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "hosa/hooks.h"
#include "hosa/records.h"
#include "hosa/ui.h"
#include "kpx/buffers.h"
#include "gallery_bar.h"
#include "local_strings.h"
#include "page_kinds.h"
#include "properties_dialogs.h"
#include "draw_resources.h"
#include "tab_window.h"
#include "zylbase/application.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_properties.h"
#include "zylgal/requests.h"
#include "zylutil/macro_recording.h"

namespace zylgal {

namespace {

constexpr UINT kEventDisplayChanged = 14028;
constexpr UINT kEventImageChanged = 14033;
constexpr UINT kEventBarState = 14051;
constexpr WORD kCommandTag = 0x4754;  // the manager's command group

struct JoinedEvents {
    HHOSAHOOK functions = nullptr, ui = nullptr, display = nullptr, image = nullptr, bars = nullptr, menus = nullptr;
};
JoinedEvents g_joined;

// defineConstantCommand opens its dialog through this pointer, so setConstantDialog can put
// another function in its place.
ConstantDialogProc g_constantDialog = &runConstantDialog;

LRESULT CALLBACK onRegisterFunctions(LPARAM argument);
LRESULT CALLBACK onRegisterUi(LPARAM argument);
LRESULT CALLBACK onRegisterMenus(LPARAM argument);
LRESULT CALLBACK onDisplayChanged(LPARAM argument);

const tagHOSAFUNC kCommands[] = {
    {116, 10830, 0x11000, 10150, kCommandTag, &constantCommand},
    {118, 10850, 0x11010, 10160, kCommandTag, &defineConstantCommand},
    {4718, 12180, 0x11000, 10165, kCommandTag, &maskCommand},
    {4719, 12190, 0x11000, 10170, kCommandTag, &invertMaskCommand},
    {4720, 12192, 0x11000, 10175, kCommandTag, &propertiesCommand},
};

// Host menu, its string (the name of the menu) and the menu resource.
struct ManagerMenu {
    UINT hostMenu;
    // Relative to the language: languageOffset() is added at each use, so the same entry yields
    // another id after a language change.
    UINT title;
};
constexpr ManagerMenu kMenus[] = {{20008, 17}, {5251, 18}, {5252, 19}, {19999, 15}};

// A boolean setting as the recorder writes it, in the line of `format`.
void recordSwitch(UINT format, BOOL on) {
    if (!recIsEnabled()) return;
    char text[20];
    if (!recType2String(REC_TYPE_BOOL, &on, text, sizeof(text))) return;
    recPrintf(plainString(format).c_str(), text);
    recMarkAsRecorded(TRUE);
}

bool stateQuery(const tagHOSACMD* command) { return command && (command->nFlags & HOSACMD_QUERYSTATE); }

// The new value of a switch: the first macro argument (non-zero on, -1
// off), else the opposite of the current one.
BOOL switchValue(const tagHOSACMD* command, LONG current) {
    LONG_PTR argument = 0;
    // An argument of 0 or -1 switches off and another number switches on. Without a readable
    // argument the setting toggles: a current 1 gives FALSE, while 0 and -1 (no page answered)
    // give TRUE.
    if (HOSAGetArgCount(command) > 0 && HOSAGetArgInt(command, 0, &argument)) return argument != 0 && argument != -1;
    return current > 0 ? FALSE : TRUE;
}

LRESULT switchCommand(tagHOSACMD* command, LONG (*get)(WORD), void (*set)(WORD, DWORD), UINT format) {
    const LONG current = get(TBTYPE_IMAGE);
    // A state query must change nothing, so it ends here: 5 when the setting is on, else 9, which
    // also covers -1 from pages that gave no answer.
    if (stateQuery(command)) return current > 0 ? 5 : 9;
    const BOOL value = switchValue(command, current);
    set(TBTYPE_IMAGE, value);
    recordSwitch(format, value);
    return 1;
}

LRESULT CALLBACK onRegisterFunctions(LPARAM argument) {
    // If registration fails, the event is answered with 0 and is not passed on.
    if (!HOSARegisterFuncs(&commandStrings, kCommands, sizeof(kCommands) / sizeof(kCommands[0]), 0)) return 0;
    return menuCallNextHook(g_joined.functions, argument);
}

void registerMenus(bool all) {
    for (const ManagerMenu& m : kMenus) {
        // Without `all`, only menu 19999 is registered again; onRegisterMenus gives the other
        // menus new resource ids instead.
        if (!all && m.hostMenu != 19999) continue;
        const tagHOSAMENU record{m.hostMenu, -1, languageOffset() + m.title, m.hostMenu};
        HOSARegisterMenus(libraryInstance(), &record, 1);
    }
    HOSARegisterToolTips(19999, 19999);
}

LRESULT CALLBACK onRegisterUi(LPARAM argument) {
    registerMenus(true);
    // registerWithHost may have joined this event already. A second join would overwrite the first
    // handle, and leaveHostEvents could then no longer remove that hook.
    if (!g_joined.menus) g_joined.menus = menuSetHook(MH_REGISTERMENUS, &onRegisterMenus);
    return menuCallNextHook(g_joined.ui, argument);
}

LRESULT CALLBACK onRegisterMenus(LPARAM argument) {
    const DWORD_PTR* words = reinterpret_cast<const DWORD_PTR*>(argument);
    // Only a record whose first and eighth words are equal leads to a refresh of menus, tab titles
    // and bar caption; others are just passed on.
    if (words && words[0] == words[7]) {
        for (const ManagerMenu& m : kMenus)
            if (m.hostMenu != 19999) HOSASetMenuResourceIDs(m.hostMenu, languageOffset() + m.title, 0);
        registerMenus(false);
        refreshTabTitles();
        refreshBarCaption();
    }
    return menuCallNextHook(g_joined.menus, argument);
}

HICON typeIcon(int type) { return imageTypeIcon(type); }

LRESULT CALLBACK onDisplayChanged(LPARAM argument) {
    // The other handlers run first, and their result is what this one returns after its own work.
    const LRESULT result = menuCallNextHook(g_joined.display, argument);
    releaseDrawResources();
    const WORD count = tbGetItemCount(TBTYPE_IMAGE);
    // Buffers count from 1. The icons are fetched anew after the drawing resources were released,
    // and the pages hear of the display change only once they have them.
    for (WORD item = 1; item <= count; ++item)
        tbSetList(TBTYPE_IMAGE, item, TBPROP_ICON, reinterpret_cast<DWORD_PTR>(typeIcon(bmpGetType(item))), 1);
    const DWORD_PTR* words = reinterpret_cast<const DWORD_PTR*>(argument);
    tbDisplayChange(words ? static_cast<DWORD>(words[1]) : 0, words ? static_cast<DWORD>(words[2]) : 0);
    return result;
}

}  // namespace

ConstantDialogProc setConstantDialog(ConstantDialogProc dialog) {
    ConstantDialogProc previous = g_constantDialog;
    g_constantDialog = dialog;
    // Handing back the previous function lets the caller restore it.
    return previous;
}

void imageSizeText(WORD buffer, char* text, size_t size) {
    // An empty buffer has no size: its row looks as it did before it was used.
    if (bmpGetType(buffer) == 0) {
        text[0] = 0;
        return;
    }
    WORD w = 0, h = 0;
    bmpGetDimension(buffer, &w, &h);
    const int type = bmpGetType(buffer);
    SIZE extent{};
    // Type 1280 counts as 1 bit and 2048 as 32; for the others the result of bmpGetSize is
    // multiplied by 8, so 1 gives 8 and a 768 by 576 buffer reads "768 x 576 x 8".
    const unsigned bits = type == 1280 ? 1u : type == 2048 ? 32u : 8u * static_cast<unsigned>(bmpGetSize(buffer, &extent, 0));
    // Longer text is cut to `size`. "65535 x 65535 x 32" takes 18 characters and fits the 24 bytes
    // that onImageChanged provides.
    std::snprintf(text, size, "%u x %u x %u", static_cast<unsigned>(w), static_cast<unsigned>(h), bits);
}

LRESULT CALLBACK onImageChanged(LPARAM argument) {
    const DWORD_PTR* words = reinterpret_cast<const DWORD_PTR*>(argument);
    if (words && words[1] == TBTYPE_IMAGE) {
        const WORD buffer = static_cast<WORD>(words[3]);
        const DWORD flags = static_cast<DWORD>(words[4]);
        // The flag groups below are independent, so one event can update several properties: 0x14
        // brings a new size text and icon (4) as well as the protection (0x10).
        if (flags & 3) {
            // With a count of zero the pages get the buffer's title; otherwise they get the count,
            // as TBPROP_GENERATION, and the title is not sent.
            const WORD count = imgGetPropWord(buffer, 2);
            if (count == 0) {
                // Zero-filled and one byte longer than the length passed on, so the text is
                // terminated even if all 32 bytes are used.
                char title[33] = "";
                imgGetPropStr(buffer, 1, title, 32);
                tbSetList(TBTYPE_IMAGE, buffer, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(title), 1);
            } else {
                tbSetList(TBTYPE_IMAGE, buffer, TBPROP_GENERATION, count, 1);
            }
        }
        if (flags & (4 | 0x800)) {
            char size[24];
            imageSizeText(buffer, size, sizeof(size));
            tbSetList(TBTYPE_IMAGE, buffer, TBPROP_SIZETEXT, reinterpret_cast<DWORD_PTR>(size), 1);
            tbSetList(TBTYPE_IMAGE, buffer, TBPROP_ICON, reinterpret_cast<DWORD_PTR>(typeIcon(bmpGetType(buffer))), 1);
            // Sent last, when the pages already have the new text and icon: tbSetList returns only
            // after the pages have handled the message.
            tbSetList(TBTYPE_IMAGE, buffer, TBPROP_REFRESH, 0, 1);
        }
        if (flags & 0x10) tbSetList(TBTYPE_IMAGE, buffer, TBPROP_PROTECTION, imgGetProtection(buffer) ? 1 : 0, 1);
        if (flags & 0x400) tbSetList(TBTYPE_IMAGE, buffer, TBPROP_SELECTION, imgGetSelection(buffer) ? 1 : 0, 1);
        // Sent for each image record, whatever its flags.
        tbSetList(TBTYPE_IMAGE, buffer, TBPROP_FLAG, static_cast<DWORD_PTR>(imgGetProp(buffer, 17)), 1);
    }
    return menuCallNextHook(g_joined.image, argument);
}

HHOSAHOOK barStateHook() { return g_joined.bars; }

BOOL registerWithHost() {
    // On failure neither the menus nor the menu hook are set up.
    if (!HOSARegisterFuncs(&commandStrings, kCommands, sizeof(kCommands) / sizeof(kCommands[0]), 0)) return FALSE;
    registerMenus(true);
    if (!g_joined.menus) g_joined.menus = menuSetHook(MH_REGISTERMENUS, &onRegisterMenus);
    return TRUE;
}

BOOL joinHostEvents() {
    g_joined.functions = menuSetHook(MH_REGISTERFUNCS, &onRegisterFunctions);
    g_joined.ui = menuSetHook(MH_REGISTERUI, &onRegisterUi);
    g_joined.display = menuSetHook(kEventDisplayChanged, &onDisplayChanged);
    g_joined.image = menuSetHook(kEventImageChanged, &onImageChanged);
    g_joined.bars = menuSetHook(kEventBarState, &onBarState);
    // FALSE does not undo the joins that succeeded; leaveHostEvents can, since it skips null
    // handles. The menu hook plays no part in the result.
    return g_joined.functions && g_joined.ui && g_joined.display && g_joined.image && g_joined.bars;
}

void leaveHostEvents() {
    for (HHOSAHOOK* h : {&g_joined.menus, &g_joined.functions, &g_joined.ui, &g_joined.display, &g_joined.image,
                         &g_joined.bars}) {
        // Clearing each handle after its removal makes a second call do nothing and lets the menu
        // hook be joined again later.
        if (*h) menuRemoveHook(*h);
        *h = nullptr;
    }
}

// Request 14001: a command's text. Kind 3 is always English; kind 0 is the
// macro prototype, of which only the English block exists, so it is
// English for every language; other kinds give the description (id + 2)
// in the user's language.
LRESULT CALLBACK commandStrings(tagHOSASTRREQ* request) {
    if (!request) return 0;
    switch (request->nRequest) {
    case HOSA_REQ_TEXT: {
        const UINT id = static_cast<UINT>(request->params[0]);
        const DWORD_PTR kind = request->params[1];
        char* buffer = reinterpret_cast<char*>(request->params[2]);
        const int size = static_cast<int>(request->params[3]);
        if (!buffer || size <= 0) return 1;
        // Command text 10830 of another kind than 0 or 3 is looked up as 10830 + 2 - 10000 = 832.
        const std::string text = kind == 0 || kind == 3 ? plainString(id) : localString(id + 2 - 10000);
        // Goes through "%s" so that a percent sign in the text is not taken as a format; text that
        // is too long is cut.
        std::snprintf(buffer, static_cast<size_t>(size), "%s", text.c_str());
        return 1;
    }
    case HOSA_REQ_LABEL:
    case HOSA_REQ_GROUPNAME: return 1;
    default: return 0;
    }
}

LRESULT CALLBACK constantCommand(tagHOSACMD* command) { return switchCommand(command, &tbGetConstMode, &tbSetConstMode, 5202); }
LRESULT CALLBACK maskCommand(tagHOSACMD* command) { return switchCommand(command, &tbGetMaskActive, &tbSetMaskActive, 5200); }
LRESULT CALLBACK invertMaskCommand(tagHOSACMD* command) {
    return switchCommand(command, &tbGetMaskMode, &tbSetMaskMode, 5201);
}

LRESULT CALLBACK defineConstantCommand(tagHOSACMD* command) {
    if (stateQuery(command)) return 1;
    WORD value = tbGetConstVal(TBTYPE_IMAGE);
    LONG_PTR argument = 0;
    const bool given = command && HOSAGetArgCount(command) > 0 && HOSAGetArgInt(command, 0, &argument);
    // An argument out of range is dropped, and the current constant stays in use.
    if (given && argument >= 0 && argument < 65535) value = static_cast<WORD>(argument);
    const LONG base = tbGetConstBase(TBTYPE_IMAGE);
    // The base is -1 when no page answers; that falls back to 1, decimal.
    WORD radio = static_cast<WORD>(base >= 0 && base <= 3 ? base : 1);
    // The dialog opens without an argument, or on top of one when the low bit of nArgFlags is set;
    // the argument is then its starting value. `command` is not null in the second test, because
    // `given` already implies it.
    if (!given || (command->nArgFlags & 1)) {
        // Cancelling ends the command before anything is set or recorded.
        if (!g_constantDialog || !g_constantDialog(&value, &radio)) return 2;
    }
    char text[16];
    // The constant travels as decimal text whatever the base: hexadecimal 10 is sent as "16", and
    // the base follows in a request of its own.
    std::snprintf(text, sizeof(text), "%u", static_cast<unsigned>(value));
    tbSetConst(TBTYPE_IMAGE, text);
    tbSetConstBase(TBTYPE_IMAGE, radio);
    if (recIsEnabled()) {
        recPrintf(plainString(5203).c_str(), plainString(5204).c_str(), static_cast<unsigned>(value));
        recMarkAsRecorded(TRUE);
    }
    return 1;
}

LRESULT CALLBACK propertiesCommand(tagHOSACMD* command) {
    if (stateQuery(command)) return 1;
    // 2 covers a cancelled dialog, an unchanged one and the lack of a visible page.
    return runVisiblePageProperties() ? 1 : 2;
}

}  // namespace zylgal
