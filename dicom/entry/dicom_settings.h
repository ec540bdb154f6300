#pragma once
// The one setting of the library: how long each read from a peer may wait.
#include <cstdint>

// The profile's "Dicom", "ReceiveTimeout" in seconds (default 300, at
// least 1).
uint32_t DicomReceiveTimeout();
