#pragma once
// What the archive benchmarks that file image files share: the source
// files, and questions answered as the archive proposes.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kpx/buffers.h"
#include "win/modal_answers.h"
#include "zylbase/image_files.h"
#include "zylutil/messages.h"

// count RGB TIFF files of width x height in folder (one written by the base
// library, then copied); empty when the first could not be written.
inline std::vector<std::string> benchMakeTiffSources(const std::filesystem::path& folder, int count, int width,
                                                     int height) {
    std::filesystem::create_directories(folder);
    const WORD image = imgAlloc(width, height, 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bmpWritePixel(image, x, y, static_cast<DWORD>(x ^ y) * 0x010203u, 1);
    const std::string first = (folder / "source0.tif").string();
    const bool written = imgSave(image, first.c_str(), TIF_COMPRESSION_NONE);
    imgFree(image);
    if (!written) return {};
    std::vector<std::string> files{first};
    for (int i = 1; i < count; ++i) {
        files.push_back((folder / ("source" + std::to_string(i) + ".tif")).string());
        std::filesystem::copy_file(first, files.back());
    }
    return files;
}

// Every question answered yes and every dialog taken as it comes (the
// first volume as the archive proposes it); the questions are printed
// after the program's name.
inline void benchAnswerAsProposed(const char* program) {
    winSetMessageBoxHandler(
        [](HWND, LPCSTR text, LPCSTR, UINT, void* name) {
            std::fprintf(stderr, "%s: message: %s\n", static_cast<const char*>(name), text);
            return IDYES;
        },
        const_cast<char*>(program));
    winSetModalDialogHandler([](HWND, void*) { return static_cast<int>(IDOK); }, nullptr);
    utlEnableWarnings(TRUE);
}
