/*
 * Opens the geometric measurement of pixutil.dll for the displayed image. The load step binds the
 * function into a shared pointer, and the registered handler tests that pointer and the image
 * before it answers a state query or makes the call.
 */
#include "geometric_measurement_command.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "named_exports.h"
#include "resource.h"

namespace host {
// Named: the host's sources are compiled together.
namespace geometric_measurement_local {

constexpr WORD kImageTag = 0x7A03;

using GeometricMeasurement = DWORD (*)(DWORD image, HWND sheet, DWORD reserved);
// Null until the load succeeds, which disables the command and makes a direct run return 0.
GeometricMeasurement g_geometricMeasurement = nullptr;

LRESULT CALLBACK onGeometricMeasurement(tagHOSACMD* command) {
    // Looked up on each call, so the measurement gets the image of the view that has the focus at
    // that moment.
    const WORD image = displayedImage();
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return g_geometricMeasurement && image != KPX_NO_BUFFER ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!g_geometricMeasurement || image == KPX_NO_BUFFER) return 0;
    // No sheet window is passed in. The library's value is handed back as it is, only widened to
    // the command's result type.
    return LRESULT(g_geometricMeasurement(image, nullptr, 0));
}

}  // namespace geometric_measurement_local

bool loadGeometricMeasurementCommand() {
    std::string missing;
    // The library is not freed afterwards, because the bound pointer is called for as long as the
    // command is registered.
    bindExport(LoadLibrary("pixutil.dll"), "bmpxGeometricMeasurement",
               geometric_measurement_local::g_geometricMeasurement, missing);
    return missing.empty();
}

void registerGeometricMeasurementCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_MEASURE_GEOMETRIC, 0, 0, IDS_MEASURE_GEOMETRIC, geometric_measurement_local::kImageTag,
         &geometric_measurement_local::onGeometricMeasurement},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
