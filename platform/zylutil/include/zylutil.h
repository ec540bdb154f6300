#pragma once
// The utility library: every family of its functions.
#include "zylutil/profile.h"
#include "zylutil/messages.h"
#include "zylutil/help.h"
#include "zylutil/system.h"
#include "zylutil/monitors.h"
#include "zylutil/dragdrop.h"
#include "zylutil/recorder.h"
#include "zylutil/lists.h"
#include "zylutil/texts.h"
#include "zylutil/dialog_store.h"
#include "zylutil/numeric_fields.h"
