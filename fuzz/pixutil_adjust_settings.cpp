// The adjustments' settings reader: the file's bytes read into an engine.
// Counts beyond the four parameters or beyond the bytes present must be
// refused before anything is read.
#include <pixutil/adjust.h>
#include <zylutil/file_layer.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class Engine : public CBmpxAdjustBase {
public:
    Engine() : CBmpxAdjustBase("flr", 3, FALSE) {}
    void ResetParameters() override {}
    BOOL Execute() override { return FALSE; }
    INT_PTR RunDialog() override { return IDCANCEL; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int file = fileOpenReadBuffer(data, DWORD(size));
    if (file == -1) return 0;
    Engine engine;
    const int handled = engine.ReadSettings(file);
    fileDoClose(file);
    if (handled > 0 && (engine.m_parameterCount > BMPX_ADJUST_MAX_PARAMETERS ||
                        handled != 8 + 4 * engine.m_parameterCount || size_t(handled) > size))
        std::abort();
    return 0;
}
