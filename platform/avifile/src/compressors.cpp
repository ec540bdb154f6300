// The compressor manager: the installed video compressors, opened by code
// for query or compression.
#include "video_codec.h"

#include <cstring>
#include <string>
#include <win/user.h>

namespace avifile {

// Keeps the fixed set of compressors and offers them through C calls. makeCodec builds a new codec
// object from a code; ICInfo uses one briefly to fill in its answer, while ICOpen hands one out as
// an opaque HIC. That handle is the codec pointer itself, so the caller owns it until ICClose
// deletes it, and must not use it afterwards.
std::unique_ptr<VideoCodec> makeRle8Codec();
std::unique_ptr<VideoCodec> makeVideo1Codec();
std::unique_ptr<VideoCodec> makeMjpegCodec();

// The order here is the numbering callers see in ICInfo: 0 is 'mrle', 1 'msvc', 2 'mjpg'. A code
// added here also needs a case in makeCodec.
const std::vector<DWORD>& installedCodecs() {
    static const std::vector<DWORD> codes = {mmioFOURCC('m', 'r', 'l', 'e'), mmioFOURCC('m', 's', 'v', 'c'),
                                             mmioFOURCC('m', 'j', 'p', 'g')};
    return codes;
}

// The case labels are lower case, so the code is lowered first and 'MJPG' finds 'mjpg'. An unknown
// code gives null.
std::unique_ptr<VideoCodec> makeCodec(DWORD code) {
    switch (avifileLowerFourcc(code)) {
        case mmioFOURCC('m', 'r', 'l', 'e'): return makeRle8Codec();
        case mmioFOURCC('m', 's', 'v', 'c'): return makeVideo1Codec();
        case mmioFOURCC('m', 'j', 'p', 'g'): return makeMjpegCodec();
        default: return nullptr;
    }
}

namespace {

void fillInfo(const VideoCodec& codec, ICINFO& info) {
    // The copies below leave out the terminating zero and rely on this clearing for it, so a name
    // must stay under 16 characters and a description under 128.
    std::memset(&info, 0, sizeof info);
    info.dwSize = sizeof info;
    info.fccType = ICTYPE_VIDEO;
    info.fccHandler = codec.code();
    info.dwVersion = 1;
    info.dwVersionICM = 0x0104;
    std::char_traits<char16_t>::copy(info.szName, codec.name(), std::char_traits<char16_t>::length(codec.name()));
    std::char_traits<char16_t>::copy(info.szDescription, codec.description(),
                                     std::char_traits<char16_t>::length(codec.description()));
    std::char_traits<char16_t>::copy(info.szDriver, u"avifile", 7);
}

std::string narrow(const char16_t* text) {
    std::string out;
    for (; *text; ++text) out.push_back(*text < 0x80 ? char(*text) : '?');
    return out;
}

VideoCodec* codecOf(HIC compressor) { return reinterpret_cast<VideoCodec*>(compressor); }

}  // namespace
}  // namespace avifile

using avifile::codecOf;

// Counting up from 0 until FALSE lists them all: 3 is no longer below the list's size, is tried as
// a code, matches none and ends the count.
extern "C" BOOL ICInfo(DWORD type, DWORD handler, ICINFO* info) {
    const auto& codes = avifile::installedCodecs();
    if (!info || avifileLowerFourcc(type) != ICTYPE_VIDEO) return FALSE;
    // A number picks the compressor in order; a code picks it by name.
    std::unique_ptr<avifile::VideoCodec> codec =
        handler < codes.size() ? avifile::makeCodec(codes[handler]) : avifile::makeCodec(handler);
    if (!codec) return FALSE;
    avifile::fillInfo(*codec, *info);
    return TRUE;
}

extern "C" HIC ICOpen(DWORD type, DWORD handler, UINT) {
    if (avifileLowerFourcc(type) != ICTYPE_VIDEO) return nullptr;
    return reinterpret_cast<HIC>(avifile::makeCodec(handler).release());
}

extern "C" LRESULT ICGetInfo(HIC compressor, ICINFO* info, DWORD size) {
    // A larger buffer is accepted, but only sizeof(ICINFO) bytes are filled and reported; 0 means
    // nothing was written.
    if (!compressor || !info || size < sizeof(ICINFO)) return 0;
    avifile::fillInfo(*codecOf(compressor), *info);
    return sizeof(ICINFO);
}

extern "C" LRESULT ICSendMessage(HIC compressor, UINT message, DWORD_PTR first, DWORD_PTR) {
    if (!compressor) return ICERR_UNSUPPORTED;
    const avifile::VideoCodec& codec = *codecOf(compressor);
    // The first parameter is either ICQUERY (-1), which only asks, or the owner window for the
    // box.
    const bool query = LPARAM(first) == ICQUERY;
    switch (message) {
        case ICM_ABOUT:
            if (!codec.hasAbout()) return ICERR_UNSUPPORTED;
            if (!query) {
                const std::string text = avifile::narrow(codec.description()) + " compressor of the workbench.";
                MessageBoxA(reinterpret_cast<HWND>(first), text.c_str(), avifile::narrow(codec.name()).c_str(),
                            MB_OK | MB_ICONINFORMATION);
            }
            return ICERR_OK;
        case ICM_CONFIGURE: return codec.hasConfigure() ? ICERR_OK : ICERR_UNSUPPORTED;
        default: return ICERR_UNSUPPORTED;
    }
}

extern "C" LRESULT ICClose(HIC compressor) {
    // Deleting null does nothing, so closing a null handle also answers ICERR_OK.
    delete codecOf(compressor);
    return ICERR_OK;
}
