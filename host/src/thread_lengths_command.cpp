/*
 * Passes a menu or macro call on to a measuring function that is bound by name at run time.
 * Loading fills g_measure, and registering hands onThreadLengths to the command table; until the
 * pointer is set, the handler reports itself disabled and does nothing. A run takes the displayed
 * image, has settingsOf turn the arguments into a complete set of settings, and measures only when
 * both are usable.
 */
#include "thread_lengths_command.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>

#include "displayed_image.h"
#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "named_exports.h"
#include "resource.h"

namespace host {
// Named: the host's sources are compiled together.
namespace thread_lengths_local {

constexpr WORD kImageTag = 0x7A03;

using FibreMeasurement = int (*)(DWORD buffer, UINT valleyWidth, double sensitivity, UINT redraw);
FibreMeasurement g_measure = nullptr;

struct Settings {
    UINT valleyWidth = 10;
    double sensitivity = 1.0;
    UINT redraw = 0;
};

// The settings with what the macro call gave; none when an argument is
// not of its kind or out of its range.
std::optional<Settings> settingsOf(const tagHOSACMD* command) {
    Settings settings;
    const UINT count = HOSAGetArgCount(command);
    LONG_PTR value = 0;
    if (count > 0) {
        // The range is tested on the signed value, so a negative width is refused here and cannot
        // wrap to a huge UINT in the cast below.
        if (!HOSAGetArgInt(command, 0, &value) || value < 1 || value > 1000) return std::nullopt;
        settings.valleyWidth = UINT(value);
    }
    if (count > 1) {
        if (HOSAGetArgInt(command, 1, &value)) {
            settings.sensitivity = double(value);
        } else {
            const char* text = HOSAGetArgText(command, 1);
            char* end = nullptr;
            settings.sensitivity = text ? std::strtod(text, &end) : 0.0;
            // strtod leaves end at the start when it read no number and at the first unread
            // character otherwise, so "abc" and "0.8x" are refused while "0.8" passes.
            if (!text || end == text || *end != '\0') return std::nullopt;
        }
        // Written as a negation so that NaN, for which every comparison is false, is refused too;
        // isfinite then stops infinity, which strtod also accepts as text.
        if (!(settings.sensitivity > 0.0) || !std::isfinite(settings.sensitivity)) return std::nullopt;
    }
    if (count > 2) {
        if (!HOSAGetArgInt(command, 2, &value)) return std::nullopt;
        settings.redraw = value != 0 ? 1 : 0;
    }
    return settings;
}

LRESULT CALLBACK onThreadLengths(tagHOSACMD* command) {
    // Answered before the arguments are read, so bad arguments never grey the command; they make
    // the run return 0.
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_measure && displayedImage() != KPX_NO_BUFFER);
    const WORD image = displayedImage();
    const std::optional<Settings> settings = settingsOf(command);
    if (!g_measure || image == KPX_NO_BUFFER || !settings) return 0;
    return g_measure(image, settings->valleyWidth, settings->sensitivity, settings->redraw);
}

}  // namespace thread_lengths_local

bool loadThreadLengthsCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxFibrelabMeasurement", thread_lengths_local::g_measure, missing);
    return missing.empty();
}

void registerThreadLengthsCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_MEASURE_THREAD_LENGTHS, 0, 0, IDS_MEASURE_THREAD_LENGTHS, thread_lengths_local::kImageTag,
         &thread_lengths_local::onThreadLengths},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
