// Draws the scale-bar pictures of image frames into a folder as
// "scale_bar_<id>.emf", the files the report module's resources name.
//
// Usage: make_scale_bar_pictures FOLDER
#include "scale_bar_pictures.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_scale_bar_pictures FOLDER\n");
        return 2;
    }
    for (int id : repScaleBarPictureIds()) {
        const std::string file = std::string(argv[1]) + "/scale_bar_" + std::to_string(id) + ".emf";
        HENHMETAFILE picture = repDrawScaleBarPicture(id, file.c_str());
        if (!picture) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return 1;
        }
        DeleteEnhMetaFile(picture);
    }
    return 0;
}
