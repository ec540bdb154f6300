/*
 * Has programs independent of the kit decode image files into plain RGB pixels, write images, and
 * compute on pixels. Every reader in decodeWith ends in a PPM file next to the input, which
 * readPnm parses; the metafile readers get there through a PNG or an SVG. Pillow and numpy scripts
 * all pass through python. A failing tool is recorded as a test failure without stopping the
 * caller, which may then get empty pixels or output.
 */
#include "interop_support.h"
#include "kit_images.h"

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace kittest {

namespace {

// With -c Python keeps argv[0] for itself, so the script finds the first argument in sys.argv[1].
// On failure the error text goes into the test's message and whatever was printed is still
// returned.
std::string python(const std::string& script, const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"-c", script};
    all.insert(all.end(), args.begin(), args.end());
    orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, all);
    EXPECT_EQ(0, r.exitCode) << r.err;
    return r.out;
}

// Converting to RGB first makes binary, grey and palette images come out as three-channel PPM too.
const char* kPillowToPpm =
    "import sys\n"
    "from PIL import Image\n"
    "Image.open(sys.argv[1]).convert('RGB').save(sys.argv[2], 'PPM')\n";

// The first embedded PNG of an SVG, as emf2svg-conv writes bitmaps.
const char* kSvgImageToPpm =
    "import sys, re, base64, io\n"
    "from PIL import Image\n"
    "svg = open(sys.argv[1]).read()\n"
    "m = re.search(r'data:image/png;base64,([A-Za-z0-9+/=\\s]+)', svg)\n"
    "if not m: sys.exit('no embedded PNG in the SVG')\n"
    "Image.open(io.BytesIO(base64.b64decode(m.group(1)))).convert('RGB').save(sys.argv[2], 'PPM')\n";

}  // namespace

Pixels pixelsOf(const KITBITMAP& bitmap)
{
    return Pixels{bitmap.width, bitmap.height, rgbOf(bitmap)};
}

// Takes binary PPM (P6) and PGM (P5) with a maximum of 255. A file that cannot be opened, another
// kind of header or too little data gives empty Pixels.
Pixels readPnm(const std::filesystem::path& path)
{
    Pixels p;
    std::ifstream in(path, std::ios::binary);
    // Header fields apart by white space, with # comments (ImageMagick
    // writes one).
    auto field = [&in]() {
        std::string word;
        while (in >> word && word[0] == '#')
            std::getline(in, word);
        return word;
    };
    std::string magic = field();
    p.width = std::atoi(field().c_str());
    p.height = std::atoi(field().c_str());
    int maxval = std::atoi(field().c_str());
    // Exactly one white space byte separates the header from the pixels. Skipping more would
    // swallow leading pixels whose value happens to be one, such as 10 or 32.
    in.get();
    if (!in || (magic != "P6" && magic != "P5") || maxval != 255)
        return {};
    size_t channels = magic == "P6" ? 3 : 1;
    std::vector<uint8_t> data(size_t(p.width) * size_t(p.height) * channels);
    in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()));
    if (!in)
        return {};
    if (channels == 3) {
        p.rgb = std::move(data);
    } else {
        // Grey values are repeated for red, green and blue, so 100 becomes 100, 100, 100 and
        // callers always get three bytes a pixel.
        for (uint8_t v : data)
            p.rgb.insert(p.rgb.end(), 3, v);
    }
    return p;
}

Pixels decodeWith(const std::string& reader, const std::filesystem::path& file, const DecodeHints& hints)
{
    // The reader's name is added to the full file name, so a.bmp read by pillow gives
    // a.bmp.pillow.ppm and the readers do not overwrite each other's output.
    std::filesystem::path ppm = file;
    ppm += "." + reader + ".ppm";
    std::filesystem::path middle = file;
    if (reader == "pillow") {
        python(kPillowToPpm, {file.string(), ppm.string()});
    } else if (reader == "magick") {
        orvtest::ToolResult r = orvtest::runTool("convert", {file.string(), "-depth", "8", "ppm:" + ppm.string()});
        EXPECT_EQ(0, r.exitCode) << r.err;
    } else if (reader == "wmf2gd") {
        middle += ".png";
        // Only this reader uses the width and height hints; ghostscript uses the dpi and the
        // others none.
        orvtest::ToolResult r = orvtest::runTool("wmf2gd", {"-t", "png", "--maxwidth=" + std::to_string(hints.width),
                                                      "--maxheight=" + std::to_string(hints.height), "--maxsize",
                                                      "-o", middle.string(), file.string()});
        EXPECT_EQ(0, r.exitCode) << r.err;
        python(kPillowToPpm, {middle.string(), ppm.string()});
    } else if (reader == "emf2svg") {
        middle += ".svg";
        orvtest::ToolResult r = orvtest::runTool("emf2svg-conv", {"-i", file.string(), "-o", middle.string()});
        EXPECT_EQ(0, r.exitCode) << r.err;
        python(kSvgImageToPpm, {middle.string(), ppm.string()});
    } else if (reader == "ghostscript") {
        // EPSCrop limits the page to the EPS bounding box, so the pixel size is the box in points
        // times dpi / 72: 36 points at 144 dpi give 72 pixels.
        orvtest::ToolResult r = orvtest::runTool(
            "gs", {"-q", "-dSAFER", "-dNOPAUSE", "-dBATCH", "-dEPSCrop", "-sDEVICE=ppmraw", "-r" + std::to_string(hints.dpi),
                   "-sOutputFile=" + ppm.string(), file.string()});
        EXPECT_EQ(0, r.exitCode) << r.err;
    } else {
        ADD_FAILURE() << "no reader " << reader;
    }
    Pixels p = readPnm(ppm);
    EXPECT_FALSE(p.rgb.empty()) << reader << " gave no pixels for " << file;
    return p;
}

// The expression is pasted into the script as Python source and may use np and Image. The save
// arguments follow the path in the call, so quality=90 becomes image.save(sys.argv[1],
// quality=90); unless they name a format, Pillow takes it from the file's extension.
void writeWithPillow(const std::string& pythonImageExpression, const std::filesystem::path& out,
                     const std::string& saveArguments)
{
    python("import sys\nimport numpy as np\nfrom PIL import Image\nimage = " + pythonImageExpression +
               "\nimage.save(sys.argv[1]" + (saveArguments.empty() ? "" : ", " + saveArguments) + ")\n",
           {out.string()});
}

// The script finds the pixels as `image`, of shape (height, width, 3) and dtype uint8, so the byte
// count must be exactly width * height * 3 or the reshape fails. What it writes to stdout, text or
// raw bytes, comes back unchanged.
std::string numpyOn(const std::string& script, const Pixels& pixels)
{
    auto file = orvtest::tempDir() / "numpy_input.rgb";
    orvtest::writeFile(file, std::string(pixels.rgb.begin(), pixels.rgb.end()));
    return python("import sys\nimport numpy as np\n"
                  "image = np.fromfile(sys.argv[1], np.uint8).reshape(int(sys.argv[3]), int(sys.argv[2]), 3)\n" +
                      script,
                  {file.string(), std::to_string(pixels.width), std::to_string(pixels.height)});
}

}  // namespace kittest
