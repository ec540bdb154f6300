/*
 * Reads and writes the send settings through one table that pairs the string id of each profile
 * key with a member of RepSendSettings. Both directions loop over that table, so they agree on
 * keys and location.
 */
#include "send_settings.h"

#include "report_module.h"

#include <zylutil/profile.h>

namespace {

constexpr UINT kStrSection = 802;
constexpr UINT kStrReduced = 803, kStrResample = 804, kStrResolution = 805, kStrUseJpeg = 806, kStrQuality = 807;
constexpr UINT kStrContainers = 808;
constexpr int kProfileLocation = 3;

struct Key {
    UINT name;
    int RepSendSettings::*value;
};
// A new setting needs a row here besides its member; without one it would be neither read nor
// stored.
constexpr Key kKeys[] = {{kStrContainers, &RepSendSettings::containers},
                         {kStrReduced, &RepSendSettings::reducedPictures},
                         {kStrResample, &RepSendSettings::resample},
                         {kStrResolution, &RepSendSettings::resolution},
                         {kStrUseJpeg, &RepSendSettings::useJpeg},
                         {kStrQuality, &RepSendSettings::jpegQuality}};

}  // namespace

RepSendSettings repReadSendSettings() {
    RepSendSettings settings;
    const CString section = repLoadString(kStrSection);
    // The member's initial value is passed as the default, so a profile without a resolution entry
    // leaves 75.
    for (const Key& key : kKeys)
        settings.*key.value = appGetProfileInt(section, repLoadString(key.name), settings.*key.value, kProfileLocation);
    return settings;
}

void repWriteSendSettings(const RepSendSettings& settings) {
    const CString section = repLoadString(kStrSection);
    for (const Key& key : kKeys)
        appWriteProfileInt(section, repLoadString(key.name), settings.*key.value, kProfileLocation);
}
