// The RTF writer's picture shape over a packed DIB (pictures of report
// components, which come from image files and database records): shrinking
// to a target size and writing the record. The same bytes go through the
// text escapes and the pattern pictures' palette rewrite.
#include <rtf_pattern.h>
#include <rtf_pictures.h>
#include <rtf_text.h>
#include <rtf_writer.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    // Two bytes of target width and height (at most 255 each), then the DIB.
    const int width = data[0], height = data[1];
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size - 2);
    if (block == nullptr)
        return 0;
    std::memcpy(GlobalLock(block), data + 2, size - 2);
    GlobalUnlock(block);
    {
        CRtfWriter writer;
        CRtfPictureShape picture;
        picture.SetDIB(block, width, height, TRUE);
        picture.SetLinkPath(std::string(reinterpret_cast<const char*>(data), size).c_str());
        CMemFile file;
        picture.Write(file, writer, nullptr);
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    rtfEscapeParagraphs(text.c_str());
    rtfEscapeVariable(text.c_str());
    rtfCleanFaceName(text.c_str());
    std::vector<BYTE> png(data, data + size);
    rtfRecolourPalette(png, RGB(1, 2, 3), RGB(4, 5, 6));
    return 0;
}
