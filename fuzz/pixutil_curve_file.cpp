// The curve control's record reader on curve and curve-set files (and the
// tail of the curves adjustment's records): the first byte chooses whole
// records or tails, the rest is the file. What a curve takes is computed,
// both ways, and written again.
#include <zylutil/file_layer.h>

#include <cstdint>

#include "curve.h"
#include "curve_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool tails = data[0] & 1;
    const int file = fileOpenReadBuffer(data + 1, DWORD(size - 1));
    if (file == -1)
        return 0;
    pixutil::CurveFileIn in(file);
    for (int record = 0; record < 4; ++record) {
        pixutil::CBmpxCurve curve;
        if ((tails ? curve.ReadTableAndPoints(in) : curve.Read(in)) <= 0)
            continue;
        curve.ComputeTable();
        curve.SetLinear(!curve.Linear());
        curve.ComputeTable();
        pixutil::CurveFileOut out;
        curve.Write(out);
    }
    fileDoClose(file);
    return 0;
}
