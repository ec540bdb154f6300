// Registration of the window system's own classes.
#include "user/user_internal.h"

namespace orv_user {

// Registers the window system's built-in control and dialog classes through one call, each by a
// function of its own that is only declared here; a new class needs both a declaration and a call.
void registerButtonClass();
void registerEditClass();
void registerStaticClass();
void registerListBoxClass();
void registerComboBoxClass();
void registerScrollBarClass();
void registerMdiClientClass();
void registerDialogClass();

void registerControlClasses() {
    registerButtonClass();
    registerEditClass();
    registerStaticClass();
    registerListBoxClass();
    registerComboBoxClass();
    registerScrollBarClass();
    registerMdiClientClass();
    registerDialogClass();
}

}  // namespace orv_user
