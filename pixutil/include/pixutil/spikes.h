#pragma once
// Removing small defects from an image: isolated bright or dark specks and
// thin lines ("spikes", dust and scratches) and pixels whose value lies
// outside a band of accepted values ("overflows"). Every defective pixel
// of the source's region of interest is marked first; then each marked
// pixel gets a value interpolated, along a fan of directions, between the
// nearest unmarked pixels on both sides. Images of 8 bits, 16 bits and RGB
// (each byte a channel).
//
// Image buffer references: the low 8 bits are the buffer number (255 none),
// bits 8 to 15 a region-of-interest register of that buffer.

// Flags: show the "Remove Spikes" dialog, look for spikes, look for
// overflows.
#define BMPX_SPIKES_DIALOG 0x1
#define BMPX_SPIKES_DETECT 0x2
#define BMPX_SPIKES_OVERFLOWS 0x4

extern "C" {

// Removes spikes and overflows of the source's region into the destination
// (the rest of the source is copied unchanged). The parameters start as the
// profile's "System", "DustAndScratches" left them, with the overflow band
// set to the source's value range; each pointer that is not null replaces
// one: `width` (how far the spike test looks to each side) and `depth` (how
// far the neighbours must lie below or above the centre) unless it holds
// 0x7FFFFFFF, the others unless they hold -1: `detectionStep` (degrees
// between the spike test's directions), `lower` and `upper` (the accepted
// band), `angleIncrement` (degrees between the interpolation directions)
// and `flags`.
//
// With BMPX_SPIKES_DIALOG the dialog shows with a preview of a rectangle
// of the image: "OK" (1) saves the settings and writes the parameters back
// through the pointers that are not null without processing, "E&xecute"
// (1389) does the same and processes into the destination, "Cancel" (2)
// changes nothing. Without it the region is processed at once: 1 when
// every row was, 0 after Escape or when nothing could be marked (no
// detection flag).
//
// 0 without anything done when the destination is protected, the source
// holds no image of 1, 2 or 3 bytes a pixel, or a detection step of 0 or
// less (with spike detection) or an angle increment of 0 would never end.
int bmpxRemoveSpikes(unsigned source, unsigned destination, int* width, int* depth, int* detectionStep, int* lower,
                     int* upper, int* angleIncrement, int* flags);

// Overflow removal alone, without the dialog: bmpxRemoveSpikes with the
// band and angle increment given and BMPX_SPIKES_OVERFLOWS; its result.
int bmpxAntiSpike(unsigned source, unsigned destination, int lower, int upper, int angleIncrement);

}  // extern "C"
