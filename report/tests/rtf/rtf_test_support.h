#pragma once
// Helpers of the RTF writer's tests: fragments written into a file and read
// back, documents written whole, pictures made in memory.
#include "rtf_pictures.h"
#include "rtf_shapes.h"
#include "rtf_writer.h"

#include "orvtest/orvtest.h"

#include <report_errors.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace rtftest {

// The bytes that `body` writes into a fresh file.
template <class Body>
std::string written(Body&& body)
{
    const std::filesystem::path path = orvtest::tempDir() / "fragment.bin";
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        body(file);
    }
    return orvtest::readFile(path);
}

// The report error number that `step` raises (0 when it raises none).
template <class Step>
int reportErrorOf(Step&& step)
{
    try {
        step();
    } catch (CException* e) {
        const int number = repErrorNumber(e);
        e->Delete();
        return number;
    }
    return 0;
}

// Letter portrait with margins of 1000 to 1300 twips.
inline CRtfPageGeometry letterPage()
{
    CRtfPageGeometry page;
    page.width = 12240;
    page.height = 15840;
    page.leftMargin = 1000;
    page.topMargin = 1100;
    page.rightMargin = 1200;
    page.bottomMargin = 1300;
    return page;
}

// A 24-bit DIB of width x height with a colour gradient, in a new block.
inline HGLOBAL gradientDIB(int width, int height)
{
    const int rowBytes = (width * 3 + 3) & ~3;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + size_t(rowBytes) * height);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biSizeImage = DWORD(rowBytes * height);
    auto* pixels = reinterpret_cast<BYTE*>(header + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = pixels + size_t(y) * rowBytes + size_t(x) * 3;
            p[0] = BYTE(x * 255 / width);
            p[1] = BYTE(y * 255 / height);
            p[2] = 128;
        }
    GlobalUnlock(block);
    return block;
}

// The `length` bytes that follow the first "\<keyword>\bin<length> " of
// the document.
inline std::string binaryAfter(const std::string& document, const std::string& keyword)
{
    const std::string mark = "\\" + keyword + "\\bin";
    const size_t at = document.find(mark);
    if (at == std::string::npos)
        return {};
    const size_t digits = at + mark.size();
    const size_t space = document.find(' ', digits);
    const size_t length = std::stoul(document.substr(digits, space - digits));
    return document.substr(space + 1, length);
}

// Writes a document of one letter page through `fill` (called with the
// writer while the page is open) and returns its bytes.
template <class Fill>
std::string document(Fill&& fill, BOOL reducedPictures = FALSE)
{
    const std::filesystem::path path = orvtest::tempDir() / "document.rtf";
    CRtfWriter writer;
    writer.SetReducedPictures(reducedPictures);
    writer.Open(path.c_str());
    const CRtfPageGeometry page = letterPage();
    writer.BeginPage(&page);
    fill(writer);
    writer.EndPage();
    writer.Finish();
    return orvtest::readFile(path);
}

}  // namespace rtftest
