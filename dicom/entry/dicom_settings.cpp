// The receive time-out setting.
#include "entry/dicom_settings.h"

#include <zylutil/profile.h>

// Reads the receive time-out, replacing a value below 1 with 300 seconds.
uint32_t DicomReceiveTimeout() {
    int seconds = appGetProfileInt("Dicom", "ReceiveTimeout", 300, 3);
    return seconds >= 1 ? uint32_t(seconds) : 300u;
}
