#pragma once
// The utility library: every family of its functions.
#include "zylutil/profile.h"
