/*
 * Starts the profile measurement of pixutil.dll on the displayed image through one bound function
 * pointer. The state query and the run share one readiness test, and profileImageFor picks the
 * buffer that receives the profile.
 */
#include "profile_measurement_command.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "named_exports.h"
#include "resource.h"
#include "zylbase/image_buffers.h"

namespace host {
// Named: the host's sources are compiled together.
namespace profile_measurement_local {

constexpr WORD kImageTag = 0x7A03;

using ProfileMeasurement = DWORD (*)(DWORD image, DWORD profileImage, HWND sheet, DWORD reserved);
ProfileMeasurement g_profileMeasurement = nullptr;

// The buffer that receives the profile image of `image`.
WORD profileImageFor(WORD image) {
    const WORD destination = opGetDest();
    // With image 4 measured, a Dest of 5 is used as it is, while a Dest of 4 falls back to the
    // first free buffer so that the measured image is not overwritten. The result can be
    // KPX_NO_BUFFER.
    return destination != KPX_NO_BUFFER && destination != image ? destination : imgGetFirstFree();
}

LRESULT CALLBACK onProfileMeasurement(tagHOSACMD* command) {
    const WORD image = displayedImage();
    // Short-circuiting keeps the buffer search from running without a function or an image.
    const bool ready = g_profileMeasurement && image != KPX_NO_BUFFER && profileImageFor(image) != KPX_NO_BUFFER;
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(ready);
    // A run can arrive without a preceding query, so readiness is tested here as well.
    if (!ready) return 0;
    return LRESULT(g_profileMeasurement(image, profileImageFor(image), nullptr, 0));
}

}  // namespace profile_measurement_local

bool loadProfileMeasurementCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxProfileMeasurement", profile_measurement_local::g_profileMeasurement,
               missing);
    return missing.empty();
}

void registerProfileMeasurementCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_MEASURE_PROFILE, 0, 0, IDS_MEASURE_PROFILE, profile_measurement_local::kImageTag,
         &profile_measurement_local::onProfileMeasurement},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
