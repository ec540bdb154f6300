// Macro expressions from outside (default texts of a shared archive's
// fields): each input is evaluated for every result type, program calls
// refused.
#include "zylbase/expressions.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string expression(reinterpret_cast<const char*>(data), size);
    static const WORD kTypes[] = {MAC_TYPE_ANY, MAC_TYPE_INTEGER, MAC_TYPE_DOUBLE, MAC_TYPE_TEXT};
    for (WORD type : kTypes) {
        char text[64];
        MAC_RESULT result{type, 0, 0, text, sizeof text};
        macExpression(expression.c_str(), &result, nullptr, nullptr);
    }
    return 0;
}
