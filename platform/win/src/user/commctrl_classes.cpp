// Registration of the common control classes. They are registered with the
// system classes, so InitCommonControls has nothing left to do.
#include "user/user_internal.h"

namespace orv_user {

void registerToolbarClass();
void registerTooltipClass();
void registerTabClass();
void registerTreeViewClass();
void registerListViewClass();
void registerTrackbarClass();
void registerUpDownClass();
void registerProgressClass();
void registerStatusBarClass();
void registerAnimateClass();

void registerCommonControlClasses() {
    registerToolbarClass();
    registerTooltipClass();
    registerTabClass();
    registerTreeViewClass();
    registerListViewClass();
    registerTrackbarClass();
    registerUpDownClass();
    registerProgressClass();
    registerStatusBarClass();
    registerAnimateClass();
}

}  // namespace orv_user

void InitCommonControls() { orv_user::ensureSystemClasses(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init) return FALSE;
    orv_user::ensureSystemClasses();
    return TRUE;
}
