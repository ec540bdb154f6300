#pragma once
// The Windows programming interface as this workbench uses it, on Linux.
#include "win/types.h"
#include "win/kernel.h"
