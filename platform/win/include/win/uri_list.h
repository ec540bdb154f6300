#pragma once
// The text/uri-list of drag and drop (one URI a line, lines starting with
// '#' are comments), read into local file paths.
#include <string>
#include <vector>

// The local path of a "file:" URI: percent escapes decoded, the host empty,
// "localhost" or this machine's name. False for other schemes, other hosts,
// relative or malformed URIs and paths holding a NUL.
bool winLocalPathOfUri(const std::string& uri, std::string& path);

// The local paths of a uri-list, in order; `refused` counts the URIs that
// are not local files.
std::vector<std::string> winLocalPathsOfUriList(const std::string& list, int* refused = nullptr);
