#pragma once
// Lays one detected particle onto another: the rigid motion (a turn about
// the particle's centre, then a shift) that brings the outline of particle
// A, in image A, onto the outline of particle B, in image B, and the images
// that show it.
//
// The match is judged on outlines only. A map of nearness to B's outline
// (CMatDistanceFilterFine, limit 64: 64 on the outline, falling by one a
// pixel of distance, 0 from 64 pixels on) is built once around B; A's
// outline points are moved by a candidate motion and looked up in that map.
// The score of a motion is the mean of the values looked up (flag
// BMPX_PALIGN_SCORE_MEAN) or minus their standard deviation, and a search
// in two stages raises it: shifts in steps of 1, 0.5 and 0.1 pixel through
// the eight neighbours, then turns in steps of 1, 0.1 and 0.01 degree,
// repeated while the turns raise the score by 1e-7 or more. A motion under
// which no outline point of A falls on B's map never wins.
//
// Round limits: each step size of the shift stage ends after at most 1000
// moves, each turn direction after at most 3600 steps, and the two stages
// are run at most 50 times; the motion found by then is the result.
//
// Both particles are cut out of their images into 8-bit grey pictures of
// one common margin round their bounding rectangles (images of more than
// one byte a pixel, or of another kind, are taken as grey first).
#include <kpx/particles.h>
#include <win/types.h>

extern "C" {

enum : DWORD {
    BMPX_PALIGN_REJECT_OUTLIERS = 1,  // score again without the values farther than
                                      // max(0.5 · standard deviation, 3) from the mean
    BMPX_PALIGN_SCORE_MEAN = 4,       // score by the mean (else by minus the standard deviation)
};

#pragma pack(push, 1)
typedef struct tagBMPX_PARTICLEALIGN {
    DWORD flags;  // BMPX_PALIGN_*
    WORD imageA;  // the image of particle A and its key
    PARTICLEKEY keyA;
    WORD imageB;  // the image of particle B and its key
    PARTICLEKEY keyB;
    // Buffers that receive the results; 0xFFFF: not wanted.
    WORD outMovedA;      // A's cut-out moved onto B's cut-out's canvas (8-bit)
    WORD outCanvasB;     // B's cut-out (8-bit)
    WORD outCombined;    // B's cut-out XOR the moved A (the engine's operation 14)
    WORD outAligned;     // the whole of image A moved onto image B's size
    WORD outDistanceMap; // the nearness map round B's outline (16-bit)
    // Of the values looked up at the final motion.
    double standardDeviation;
    double mean;
    double minimum;
    double maximum;
    // The motion: A turned about its centre by `angle` degrees
    // (counter-clockwise on screen, as the particles' orientation), then
    // shifted by (shiftX, shiftY) pixels of the image.
    double shiftX;
    double shiftY;
    double angle;
} BMPX_PARTICLEALIGN;
#pragma pack(pop)
static_assert(sizeof(BMPX_PARTICLEALIGN) == 98, "the particle alignment record is packed");

// Finds the motion and writes the statistics, the motion and the wanted
// result images. 1 when the alignment ran to its end; 0 for a null record,
// an unknown key, a particle whose centre or orientation cannot be
// measured, a wanted aligned image of more than three bytes a pixel, or an
// image that cannot be had (then nothing is written; a memory shortage is
// also reported in a message). The wait cursor shows meanwhile.
int orvAlignParticles(BMPX_PARTICLEALIGN* info);

}  // extern "C"
