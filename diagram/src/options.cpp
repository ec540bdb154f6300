// The options for new diagrams: defaults, the profile line, the option
// commands, the recorded lines and the host events that carry them.
#include "options.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <afx/module_state.h>
#include <hosa/commands.h>
#include <hosa/option_events.h>
#include <zylutil/macro_recording.h>
#include <zylutil/profile.h>

#include "../res/resource.h"
#include "options_page.h"

namespace dgm {
namespace {

// Carries the options for new diagrams between the fields of shared(), the profile line, the
// host's option commands and the macro recorder. setDefaultOptions has to run before
// readOptionLine, since a missing or refused number leaves its field untouched. optionCommand
// changes one option and writes the profile line at once; whoever changes the fields directly
// calls writeOptionLine and then recordChangedOptions with values taken beforehand. The two event
// handlers act only while the host offers the configuration command.
constexpr UINT kConfigureCommand = 1250;
// An id less 500 is the index into kOptions and into the values of OptionValues, so 504 is entry 4
// in both.
constexpr UINT kFirstOption = 500, kLastOption = 510;

// Both handles come from setOptionHooks and are needed to pass an event on to the next hook.
HHOSAHOOK g_sheetHook = nullptr;
HHOSAHOOK g_commandHook = nullptr;

// Whether the host offers the configuration command (asked once).
bool configurationEnabled() {
    static const bool enabled = HOSAGetModuleState(kConfigureCommand) != 0;
    return enabled;
}

void setBit(WORD& flags, WORD bit, bool on) { flags = on ? WORD(flags | bit) : WORD(flags & ~bit); }

struct OptionInfo {
    UINT nameId;
    int recordType;
};
// The order must stay that of the option commands, because recordOption gets the index at which
// currentOptions stored the value.
const OptionInfo kOptions[11] = {
    {125, REC_TYPE_TEXT}, {126, REC_TYPE_BOOL}, {127, REC_TYPE_BOOL}, {128, REC_TYPE_BOOL},
    {129, REC_TYPE_WORD}, {130, REC_TYPE_BOOL}, {131, REC_TYPE_BOOL}, {132, REC_TYPE_WORD},
    {133, REC_TYPE_BOOL}, {134, REC_TYPE_BOOL}, {135, REC_TYPE_COLOR},
};

// The library's own resources are current while it loads its texts.
class OwnResources {
public:
    // The destructor puts the earlier handle back on each way out of recordOption, early returns
    // included. Copying is ruled out because a copy would restore the handle a second time.
    OwnResources() : previous_(AfxGetResourceHandle()) { AfxSetResourceHandle(shared().instance); }
    ~OwnResources() { AfxSetResourceHandle(previous_); }
    OwnResources(const OwnResources&) = delete;
    OwnResources& operator=(const OwnResources&) = delete;

private:
    HINSTANCE previous_;
};

// Writes a line only when the name loads and the value can be put into text; otherwise the option
// is left out of the macro without a message. A chart type of 3 takes kTypes[2], so the prefix is
// followed by XY.
void recordOption(int index, WORD value) {
    OwnResources resources;
    char name[64] = "";
    recLoadString(shared().instance, kOptions[index].nameId, name, sizeof name);
    if (!name[0]) return;
    char text[300] = "";
    if (kOptions[index].recordType == REC_TYPE_TEXT) {
        // The chart type is written as its constant name; type 4 has none.
        static const char* const kTypes[] = {"BAR", "AREA", "XY"};
        if (value < 1 || value > 3) return;
        const std::string constant = plainString(IDS_TYPE_PREFIX) + kTypes[value - 1];
        if (!recType2String(REC_TYPE_TEXT, constant.c_str(), text, sizeof text)) return;
    } else if (!recType2String(kOptions[index].recordType, &value, text, sizeof text)) {
        return;
    }
    // The resource text is itself the format string and has to take two strings, the name and then
    // the value.
    recPrintf(plainString(IDS_RECORD_LINE).c_str(), name, text);
}

}  // namespace

void setDefaultOptions() {
    Shared& s = shared();
    s.defaultType = 3;
    s.defaultStyle = 1;
    s.baseColour = 2;
    // Bits 1 and 2 are the left and bottom axes, which readOptionLine also forces on.
    s.axisFlags = 3;
    s.gridFlags = 0;
    s.xTickCount = 1;
    s.yTickCount = 1;
}

void readOptionLine() {
    char line[128] = "";
    appGetProfileString("System", plainString(IDS_OPTIONS_KEY).c_str(), "", line, sizeof line, 0);
    long values[7];
    int count = 0;
    for (char* p = line; *p && count < 7;) {
        char* end = nullptr;
        values[count] = std::strtol(p, &end, 10);
        // An empty place ends the reading: "3,2,,5" yields 3 and 2, and the five later fields keep
        // what they had.
        if (end == p) break;
        ++count;
        p = *end == ',' ? end + 1 : end;
        if (*end != ',') break;
    }
    Shared& s = shared();
    // The range is tested on the long before it is narrowed; 65537 cast to a WORD would otherwise
    // pass as 1.
    auto take = [&](int index, long lo, long hi, auto& field) {
        if (index < count && values[index] >= lo && values[index] <= hi)
            field = static_cast<std::remove_reference_t<decltype(field)>>(values[index]);
    };
    // Type 4 can enter here, whereas command 500 stores only 1 to 3.
    take(0, 1, 4, s.defaultType);
    take(1, 1, 7, s.defaultStyle);
    take(2, 0, 15, s.baseColour);
    take(3, 0, 15, s.axisFlags);
    take(4, 0, 65535, s.gridFlags);
    take(5, 0, 3, s.xTickCount);
    take(6, 0, 3, s.yTickCount);
    // Done after the number is taken, so a stored 12 becomes 15 and a stored 0 becomes 3.
    s.axisFlags |= 3;
}

// The order has to match the indices that readOptionLine passes to take. Seven numbers of up to
// ten digits and six commas make 76 characters, which the buffer holds.
void writeOptionLine() {
    const Shared& s = shared();
    char line[128];
    std::snprintf(line, sizeof line, "%u,%u,%u,%u,%u,%u,%u", unsigned(s.defaultType), unsigned(s.defaultStyle),
                  unsigned(s.baseColour), unsigned(s.axisFlags), unsigned(s.gridFlags), unsigned(s.xTickCount),
                  unsigned(s.yTickCount));
    appWriteProfileString("System", plainString(IDS_OPTIONS_KEY).c_str(), line, 0);
}

bool optionCommand(UINT id, bool set, WORD& value) {
    if (id < kFirstOption || id > kLastOption) return false;
    Shared& s = shared();
    if (!set) {
        value = currentOptions().values[id - kFirstOption];
        return true;
    }
    switch (id) {
        case 500: s.defaultType = value == 0 ? 1 : value > 3 ? 3 : value; break;
        case 501:
        case 502:
        case 503: {
            // Commands 501, 502 and 503 stand for bits 1, 2 and 4. Switching 501 off in style 1
            // leaves 0, which is then replaced by 2; switching 503 off in style 4 gives 1.
            const WORD bit = WORD(1 << (id - 501));
            setBit(s.defaultStyle, bit, value != 0);
            // Some style always stays: without lines, symbols.
            if (!(s.defaultStyle & 7)) s.defaultStyle = id == 501 ? 2 : 1;
            break;
        }
        case 504: s.xTickCount = std::min<WORD>(value, 3); break;
        case 505: setBit(s.gridFlags, 1, value != 0); break;
        case 506: setBit(s.axisFlags, 8, value != 0); break;
        case 507: s.yTickCount = std::min<WORD>(value, 3); break;
        case 508: setBit(s.gridFlags, 128, value != 0); break;
        case 509: setBit(s.axisFlags, 4, value != 0); break;
        case 510: s.baseColour = value >= 15 ? 14 : value; break;
        default: break;
    }
    writeOptionLine();
    return true;
}

// Flag bits come out as 0 or 1, so grid bit 128 reads as 1, in the form optionCommand takes back
// when setting.
OptionValues currentOptions() {
    const Shared& s = shared();
    OptionValues o;
    o.values[0] = s.defaultType;
    o.values[1] = (s.defaultStyle & 1) ? 1 : 0;
    o.values[2] = (s.defaultStyle & 2) ? 1 : 0;
    o.values[3] = (s.defaultStyle & 4) ? 1 : 0;
    o.values[4] = s.xTickCount;
    o.values[5] = (s.gridFlags & 1) ? 1 : 0;
    o.values[6] = (s.axisFlags & 8) ? 1 : 0;
    o.values[7] = s.yTickCount;
    o.values[8] = (s.gridFlags & 128) ? 1 : 0;
    o.values[9] = (s.axisFlags & 4) ? 1 : 0;
    o.values[10] = WORD(s.baseColour);
    return o;
}

// The comparison is made for each option, not each field: a style going from 1 to 3 differs only
// in entry 2, so one line is recorded.
void recordChangedOptions(const OptionValues& before) {
    if (!recIsEnabled()) return;
    const OptionValues now = currentOptions();
    for (int i = 0; i < 11; ++i)
        if (now.values[i] != before.values[i]) recordOption(i, now.values[i]);
}

void setOptionHooks(HHOSAHOOK sheet, HHOSAHOOK command) {
    g_sheetHook = sheet;
    g_commandHook = command;
}

LRESULT CALLBACK onOptionSheet(LPARAM argument) {
    auto* record = reinterpret_cast<tagMHOPTIONSHEET*>(argument);
    if (record && record->nKind == OPTIONSHEET_OPTIONS && configurationEnabled()) {
        if (record->nPhase == OPTIONSHEET_OPEN) insertOptionsPage(record->pSheet);
        if (record->nPhase == OPTIONSHEET_CLOSE) removeOptionsPage(record->pSheet);
    }
    // The event is passed on in each case, so the other hooks see the sheet too.
    return menuCallNextHook(g_sheetHook, argument);
}

LRESULT CALLBACK onOptionCommand(LPARAM argument) {
    auto* record = reinterpret_cast<tagMHOPTIONCOMMAND*>(argument);
    // Ids from 500 to 599 end here with 1, even when no option has the id or configuration is off;
    // others go to the next hook.
    if (!record || record->nID < kFirstOption || record->nID > 599) return menuCallNextHook(g_commandHook, argument);
    if (record->nID <= kLastOption && record->pValue && configurationEnabled())
        optionCommand(record->nID, record->wSet != 0, *record->pValue);
    return 1;
}

}  // namespace dgm
