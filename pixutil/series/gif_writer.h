#pragma once
// The animated GIF writer of the multi-file handler: a GIF89a file that
// loops forever and grows by one image per appended 8-bit frame, each with
// its own 256-entry colour table. Between frames the file stays complete:
// every append reopens it, checks it, writes the image over the trailer and
// ends it with a new trailer.
#include <vector>

#include "gif_lzw_encoder.h"
#include "mfh_writer.h"

class CMfhGifWriter : public CMfhWriter {
public:
    CMfhGifWriter();

    // Writes the header, the screen descriptor of `width` × `height`, the
    // loop extension and the trailer. Frames of 8 bits per pixel only, and
    // a screen of 1 to 65535 pixels each way (error 7 otherwise).
    BOOL Open(LPCSTR fileName, DWORD width, DWORD height, DWORD bitsPerPixel, DWORD flags) override;
    // One image of the screen's size from an 8-bit DIB (its top-left part
    // when it is larger; a smaller one is error 7).
    BOOL AppendDIB(HGLOBAL dib, BOOL owns) override;
    // The buffer as a DIB, appended.
    BOOL AppendFB(WORD buffer, BOOL owns) override;

private:
    // Reopens the file and leaves it positioned on its trailer byte.
    BOOL ReopenAtTrailer();
    // The frame's graphic control extension, image descriptor, colour
    // table and image data, and the trailer, into `record`; `blockSize` is
    // the size of the DIB's memory block.
    BOOL BuildFrameRecord(BITMAPINFOHEADER* header, SIZE_T blockSize, std::vector<BYTE>& record);

    DWORD m_width = 0;
    DWORD m_height = 0;
    pixutil::CGifLzwEncoder m_encoder;
};
