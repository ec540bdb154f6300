/*
 * Reads and writes two named text blocks of an image buffer, chosen by the number 1 or 2, as
 * zero-terminated strings.
 */
#include "zylbase/image_file_info.h"

#include "zylbase/image_properties.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

const char* blockName(int which)
{
    return which == 1 ? "FileInfo1" : which == 2 ? "FileInfo2" : nullptr;
}

}  // namespace

extern "C" int imgGetFileInfo(WORD buffer, int which, LPSTR text, int size)
{
    if (text == nullptr || size <= 0 || blockName(which) == nullptr)
        return 0;
    text[0] = '\0';
    int length = imgGetInfoSize(buffer, blockName(which));
    if (length <= 0)
        return 0;
    // The extra zero byte keeps strlen inside the vector even when the stored block has no
    // terminator. A 10-character text read with size 5 gives 4 characters and the zero.
    std::vector<char> value(size_t(length) + 1, '\0');
    imgGetInfo(buffer, blockName(which), value.data(), length);
    int n = std::min(int(std::strlen(value.data())), size - 1);
    std::memcpy(text, value.data(), size_t(n));
    text[n] = '\0';
    return n;
}

extern "C" BOOL imgSetFileInfo(WORD buffer, int which, LPCSTR text)
{
    if (blockName(which) == nullptr || text == nullptr)
        return FALSE;
    return imgSetInfo(buffer, blockName(which), text, int(std::strlen(text) + 1));
}
