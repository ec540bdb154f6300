#pragma once
// The file-format settings of the base library (the user profile's
// section "FileFormats"), which zylfile reads when it saves.
#include <windows.h>

extern "C" {

// JPEG: progressive on/off and its passes, the compression mode (bit 0:
// take the quality and colour mode below), the quality (0 to 100) and the
// colour mode (bit 11 4:2:0, bit 12 4:2:2, else 4:4:4).
BOOL jpgGetEnableProgressive(void);
int jpgGetPasses(void);
DWORD jpgGetCompressionMode(void);
int jpgGetQuality(void);
DWORD jpgGetColorMode(void);
// CMP quality (100 lossless, 99 nearly so, else a percentage).
int cmpGetQuality(void);
// JPEG 2000 files and memory blocks: colour transform, compression control
// (bit 0 lossless, bit 1 ratio, bit 2 target size, else quality), its value,
// the progression control (bits 11 to 14) and the passes.
BOOL j2kGetEnableColorTransform(void);
DWORD j2kGetCompressionControl(void);
double j2kGetCompressionControlValue(void);
DWORD j2kGetProgressControl(void);
int j2kGetPasses(void);
// The same for JPEG 2000 strips in TIFF files.
BOOL tifGetEnableJ2kColorTransform(void);
DWORD tifGetJ2kCompressionControl(void);
double tifGetJ2kCompressionControlValue(void);
DWORD tifGetJ2kProgressControl(void);
int tifGetJ2kPasses(void);

}  // extern "C"

namespace zylbase {
// The keys of the settings that option objects 101 and 102 stand for.
inline constexpr char kJpegQualityKey[] = "JpegQuality";
inline constexpr char kJpegModeKey[] = "JpegMode";
// Sets a key's value for this process (an option object was set): it goes
// before the profile's, a pushed set's value before it.
void setFileSetting(LPCSTR key, int value);
}  // namespace zylbase
