// The installed compressors that fit an image.
#include "compressor_list.h"

namespace avimaker {

// Walks the installed video compressors and keeps the ones that suit the pixel size and image
// type, each held open for query until the destructor closes it. Codes are stored in lowercase and
// find lowers its argument too, so a lookup does not depend on case.
CompressorList::CompressorList(DWORD bytesPerPixel, DWORD imageType) {
    ICINFO info{};
    for (DWORD i = 0; ICInfo(ICTYPE_VIDEO, i, &info); ++i) {
        const DWORD code = avifileLowerFourcc(info.fccHandler);
        if (!amvCodecWorksWithImageType(code, bytesPerPixel, imageType)) continue;
        HIC handle = ICOpen(ICTYPE_VIDEO, code, ICMODE_QUERY);
        // A compressor that will not open is left out, so each stored handle is non-null when the
        // destructor closes it.
        if (!handle) continue;
        ICINFO details{};
        ICGetInfo(handle, &details, sizeof details);
        std::string description;
        for (const WCHAR* c = details.szDescription; *c && c < details.szDescription + 128; ++c)
            description.push_back(*c < 0x80 ? char(*c) : '?');
        entries_.push_back({code, handle, description});
    }
}

CompressorList::~CompressorList() {
    for (const Entry& e : entries_) ICClose(e.handle);
}

int CompressorList::find(DWORD code) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].code == avifileLowerFourcc(code)) return int(i);
    return -1;
}

std::string CompressorList::descriptionOf(DWORD code) const {
    if (code == 0) return text(599);
    const int at = find(code);
    return at < 0 ? text(598) : entries_[size_t(at)].description;
}

}  // namespace avimaker
