// The header line of TIFF image series and the names of their frame files.
#include <pixutil/frame.h>
#include <pixutil/multi_file.h>

#include <cstring>
#include <string>

#include "multi_file_handler.h"
#include "tiff_series_writer.h"

namespace {

// String 510: "TIFF Image Series Header".
constexpr UINT kHeaderStringId = 510;

}  // namespace

std::string tfsHeaderLine() { return std::string(bmpxLoadString(kHeaderStringId)) + "\r\n"; }

bool tfsBeginsWithHeaderLine(const char* data, size_t size) {
    const std::string text = bmpxLoadString(kHeaderStringId);
    // At least one byte must follow the text so that rest[0] can be read, and an empty text is
    // refused because it would match every file. With a text of 24 characters, 25 bytes can pass
    // only with a bare LF; CR LF needs 26.
    if (text.empty() || size < text.size() + 1 || std::memcmp(data, text.data(), text.size()) != 0) return false;
    const char* rest = data + text.size();
    return rest[0] == '\n' || (size >= text.size() + 2 && rest[0] == '\r' && rest[1] == '\n');
}

std::string tfsFrameName(LPCSTR fileName, int index) {
    if (fileName == nullptr || !mfhHasTypeExtension(fileName, MFH_TYPE_TIFF_SERIES)) return {};
    const std::string header = fileName;
    const size_t dot = header.rfind('.');
    // Only the last dot is cut at: "a.b.tfs" with index 9 gives "a.b10.tif".
    return header.substr(0, dot) + std::to_string(unsigned(index) + 1) + ".tif";
}
