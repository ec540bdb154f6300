#pragma once
// The query form (dialog 130, command 3469): values typed per field of the
// query view become the archive's filter.
#include "hosa/records.h"

// Command 3469: enabled while an archive window is tracked; runs the form
// and answers its result.
LRESULT CALLBACK arcRunQueryForm(tagHOSACMD* command);
