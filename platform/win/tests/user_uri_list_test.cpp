// Dropped uri-lists read into local paths: what is a local file and what
// is refused.
#include <windows.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "win/uri_list.h"

namespace {

// Checks single URIs against a table of expected paths, then a whole uri-list with comments, blank
// lines and mixed line ends.
struct UriCase {
    const char* uri;
    const char* path;  // nullptr: refused
};

// Escapes decode to raw bytes, so %C3%A9 becomes the two UTF-8 bytes of one letter. A query or
// fragment is cut off, while broken escapes and an encoded null byte refuse the whole URI.
const UriCase kUris[] = {
    {"file:///home/lab/cells.tif", "/home/lab/cells.tif"},
    {"file://localhost/data/a.txt", "/data/a.txt"},
    {"FILE:///x", "/x"},
    {"file:/short/form.txt", "/short/form.txt"},
    {"file:///with%20space/%C3%A9t%C3%A9.png", "/with space/\xC3\xA9t\xC3\xA9.png"},
    {"file:///query?part#frag", "/query"},
    {"file://otherhost/share/a.txt", nullptr},
    {"http://example.org/a.txt", nullptr},
    {"sftp:///home/a", nullptr},
    {"file://", nullptr},
    {"file:relative/path", nullptr},
    {"file:///bad%2", nullptr},
    {"file:///bad%zz", nullptr},
    {"file:///nul%00byte", nullptr},
    {"", nullptr},
};

TEST(UriList, LocalFilesAreTakenAndTheRestRefused) {
    for (const UriCase& c : kUris) {
        std::string path;
        bool local = winLocalPathOfUri(c.uri, path);
        EXPECT_EQ(local, c.path != nullptr) << c.uri;
        if (c.path) {
            EXPECT_EQ(path, c.path) << c.uri;
        }
    }
    // One byte more than the longest host name, for the terminator.
    char host[HOST_NAME_MAX + 1] = "";
    ASSERT_EQ(gethostname(host, sizeof host), 0);
    std::string path;
    // The machine's own name counts as local, just as localhost does.
    EXPECT_TRUE(winLocalPathOfUri(std::string("file://") + host + "/tmp/x", path));
    EXPECT_EQ(path, "/tmp/x");
}

TEST(UriList, ListLinesCommentsAndLineEnds) {
    // Starts at -1 so that a count never written cannot pass for a result.
    int refused = -1;
    auto paths = winLocalPathsOfUriList(
        "# dragged from a file manager\r\nfile:///a/one.txt\r\nhttp://remote/two\r\n\r\n  file:///b/three.png  \nfile:///c",
        &refused);
    // Spaces around a line are trimmed and the last line needs no line end. Only the http line
    // counts as refused, not the comment or the blank line.
    EXPECT_EQ(paths, (std::vector<std::string>{"/a/one.txt", "/b/three.png", "/c"}));
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(winLocalPathsOfUriList("").empty());
}

}  // namespace
