// Leak checking in test programs run on their own (not only under
// scripts/test).
#include "leak_options.h"

extern "C" const char* __lsan_default_options() {
    return ORVTEST_LEAK_OPTIONS;
}
