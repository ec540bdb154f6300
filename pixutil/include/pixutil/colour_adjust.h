#pragma once
// The three slider adjustments of an image: hue, saturation and intensity;
// gamma, brightness and contrast; offsets of red, green and blue. Each is
// chosen in a dialog of three track bars and numeric fields with a live
// preview (pixutil/adjust.h), or applied silently from a settings file of
// three parameters:
//
//   adjustment                 extension  parameters (neutral values)
//   hue/saturation/intensity   "flh"      hue angle in degrees −360..360 (0),
//                                         saturation change −1000..1000 (0),
//                                         intensity change −1000..1000 (0)
//   gamma/brightness/contrast  "fli"      gamma × 100, 10..1000 (100),
//                                         brightness change −1000..1000 (0),
//                                         contrast change −1000..1000 (0)
//   red/green/blue             "flr"      offsets of red, green and blue,
//                                         −255..255 each (0)
//
// Hue, saturation, intensity, gamma, brightness (the intensity change) and
// contrast are the imaging kit's (imgkit/filters.h), restricted to the
// region and mask; a neutral parameter makes no kit call. The offsets are
// added here to each pixel the mask lets through, each channel limited to
// 0..255. 8-bit and 24-bit images are changed (8-bit ones come back as
// 8-bit images); 16-bit images are refused.
//
// Arguments of all three, as every adjustment of pixutil/adjust.h: `src`,
// `dest` image buffer references (the low 8 bits the buffer, bits 8 to 15
// a region register of the source selecting the area); `name` (260
// characters) the settings to load (null or empty: "default") and, after an
// interactive run that ends with 1, the settings name that reproduces the
// chosen parameters; `interactive` shows the dialog; `mask` a buffer (0xFFFF
// none) whose non-zero pixels are changed, its zero pixels when
// `maskInverted`; `executed` receives whether "E&xecute" was pressed.
// Result: 1 done, 0 failed, 2 cancelled (the dialog's result).
#include <windows.h>

extern "C" {

int bmpxAdjustHSI(unsigned src, unsigned dest, char* name, BOOL interactive, unsigned mask, BOOL maskInverted,
                  BOOL* executed);
int bmpxAdjustGIC(unsigned src, unsigned dest, char* name, BOOL interactive, unsigned mask, BOOL maskInverted,
                  BOOL* executed);
int bmpxAdjustRGB(unsigned src, unsigned dest, char* name, BOOL interactive, unsigned mask, BOOL maskInverted,
                  BOOL* executed);

}  // extern "C"
