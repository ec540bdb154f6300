#pragma once
// KPX programmes: the arithmetic unit (alu*), the pixel calculator (calc_*)
// and mapping through a table (imgMap).
//
// Operation codes (as in kpx/arrays.h, with three of their own):
//   0 set (destination = source), 1 add, 2 subtract, 4 multiply, 6 divide
//   (by 0: the destination stays), 8 NOT (destination = bitwise complement of
//   the source), 10 maximum, 11 minimum, 12 AND, 13 OR, 14 XOR, 18 absolute
//   value (of the source), 31 shift (the destination shifted left by the
//   source, right when it is negative), 0x44 lookup (destination =
//   table[destination]).
// Binary operations combine the destination with the source into the
// destination.
#include "kpx/images.h"

extern "C" {

enum : WORD {
    KPX_OP_NOT = 8,
    KPX_OP_SHIFT = 31,
    KPX_OP_LOOKUP = 0x44,
};

// ---- aluOperate: a programme of records run for every pixel ------------
//
// Operand codes of a record:
//   0x100 an image buffer (operand.buffer: a reference; its area);
//   0x200 a constant (operand.value), source only;
//   0x600 a table of 32-bit entries (operand.table), source of 0x44 only;
//   0x81 to 0x83 registers 1 to 3, numbers (doubles): a colour pixel loads
//   as the mean of its channels, and a number stores into all three;
//   0x91 to 0x93 the same registers holding packed colours: a colour pixel
//   loads as B | G << 8 | R << 16 and stores its low three bytes (a grey
//   pixel loads and stores as a number).
// Bitwise operations, shifts and lookups work on the values truncated
// toward zero. A value stored into an image is rounded to the nearest
// integer (halves away from zero) and limited to the pixel's range. A
// lookup reads entry min(max(value, 0), n - 1) of a table of n entries: n
// is `entries` × 256 when `entries` is not 0, else 256 when every image of
// the programme has one-byte values and 65536 otherwise.
//
// The programme runs over the largest area every image in it has (each
// image from its own area's top-left corner), row by row, each row through
// every record in order. A destination image that holds no image is made one
// of the first source image's area size and kind. HSI images are refused.
typedef struct tagALUOPERAND {
    union {
        double value;
        const void* table;
        DWORD buffer;
    } operand;
    WORD source;
    WORD destination;
    WORD operation;
    WORD entries;
} ALUOPERAND;

enum : WORD {
    KPX_ALU_IMAGE = 0x100,
    KPX_ALU_CONSTANT = 0x200,
    KPX_ALU_TABLE = 0x600,
    KPX_ALU_REGISTER = 0x80,         // + 1 to 3
    KPX_ALU_COLOUR_REGISTER = 0x90,  // + 1 to 3
};

// Runs `count` records. FALSE (no pixel written) for an unknown code or
// operation, a record that writes a constant or a table, no image at all,
// a source image without an image, a null table, or no memory.
BOOL aluOperate(const ALUOPERAND* records, int count);

// ---- aluExecute: one operation on whole images ---------------------------
//
// destination = a op b, channel by channel for colour images (a grey or
// constant operand applies to every channel), over the largest area all
// three have. b = 0x2000 takes `constant` instead of an image. Operations 0
// to 14 of the list above; arithmetic results are limited to the channel's
// range. A destination that holds no image is made one of a's area size and
// kind. `flags` must be 0.
enum : WORD { KPX_ALU_USE_CONSTANT = 0x2000 };
BOOL aluExecute(WORD a, WORD b, WORD destination, int operation, DWORD constant, DWORD flags);

// ---- aluDo and the unit's settings ----------------------------------------
//
// aluDo copies the source's area into the destination's area (one byte per
// channel: mono, binary and palette images of one byte, colour images) from
// their top-left corners shifted by (x, y) in the destination. Each channel
// value is shifted right by shifter 0, passed through the table of map
// register 1 when `mode` is 0x1000 (mode 0: not), shifted left by shifter 1
// and written through the plane mask of its channel (plane 1 blue or grey,
// 2 green, 3 red): destination = (destination AND NOT mask) OR (value AND
// mask).
enum : int { KPX_ALU_MAP = 0x1000 };
BOOL aluDo(WORD source, int mode, WORD destination, int x, int y);
// Map registers 0 to 3 select a table (1 to 255; 0 none); the previous one,
// or -1 for a bad register or table.
int aluSetMapReg(int mapRegister, int table);
// Loads 256 entries into table 1 to 255.
BOOL aluSetMapLUT(int table, const BYTE* entries);
// Sets the mask of every plane whose bit is set in `planes` (bit 0 plane 1,
// bit 1 plane 2, bit 2 plane 3); the previous mask of the lowest of them, or
// -1 when `planes` names none.
int aluSetMask(int planes, WORD mask);
// Shifter 0 or 1 (0 to 7 bits); the previous value, or -1.
int aluSetShifter(int shifter, int bits);
// The data format of the unit (0, the only one: values as they are); the
// previous one, or -1 for another.
int aluSetFormat(int format);
// Sub-sampling of the unit: kept for the callers that save and restore it
// (the engine always works on every pixel); the previous value.
int bmpSetSubSampling(int factor);

// ---- The pixel calculator ------------------------------------------------
//
// A programme of records run over every pixel of the images in it, row by
// row, with eight registers (0 to 7) of 32-bit integers per pixel of the
// row. Sources and destinations:
//   0 to 7   a register;
//   0x100    an engine image (operand: its handle, kpx/images.h): loads its
//            values (a whole colour pixel as B | G << 8 | R << 16); stores
//            the low bytes of a value, where its region mask lets through;
//   0x800    an integer constant (operand), source only;
//   0x1000   a function (operand), source only, with the destination
//            0x10000000 and operation 0: called for each row with the eight
//            register arrays, two values it ignores (0), the number of
//            pixels of the row and the record's second operand; it returns 0
//            to stop the programme;
//   0x2000   a histogram of 32-bit counts (operand; destination only, with
//            operation 0): the entry of each source value is counted;
//   0x4000   a table of 32-bit entries (operand; source of operation 0x40).
// A table or histogram has `second` entries (0: 256); values outside it
// count nowhere and look up 0.
// Operations: those of kpx/arrays.h (32-bit results), and
//   0x14  destination = 1 where it equals the source, else 0;
//   0x40  destination = table[destination];
//   0x41 + (n << 16)  destination = source where register n is not 0.
// The programme runs over the largest area every image in it has. Its
// functions must leave the images of the programme as they are (their size
// and their buffers).
typedef int (*KPXCALCPROC)(LONG** registers, int reserved1, int reserved2, int count, UINT_PTR user);

typedef struct tagCALCARG {
    UINT_PTR operand;
    UINT_PTR second;
    DWORD source;
    DWORD destination;
    DWORD operation;
} CALCARG;

enum : DWORD {
    KPX_CALC_IMAGE = 0x100,
    KPX_CALC_CONSTANT = 0x800,
    KPX_CALC_FUNCTION = 0x1000,
    KPX_CALC_HISTOGRAM = 0x2000,
    KPX_CALC_TABLE = 0x4000,
    KPX_CALC_CALL = 0x10000000,
    KPX_CALC_EQUALS = 0x14,
    KPX_CALC_LOOKUP = 0x40,
    KPX_CALC_WHERE = 0x41,  // + (register << 16)
};

// Fills record `index` and returns index + 1 (-1 for a null programme or a
// negative index).
int calc_SetArgs(CALCARG* programme, int index, DWORD source, DWORD destination, DWORD operation,
                 UINT_PTR operand = 0, UINT_PTR second = 0);
// Runs `count` records: 1, or 0 for a bad record (checked before anything
// runs), an engine image that no longer works, no image at all, no memory
// or a function that returned 0.
int calc_Operate(const CALCARG* programme, int count);
// Runs `count` records as calc_Operate does, for programmes whose rows
// stand on their own (their functions keep nothing from one row to the
// next and may be called on several threads at once): bands of rows run on
// worker threads (kpx/threads.h). A programme with a histogram, or one that
// writes an image sharing memory with another of its images at other rows,
// runs row after row on the calling thread.
int calc_OperateRows(const CALCARG* programme, int count);

// ---- imgMap ---------------------------------------------------------------
//
// Every value of the source's area through a table into the destination
// (made as for the filters, kpx/filters.h): one-byte channels through 256
// BYTE entries, two-byte values through 65536 WORD entries. Four-byte and
// HSI images are refused.
BOOL imgMap(WORD source, WORD destination, const void* table);

}  // extern "C"
