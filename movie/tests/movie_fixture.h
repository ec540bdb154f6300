#pragma once
// The movie library in a started test host: image buffers made from
// formulas, the options dialog answered by a script, movies read back by
// ffprobe and ffmpeg.
#include "fixture_host.h"
#include "movie_probe.h"

#include <avimaker/avimaker.h>

#include <functional>
#include <string>

class MovieFixture : public HostFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A buffer of the size, pixel size (1, 2 or 3) and kind filled by f(x, y).
    WORD makeImage(int width, int height, int pixelSize, const std::function<DWORD(int, int)>& f, int type = 0);
    std::string moviePath(const std::string& name) const;

    // What the options dialog gets before OK: the file name (empty: leave
    // it), frame rate and blended frames (negative: leave them). The start
    // player box is cleared. `onDialog` runs on the dialog before that.
    struct DialogAnswer {
        std::string fileName;
        int frameRate = -1;
        int blendingFrames = -1;
        int button = IDOK;
        std::function<void(HWND)> onDialog;
        int dialogsSeen = 0;
    } answer;
};
