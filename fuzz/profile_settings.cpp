// The profile measurement's settings read from profile text ("display
// flags, kind, switches, row average, column average, threshold 1,
// threshold 2"). The input is the text as the profile holds it, cut to the
// reader's 260 characters.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "profile_controller.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size < 259 ? size : 259);
    const BMPX_PROFILE_SETTINGS before{1, 2048, 36992, 1, 1, 50, 50};
    BMPX_PROFILE_SETTINGS s = before;
    const int taken = ParseProfileSettings(text.c_str(), &s);
    if (taken < 0 || taken > 7) std::abort();
    // Values not present keep theirs; the ones taken lie in the pages' ranges.
    const bool kept =
        (taken > 0 || s.displayFlags == before.displayFlags) && (taken > 1 || s.kind == before.kind) &&
        (taken > 2 || s.switches == before.switches) && (taken > 3 || s.rowAverage == before.rowAverage) &&
        (taken > 4 || s.columnAverage == before.columnAverage) && (taken > 5 || s.threshold1 == before.threshold1) &&
        (taken > 6 || s.threshold2 == before.threshold2);
    const bool ranged = s.displayFlags <= 3 && (s.kind == 1024 || s.kind == 2048) && s.rowAverage >= 1 &&
                        s.columnAverage >= 1 && s.columnAverage <= 32 && s.threshold1 >= 0 && s.threshold1 <= 100 &&
                        s.threshold2 >= 0 && s.threshold2 <= 100;
    if (!kept || !ranged) std::abort();
    return 0;
}
