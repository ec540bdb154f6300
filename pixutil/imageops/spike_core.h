#pragma once
// The two phases of spike and overflow removal on row tables of a region:
// marking defective pixels in a mask (255 marks), then replacing each
// marked pixel by values interpolated between unmarked ones. Positions
// count from the region's left and top; no walk leaves the region.
#include <windows.h>

#include <vector>

namespace pixutil {

struct SpikeOffset {
    int dx;
    int dy;  // positive towards higher rows
};
// For each direction of the spike test, the pixel steps along it.
using SpikeDirections = std::vector<std::vector<SpikeOffset>>;

enum SpikePolarity { kDarkSpikes = 0, kBrightSpikes = 1 };

// Directions d · step degrees (d = 0, 1, … while d · step < 180, at least
// one), each with `width` distinct rounded steps of a unit vector from the
// origin. False (after the out-of-memory message) when memory ran out, or
// for a step of 0 or less, which would give no end of directions.
bool BuildDirectionTable(SpikeDirections* table, int width, double step);

// Marks (x, y) and the neighbours that make it a spike: along some
// direction, within the table's steps on both sides, the values of a
// channel never rise above the centre and fall to at least `depth` below it
// (bright), or mirrored (dark). 0 for a pixel size other than 1, 2 or 3.
int MarkSpikesAt(LPBYTE* source, int pixelSize, int depth, int regionWidth, int regionHeight, int x, int y,
                 const SpikeDirections& table, LPBYTE* mask, SpikePolarity polarity);

// Marks every pixel with a value (any channel of RGB) below `lower` or
// above `upper`. 1.
int MarkOverflows(LPBYTE* source, LPBYTE* mask, int regionWidth, int regionHeight, int pixelSize, DWORD lower,
                  DWORD upper);

// Writes at (x, y) of the destination, per channel, the mean over the
// angles 0, inc, 2 inc, … below 180 degrees of the distance-weighted value
// between the nearest unmarked source pixels on both sides; where no angle
// found both, the unmarked pixel met last by any walk (0 for none). 0 for
// a pixel size other than 1, 2 or 3 or an increment of 0.
int ReplacePixel(LPBYTE* source, LPBYTE* destination, int pixelSize, LPBYTE* mask, int regionWidth, int regionHeight,
                 int x, int y, DWORD angleIncrement);

// Whether a run with these values would never end: spike detection with a
// step of 0 or less, or an angle increment of 0.
bool SpikeRunEndless(DWORD flags, int detectionStep, DWORD angleIncrement);

// Copies the whole source into the destination, marks the source
// reference's region (overflows with BMPX_SPIKES_OVERFLOWS, spikes with
// BMPX_SPIKES_DETECT) and replaces the marked pixels, with the wait
// cursor, progress in the status bar and Escape ending the current phase.
// 1 when every row of the last phase was processed; 0 after Escape, with
// neither flag, endless values (the destination then holds the copy), or
// when source and destination are one buffer, the destination is
// protected or the source empty (the destination untouched).
int RemoveSpikesCore(WORD source, WORD destination, DWORD lower, DWORD upper, DWORD angleIncrement, int width,
                     int depth, int detectionStep, DWORD flags);

}  // namespace pixutil
