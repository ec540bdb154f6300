#pragma once
// How many pixels of a window show one colour in a picture of the screen,
// counted with Pillow: a test that looks for what a window shows in a
// colour of its own.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace desktop {

struct Colour {
    int red, green, blue;
    int tolerance;  // per channel: edges are smoothed, pictures compressed
};

// The count in a rectangle of a screenshot (its path, x, y, width and
// height); -1 when it could not be counted.
inline int colourPixelsIn(const std::vector<std::string>& area, const Colour& colour) {
    const auto r = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys\nfrom PIL import Image\n"
         "x, y, w, h = map(int, sys.argv[2:6])\n"
         "want = tuple(map(int, sys.argv[6:9]))\ntolerance = int(sys.argv[9])\n"
         "im = Image.open(sys.argv[1]).convert('RGB').crop((x, y, x + w, y + h))\n"
         "print(sum(1 for p in im.getdata() if all(abs(a - b) <= tolerance for a, b in zip(p, want))))\n",
         area[0], area[1], area[2], area[3], area[4], std::to_string(colour.red), std::to_string(colour.green),
         std::to_string(colour.blue), std::to_string(colour.tolerance)});
    return r.exitCode == 0 ? std::atoi(r.out.c_str()) : -1;
}

// A new screenshot `name`: the count of the colour's pixels in the area and
// their bounds (left, top, right, bottom; -1 each when none shows), the
// channels within 29 of the colour's.
inline std::vector<int> colourPixelBounds(const std::string& name, const Geometry& area, int red, int green,
                                          int blue) {
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "png, x0, y0, w, h, r, g, b = sys.argv[1], *map(int, sys.argv[2:9])\n"
        "px = Image.open(png).convert('RGB').load()\n"
        "pts = [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)\n"
        "       if all(abs(c - v) < 30 for c, v in zip(px[x, y], (r, g, b)))]\n"
        "print(len(pts), *(min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts),\n"
        "                  max(p[1] for p in pts)) if pts else (-1, -1, -1, -1))\n";
    const orvtest::ToolResult r = orvtest::runTool(
        orvtest::kPython, {"-c", script, screenshot(name).string(), std::to_string(area.x), std::to_string(area.y),
                           std::to_string(area.width), std::to_string(area.height), std::to_string(red),
                           std::to_string(green), std::to_string(blue)});
    std::istringstream out(r.out);
    std::vector<int> values;
    for (int v; out >> v;) values.push_back(v);
    return values;
}

// The count in the picture `name` of the window.
inline int colourPixels(const std::string& window, const std::string& name, const Colour& colour) {
    return colourPixelsIn(screenshotArea(name, windowGeometry(window)), colour);
}

// The count once two pictures in a row agree.
inline int settledColourPixels(const std::string& window, const std::string& name, const Colour& colour) {
    int last = -2, now = -1;
    waitFor([&] {
        last = now;
        now = colourPixels(window, name, colour);
        return now == last;
    });
    return now;
}

}  // namespace desktop
