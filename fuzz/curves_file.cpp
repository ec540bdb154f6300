// The curves adjustment's settings-file reader: the fuzzer's bytes as the
// file; whatever it accepts is turned into the pixel operation and applied
// to a row of every grey level.
#include <zylutil/file_layer.h>

#include "curves_file.h"
#include "curves_formula.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int handle = fileOpenReadBuffer(data, DWORD(size));
    if (handle == -1)
        return 0;
    pixutil::CBmpxCurve curves[4];
    const int read = pixutil::ReadCurvesFile(handle, {&curves[0], &curves[1], &curves[2], &curves[3]});
    fileDoClose(handle);
    if (read <= 0)
        return 0;
    const pixutil::CurvesFormula formula({pixutil::CurveTable{curves[0].Table(), curves[0].TableCount()},
                                          pixutil::CurveTable{curves[1].Table(), curves[1].TableCount()},
                                          pixutil::CurveTable{curves[2].Table(), curves[2].TableCount()},
                                          pixutil::CurveTable{curves[3].Table(), curves[3].TableCount()}});
    BYTE row[3 * 256];
    for (int i = 0; i < 3 * 256; ++i)
        row[i] = BYTE(i / 3);
    formula.applyToRow(row, 256);
    return 0;
}
