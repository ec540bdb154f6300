// The movie and dialog records filled from the settings or from the
// caller's values.
#include "amv_library.h"

#include <kpx/buffers.h>

#include <cstdio>
#include <new>


// Fills the two records that a movie is made from. amvLoadAmvInfo and amvLoadDlgInfo read the
// saved settings and fall back to defaults, while amvSetInfoStruct and its variant for a frame
// buffer work from the caller's values. A record is reset before it is filled, so nothing set
// earlier survives. One from amvLoadDlgInfo owns its file name buffer and must go to
// amvCleanUpDlgInfo. movieFrames starts as the number of images; writeMovieFrom adds the blended
// frames later.
extern "C" DWORD amvLoadAmvInfo(tagAMV_INFO* info, DWORD bytesPerPixel, DWORD width, DWORD height, DWORD imageType,
                                DWORD images) {
    using namespace avimaker;
    if (!info) return AMV_ERR_ARGUMENTS;
    *info = tagAMV_INFO{};
    info->structSize = sizeof *info;
    info->sourceImages = images;
    info->movieFrames = images;
    info->keyFrameEvery = DWORD(setting("KeyFrameEvery", 12));
    info->quality = DWORD(setting("Quality", 10000));
    info->width = width;
    info->height = height;
    info->bytesPerPixel = bytesPerPixel;
    info->imageType = imageType;
    info->frameRate = DWORD(setting("FrameRate", 12));
    // Each setting is masked with its own flag, so an odd number in the profile cannot switch on a
    // foreign bit.
    info->flags = DWORD(setting("KeyFramesOn", 0) & AMV_KEYFRAMES) | DWORD(setting("ConvPalToRGB", 1) & AMV_PALETTE_TO_RGB);
    if (const char* key = compressorKeyOf(bytesPerPixel, imageType)) {
        // This is just the default for the stored setting, which wins if there is one. It depends
        // on info->flags, so the flags must be set before.
        const DWORD installed =
            amvGetCompressorFromType(imageType, bytesPerPixel, (info->flags & AMV_PALETTE_TO_RGB) != 0);
        info->compressor = avifileLowerFourcc(DWORD(setting(key, int(installed))));
    }
    return AMV_OK;
}

extern "C" DWORD amvLoadDlgInfo(tagAMV_DLGINFO* info, DWORD width, DWORD height, LPCSTR title) {
    using namespace avimaker;
    if (!info) return AMV_ERR_ARGUMENTS;
    *info = tagAMV_DLGINFO{};
    info->structSize = sizeof *info;
    // nothrow turns a lack of memory into an error code instead of an exception leaving a C
    // function.
    info->fileName = new (std::nothrow) char[MAX_PATH];
    if (!info->fileName) return AMV_ERR_NAME_BUFFER;
    std::snprintf(info->fileName, MAX_PATH, "%s", settingText("SaveFileName").c_str());
    info->blendingFrames = DWORD(setting("BlendingFrames", 0));
    info->maxBlendingFrames = DWORD(setting("MaxBlendingFrames", 32));
    info->maxFrameRate = DWORD(setting("MaxFrameRate", 32));
    info->flags = AMV_DLG_CHECK_FILE;
    if (setting("Zoom", 0)) info->flags |= AMV_DLG_CUSTOM_SIZE;
    if (setting("StartPlayer", 1)) info->flags |= AMV_DLG_START_PLAYER;
    info->zoom.sourceWidth = width;
    info->zoom.sourceHeight = height;
    info->zoom.destinationWidth = DWORD(setting("SizeX", int(width)));
    info->zoom.destinationHeight = DWORD(setting("SizeY", int(height)));
    info->zoom.zoomX = info->zoom.zoomY = BMPX_ZOOM_NOT_GIVEN;
    // Any nonzero setting becomes 1, the value that SizeDialog compares with.
    info->zoom.keepRatio = setting("RespectRatio", 1) ? 1 : 0;
    info->zoom.interpolation = DWORD(setting("Interpolation", 0));
    info->zoom.flags = 0;
    std::snprintf(info->title, sizeof info->title, "%s", title ? title : "");
    return AMV_OK;
}

extern "C" DWORD amvCleanUpDlgInfo(tagAMV_DLGINFO* info) {
    if (!info) return AMV_ERR_ARGUMENTS;
    delete[] info->fileName;
    // Makes a second call harmless, as delete[] accepts null.
    info->fileName = nullptr;
    return AMV_OK;
}

extern "C" DWORD amvSetInfoStruct(tagAMV_INFO* info, DWORD width, DWORD height, DWORD imageType, DWORD bytesPerPixel,
                                  DWORD images, DWORD frameRate, BOOL paletteToRGB) {
    if (!info || !width || !height || !bytesPerPixel || !images || !frameRate) return AMV_ERR_ARGUMENTS;
    *info = tagAMV_INFO{};
    info->structSize = sizeof *info;
    info->sourceImages = images;
    info->movieFrames = images;
    // AMV_KEYFRAMES is not set below, so amvSetAVICompressOptions leaves key frames off and this 0
    // does not act as an interval.
    info->keyFrameEvery = 0;
    info->quality = 10000;
    info->width = width;
    info->height = height;
    info->bytesPerPixel = bytesPerPixel;
    info->imageType = imageType;
    info->frameRate = frameRate;
    info->flags = imageType == 1536 && paletteToRGB ? AMV_PALETTE_TO_RGB : 0;
    info->compressor = amvGetCompressorFromType(imageType, bytesPerPixel, paletteToRGB);
    return AMV_OK;
}

extern "C" DWORD amvSetInfoStructFromFB(tagAMV_INFO* info, WORD buffer, DWORD images, DWORD frameRate,
                                        BOOL paletteToRGB) {
    WORD width = 0, height = 0;
    const int bytes = bmpGetDimension(buffer, &width, &height);
    // 0 bytes a pixel means that there is no usable buffer. A null info is left to
    // amvSetInfoStruct, which refuses it.
    if (buffer == 0xFFFF || bytes == 0) return AMV_ERR_ARGUMENTS;
    return amvSetInfoStruct(info, width, height, DWORD(bmpGetType(buffer)), DWORD(bytes), images, frameRate,
                            paletteToRGB);
}
