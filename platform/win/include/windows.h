#pragma once
// The Windows programming interface as this workbench uses it, on Linux.
#include "win/types.h"
#include "win/kernel.h"
#include "win/files.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/codepage.h"
#include "win/resource.h"
#include "win/version.h"
#include "win/user.h"
#include "win/commctrl_views.h"
#include "win/user_popups.h"
#include "win/gdi.h"
