#pragma once
// Affine transformation of image buffers described by a parameter record
// (shear, rotation, stretch along a direction, size, translation, margins)
// instead of a matrix, the record's files (extension "afn") and the
// "Transform Image" dialog that edits it with a live preview.
//
// Image buffer arguments: the low 8 bits are the buffer number (255 none);
// higher bits are ignored.
#include <win/types.h>

// The record. In files it is 352 bytes, little-endian and packed, in the
// order of the fields below; in memory it has the compiler's layout.
struct tagBMPX_AFFINTRAFO {
    DWORD flags;                 // BMPX_AFFIN_ flags
    double shearX;               // degrees
    double shearY;               // degrees
    double rotation;             // degrees; turns clockwise on the screen
    double decompressDirection;  // degrees
    double decompressFactor;     // stretch (> 1) or compression (< 1) along the direction
    double sizeX;                // factor
    double sizeY;                // factor
    double translationX;         // pixels
    double translationY;         // pixels, upwards on the screen
    LONG marginX;                // pixels added on the left and on the right
    LONG marginY;                // pixels added at the top and at the bottom
    DWORD fillValue;             // outside the source: grey value, palette index or stored colour
                                 // (blue in the low byte); BMPX_AFFIN_NO_FILL keeps 0
    DWORD interpolation;         // 1 none, 2 bilinear, 4 bicubic
    char fileName[260];          // the file of the last load or save
};

#define BMPX_AFFIN_NO_PALETTE_INTERPOLATION 0x08  // palette images keep their indices
#define BMPX_AFFIN_BLEND 0x10                     // the result is blended with the reference
#define BMPX_AFFIN_KEEP_SIZE 0x20                 // the source's size, not the transformed outline
#define BMPX_AFFIN_SHOW_ALIGNMENT 0x40            // the dialog opens with its alignment area
#define BMPX_AFFIN_LEFT 0x80                      // the rotation angle turns the other way
#define BMPX_AFFIN_NO_FILL 0xFFFFFFFFu

#define BMPX_AFFIN_NONE 1
#define BMPX_AFFIN_BILINEAR 2
#define BMPX_AFFIN_BICUBIC 4

// The transformation file: the version, then the record.
#define BMPX_TRAFO_FILE_VERSION 1
#define BMPX_TRAFO_RECORD_BYTES 352
#define BMPX_TRAFO_FILE_BYTES 356

extern "C" {

// The reset record: no shear, rotation or translation, factors 1, no
// margins, fill 0, no interpolation, no file. 0 for a null record.
DWORD bmpxInitAffinTrafo(tagBMPX_AFFINTRAFO* trafo);

// The 4 × 4 matrix (row by row, on column vectors; zylmath/matrix4.h) that
// takes source positions to result positions, the result's size and its
// pixel sizes; each output may be null. 1 on success; 0 when the source
// holds no image, the record is null or unusable (an interpolation other
// than 1, 2 or 4, a value that is not finite), or the map has no inverse
// or gives a result of no pixels or more than 65535 on a side.
DWORD bmpxComputeAffineMatrix(DWORD source, const tagBMPX_AFFINTRAFO* trafo, int* width, int* height,
                              double* scaleX, double* scaleY, double matrix[16]);

// Transforms the source into the destination, made anew (source and
// destination may be the same buffer); with BMPX_AFFIN_BLEND the result is
// blended half and half with the reference. The destination keeps the
// source's properties and calibration when the transformation keeps
// lengths comparable, else it is uncalibrated. 1 on success, 0 on failure
// (nothing to transform, an unusable record, a busy destination, a
// reference of another kind, no memory, a map without inverse).
DWORD bmpxAffinTransformImage(DWORD source, DWORD destination, DWORD reference, const tagBMPX_AFFINTRAFO* trafo);

// Reads a transformation file into the record: 1 when read, 0 otherwise
// (the record untouched: no file, another version or length, an unusable
// record). The name is the given one (a buffer of 260 characters, which
// receives the full name used) or, when null, the record's own. A name
// without folder lives in the configuration folder's "FilterDescriptors".
DWORD bmpxLoadAffinTrafo(char* fileName, tagBMPX_AFFINTRAFO* trafo);

// Writes the record to a transformation file: 1 when written.
DWORD bmpxSaveAffinTrafo(char* fileName, tagBMPX_AFFINTRAFO* trafo);

// The "Transform Image" dialog on the source, with the reference as
// "Source 2": 1 when confirmed (the destination holds the result, the
// caller's record, when given, the edited one), 2 when cancelled, 0 when it
// could not start. A null record starts from the reset record.
DWORD bmpxAffinTransformImageDlg(DWORD source, DWORD destination, DWORD reference, tagBMPX_AFFINTRAFO* trafo);

}  // extern "C"
