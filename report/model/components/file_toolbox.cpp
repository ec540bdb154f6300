// The image file toolbox, bound by name on first use: it compresses
// pictures into stored thumbnails and expands them again.
#include "picture_blocks.h"

#include <report_shell.h>
#include <wem_modules.h>

namespace {

using CompressProc = HGLOBAL (*)(HGLOBAL, BOOL, int);
using DecompressProc = HGLOBAL (*)(HGLOBAL);

// Module-wide: the library and its two functions.
HMODULE g_toolbox = nullptr;
CompressProc g_compress = nullptr;
DecompressProc g_decompress = nullptr;

}  // namespace

BOOL repBindFileToolbox()
{
    if (g_toolbox != nullptr)
        return TRUE;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    g_compress = nullptr;
    g_decompress = nullptr;
    // Only the program's own folder is searched (WEM's binding).
    g_toolbox = WEM_Register(repGetModuleHandle(), "zylfile.dll", 2, "cvtCompressFromDIB", &g_compress,
                             "cvtDecompressToDIB", &g_decompress);
    const BOOL bound = g_toolbox != nullptr && g_compress != nullptr && g_decompress != nullptr;
    if (!bound)
        repFreeFileToolbox();
    SetCursor(previous);
    return bound;
}

BOOL repFreeFileToolbox()
{
    if (g_toolbox != nullptr)
        FreeLibrary(g_toolbox);
    g_toolbox = nullptr;
    g_compress = nullptr;
    g_decompress = nullptr;
    return TRUE;
}

HGLOBAL repCompressFromDIB(HGLOBAL block, BOOL flag, int options)
{
    return repBindFileToolbox() ? g_compress(block, flag, options) : nullptr;
}

HGLOBAL repDecompressToDIB(HGLOBAL data)
{
    return repBindFileToolbox() ? g_decompress(data) : nullptr;
}
