#pragma once
// The framework's data classes.
#include "afx/object.h"
#include "afx/string.h"
#include "afx/exception.h"
#include "afx/file.h"
#include "afx/archive.h"
#include "afx/collections.h"
#include "afx/oledatetime.h"
#include "afx/module_state.h"
