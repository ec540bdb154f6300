// The AVI writer: frames go to the movie library as DIBs; every frame must
// carry the first frame's palette, or none when the first had none.
#include "mfh_writer.h"

#include "multi_file_handler.h"

#include <kpx/dib.h>
#include <wem_modules.h>

#include <cstring>

namespace {

// The movie library is bound by name: it builds on this library itself.
struct MovieCalls {
    int (*open)(LPCSTR, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) = nullptr;
    int (*append)(int, HGLOBAL) = nullptr;
    int (*close)(int) = nullptr;
};

// The bound calls, or null when the library or one of them is missing.
const MovieCalls* movieCalls() {
    static MovieCalls calls;
    static const bool bound = WEM_Register(nullptr, "avimaker.dll", 3, "aviOpen", &calls.open, "aviAppendDIB",
                                           &calls.append, "aviClose", &calls.close) != nullptr;
    return bound ? &calls : nullptr;
}

class CMfhAviWriter : public CMfhWriter {
public:
    CMfhAviWriter() : CMfhWriter("tif") {}
    ~CMfhAviWriter() override { CMfhAviWriter::Close(); }

    void Close() override {
        if (m_file > 0) movieCalls()->close(m_file);
        m_file = -1;
    }

    BOOL Open(LPCSTR fileName, DWORD width, DWORD height, DWORD, DWORD flags) override {
        if (HasError() || !Delete(fileName)) return FALSE;
        m_fileName = fileName;
        DWORD bytesPerPixel = 0, imageClass = 0;
        if (flags & MFH_COLOR_RGB) {
            bytesPerPixel = 3;
            imageClass = 512;
        } else if (flags & MFH_COLOR_GRAY) {
            bytesPerPixel = 1;
            imageClass = 256;
        } else if (flags & (MFH_COLOR_DITHER | MFH_COLOR_KEEP)) {
            bytesPerPixel = 1;
            imageClass = 1536;
        } else {
            SetError(MFH_ERROR_ARGUMENT, fileName);
            return FALSE;
        }
        const MovieCalls* calls = movieCalls();
        const int movie = calls ? calls->open(fileName, width, height, bytesPerPixel, imageClass, m_delay, 0xFFFFFFFF,
                                              (flags & MFH_AVI_RLE) ? 8 : 0)
                                : 0;
        if (movie <= 0) {
            SetError(MFH_ERROR_CREATE, fileName);
            return FALSE;
        }
        m_file = movie;
        return TRUE;
    }

    BOOL AppendFB(WORD buffer, BOOL owns) override {
        if (HasError()) {
            if (owns) ReleaseBuffer(&buffer);
            return FALSE;
        }
        return AppendFBAsDIB(buffer, owns);
    }

    BOOL AppendDIB(HGLOBAL dib, BOOL owns) override {
        if (!HasError() && CheckPalette(dib) && (m_file <= 0 || !movieCalls()->append(m_file, dib)))
            SetError(MFH_ERROR_UNSPECIFIED);
        if (owns) ReleaseDIB(&dib);
        return !HasError();
    }

private:
    // The first frame decides whether frames carry a palette; a later frame
    // must agree with it in all 768 bytes (error 12).
    bool CheckPalette(HGLOBAL dib) {
        BYTE palette[768] = {};
        const DWORD colours = dibGetLUT(dib, palette);
        const bool hasPalette = colours != 0 && colours != 0xFFFFFFFF;
        if (m_paletteState < 0) {
            m_paletteState = hasPalette ? 1 : 0;
            std::memcpy(m_palette, palette, sizeof m_palette);
        } else if (m_paletteState == 1 && (!hasPalette || std::memcmp(palette, m_palette, sizeof m_palette) != 0)) {
            SetError(MFH_ERROR_PALETTE);
            return false;
        }
        return true;
    }

    BYTE m_palette[768] = {};
    int m_paletteState = -1; // -1 not known yet, 0 frames without palette, 1 with
};

} // namespace

CMfhWriter* mfhNewAviWriter() {
    return new CMfhAviWriter;
}
