// The library in the host: its command table, bar, menus, button bitmaps
// and short-cut key, and the host events it joins.
#include "mvp_internal.h"

#include <hosa/bars.h>
#include <hosa/commands.h>
#include <hosa/hooks.h>
#include <hosa/ui.h>
#include <zylmain/toolbar.h>

#include <iterator>

namespace mvp {

namespace {

constexpr UINT kEventImageChanged = 14033;
constexpr UINT kEventButtonImages = 14050;
constexpr UINT kBitmapButtons = 21310;
constexpr UINT kBitmapButtonsLarge = 21311;
constexpr UINT kBitmapHost = 21315;
constexpr UINT kBitmapHostZoom = 21216;
constexpr UINT kMenuContext = 20010;
constexpr UINT kMenuCommands = 19999;
constexpr UINT kStringMenuContext = 200;
constexpr UINT kStringMenuCommands = 202;

// One handle for each host event joined; null means not joined. A handler hands its own handle to
// menuCallNextHook. The menus and buttonImages handles are filled later than the rest, behind a
// null check.
struct JoinedEvents {
    HHOSAHOOK functions = nullptr, ui = nullptr, image = nullptr, menus = nullptr, buttonImages = nullptr;
};
JoinedEvents joinedEvents;

// Commands that share a handler (zoom in and out, the three view commands) have a row each, so the
// id and texts differ while the function stays the same. CMD_ZOOMBOX has a null handler.
const tagHOSAFUNC kViewportCommands[] = {
    {CMD_SETORIGIN, 12200, 0x1000, 10500, kCommandTag, &setOriginCommand},
    {CMD_ADJUSTWINDOW, 30052, 0x1000, 10765, kCommandTag, &adjustWindowCommand},
    {CMD_ADJUSTZOOM, 30053, 0x1000, 10770, kCommandTag, &adjustZoomCommand},
    {CMD_ZOOMAUTO, 12300, 0x1000, 10505, kCommandTag, &zoomAutoCommand},
    {CMD_ZOOMBOX, 30049, 0x20000, 10750, kCommandTag, nullptr},
    {CMD_ZOOMIN, 30050, 0x1000, 10755, kCommandTag, &zoomStepCommand},
    {CMD_ZOOMOUT, 30051, 0x1000, 10760, kCommandTag, &zoomStepCommand},
    {CMD_VIEWIMAGE, 12301, 0x1000, 10555, kCommandTag, &viewImageCommand},
    {CMD_IMAGEBAR, 30042, 0x1000, 10620, kCommandTag, &imageBarCommand},
    {CMD_SINGLEVIEW, 30045, 0x1000, 10660, kCommandTag, &viewsCommand},
    {CMD_TILEVIEW, 30046, 0x1000, 10665, kCommandTag, &viewsCommand},
    {CMD_TOGGLEVIEW, 30048, 0x1200, 10740, kCommandTag, &viewsCommand},
};

// The CMD_TOGGLEVIEW entry starts with image 2 of kBitmapButtons. setToggleViewButton describes
// the button by the same bitmap, image and command, so a change here has to be made there too.
tagHOSABUTTON kImageBarButtons[] = {
    {kBitmapButtons, 2, CMD_TOGGLEVIEW}, {kBitmapHost, 0, 2011},         {0, 0, 0},
    {0, 0, CMD_ZOOMBOX},                 {0, 0, 0},                      {kBitmapHostZoom, 3, CMD_ZOOMIN},
    {kBitmapHostZoom, 4, CMD_ZOOMOUT},   {0, 0, 0},                      {kBitmapButtons, 1, CMD_ADJUSTZOOM},
    {kBitmapButtons, 0, CMD_ADJUSTWINDOW}, {0, 0, 0},                    {kBitmapButtons, 8, CMD_VIEWIMAGE},
};

// With both false only the commands menu is registered. onRegisterMenus uses that form, because it
// gives the context menu its new text through HOSASetMenuResourceIDs instead.
void registerCommandMenus(bool both) {
    // The host loads a menu by its id; the target word keeps both menus out
    // of the menu bar (the first is the viewport's context menu).
    if (both) {
        const tagHOSAMENU context{kMenuContext, -1, language(kStringMenuContext), kMenuContext};
        HOSARegisterMenus(state().instance, &context, 1);
    }
    const tagHOSAMENU commands{kMenuCommands, -1, language(kStringMenuCommands), kMenuCommands};
    HOSARegisterMenus(state().instance, &commands, 1);
    HOSARegisterToolTips(kMenuContext, kMenuCommands);
}

// The count comes from the table itself, so a new row needs no other change here. Both callers
// stop when this returns FALSE.
BOOL registerFunctions() {
    return HOSARegisterFuncs(&commandTexts, kViewportCommands, UINT(std::size(kViewportCommands)), 0);
}

// Used by registerWithHost directly and by onRegisterUi from the host's event. The bitmaps are
// registered ahead of the bar, whose buttons refer to them by id.
void registerInterface() {
    CZylToolBar::RegisterBitmap(state().instance, kBitmapButtons, CSize(18, 16), 0);
    CZylToolBar::RegisterBitmap(state().instance, kBitmapButtonsLarge, CSize(27, 21), kBitmapButtons);
    const tagHOSABITMAP bitmap{kBitmapButtons, 0};
    HOSARegisterBitmaps(&bitmap, 1);
    const tagHOSAACCEL key{CMD_IMAGEINFO, VK_RETURN, HOSAACCEL_ALT};
    HOSARegisterAccels(&key, 1);
    const tagHOSABAR bar{CMD_IMAGEBAR, language(STR_IMAGES), 0, CMD_IMAGEBAR, UINT(std::size(kImageBarButtons)),
                         kImageBarButtons};
    HOSARegisterBars(state().instance, &bar, 1);
    registerCommandMenus(true);
}

LRESULT CALLBACK onRegisterMenus(LPARAM argument);

// The library's own commands go in first. On failure the handler returns 0 and the rest of the
// hook chain is not called.
LRESULT CALLBACK onRegisterFunctions(LPARAM argument) {
    if (!registerFunctions()) return 0;
    return menuCallNextHook(joinedEvents.functions, argument);
}

// The order is the reverse of onRegisterFunctions: the chain runs first, and a 0 from it ends the
// work before anything is registered here.
LRESULT CALLBACK onRegisterUi(LPARAM argument) {
    if (!menuCallNextHook(joinedEvents.ui, argument)) return 0;
    registerInterface();
    // registerWithHost may already have joined this event; the null check keeps the handler from
    // being hooked twice and the first handle from being overwritten.
    if (!joinedEvents.menus) joinedEvents.menus = menuSetHook(MH_REGISTERMENUS, &onRegisterMenus);
    return 1;
}

// Puts the menu, bar and tool-bar titles in again with the ids that language() now gives. A
// non-null argument must point to at least eight pointer-sized words, as words 0 and 7 are
// compared. The event is passed on whether or not they match.
LRESULT CALLBACK onRegisterMenus(LPARAM argument) {
    const DWORD_PTR* words = reinterpret_cast<const DWORD_PTR*>(argument);
    if (words && words[0] == words[7]) {
        HOSASetMenuResourceIDs(kMenuContext, language(kStringMenuContext), 0);
        registerCommandMenus(false);
        HOSASetBarNameResourceID(CMD_IMAGEBAR, language(STR_IMAGES));
        CZylToolBar::SetTitlesOfID(CMD_IMAGEBAR, loadString(language(STR_IMAGES)));
        relabelZoomBoxAuto();
    }
    return menuCallNextHook(joinedEvents.menus, argument);
}

LRESULT CALLBACK onImageChanged(LPARAM argument) {
    // The record's pointer-sized words: [1] item type, [3] buffer, [4] flags.
    const DWORD_PTR* words = reinterpret_cast<const DWORD_PTR*>(argument);
    CMvpView* view = mvp::view();
    // At least one of the bits 0x800, 0x002 and 0x001 must be set: flags of 0x802 pass, flags of
    // 0x004 do not. The tests on words and view come before their use, so a null record or a
    // missing view only skips the redraw.
    if (words && words[1] == 1 && (words[4] & 0x803) && view && view->m_count >= 1)
        view->RedrawCaptionsOf(WORD(words[3]));
    return menuCallNextHook(joinedEvents.image, argument);
}

LRESULT CALLBACK onButtonImages(LPARAM argument) {
    setToggleViewButton();
    return menuCallNextHook(joinedEvents.buttonImages, argument);
}

}  // namespace

// All three hooks are tried even if an early one fails. After FALSE, those that succeeded stay
// joined until leaveHostEvents removes them.
BOOL joinHostEvents() {
    joinedEvents.functions = menuSetHook(MH_REGISTERFUNCS, &onRegisterFunctions);
    joinedEvents.ui = menuSetHook(MH_REGISTERUI, &onRegisterUi);
    joinedEvents.image = menuSetHook(kEventImageChanged, &onImageChanged);
    return joinedEvents.functions && joinedEvents.ui && joinedEvents.image;
}

// Does in one direct call what onRegisterFunctions and onRegisterUi do when the host raises its
// events. Nothing of the interface is registered if the commands fail.
BOOL registerWithHost() {
    if (!registerFunctions()) return FALSE;
    registerInterface();
    if (!joinedEvents.menus) joinedEvents.menus = menuSetHook(MH_REGISTERMENUS, &onRegisterMenus);
    return TRUE;
}

void joinButtonImagesEvent() {
    if (!joinedEvents.buttonImages) joinedEvents.buttonImages = menuSetHook(kEventButtonImages, &onButtonImages);
}

// The loop goes over the addresses of the handles so that it can clear them. Cleared handles make
// a second call do nothing and let the null-checked joins hook again later.
void leaveHostEvents() {
    for (HHOSAHOOK* hook : {&joinedEvents.menus, &joinedEvents.functions, &joinedEvents.ui, &joinedEvents.image,
                            &joinedEvents.buttonImages}) {
        if (*hook) menuRemoveHook(*hook);
        *hook = nullptr;
    }
}

// The two descriptions share bitmap and command and differ only in the image, 2 or 3. The current
// mode decides which of them is passed first.
void setToggleViewButton() {
    const bool single = mvpIsSingleMode() != FALSE;
    const tagHOSABUTTON singleImage{kBitmapButtons, 2, CMD_TOGGLEVIEW}, tileImage{kBitmapButtons, 3, CMD_TOGGLEVIEW};
    if (single)
        HOSAModifyButton(&singleImage, &tileImage);
    else
        HOSAModifyButton(&tileImage, &singleImage);
}

}  // namespace mvp
