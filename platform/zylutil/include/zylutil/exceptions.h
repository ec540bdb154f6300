#pragma once
// Framework exceptions caught by the libraries' callers.
#include "afx/exception.h"

extern "C" {

// Reports a caught framework exception to the user (its description in a
// warning box, under the warnings switch) and frees it. The box's answer;
// 0 for no exception.
int appHandleException(CException* exception);

}  // extern "C"
