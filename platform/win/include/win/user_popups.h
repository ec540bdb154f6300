#pragma once
// Pop-up windows over everything: the drop-down list of a combo box and
// windows that never take the activation.
#include "win/user.h"

#define CS_DROPSHADOW 0x00020000
#define WS_EX_NOACTIVATE 0x08000000L
#define CB_GETTOPINDEX 0x015B
#define CB_SETTOPINDEX 0x015C
#define CB_SETMINVISIBLE 0x1701
#define CB_GETMINVISIBLE 0x1702
