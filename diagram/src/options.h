#pragma once
// The library's options for new diagrams: their defaults, the profile line,
// the option commands of the macro language, the recorded macro lines and
// the page on the host's option sheet.
#include <hosa/hooks.h>

#include "record.h"

namespace dgm {

// One value of each option, in the order of the option commands 500..510.
struct OptionValues {
    WORD values[11] = {};
};

void setDefaultOptions();
// Reads the option line of the profile (a number outside its range keeps
// the default; the axis flags always get the left and bottom axes).
void readOptionLine();
void writeOptionLine();

// Reads (set false) or sets an option by command id 500..510; false for other ids.
bool optionCommand(UINT id, bool set, WORD& value);
OptionValues currentOptions();
// Records, while macro recording is on, each option that differs from `before`.
void recordChangedOptions(const OptionValues& before);

void setOptionHooks(HHOSAHOOK sheet, HHOSAHOOK command);
LRESULT CALLBACK onOptionSheet(LPARAM record);
LRESULT CALLBACK onOptionCommand(LPARAM record);

}  // namespace dgm
