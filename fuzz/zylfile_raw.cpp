// zylfile's raw reader: the first 24 bytes are the description's first six
// fields, the rest is the file.
#include <kpx/kpx.h>
#include <zylfile.h>
#include <zylutil/file_layer.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (fileEnableMessages(FALSE), true);
    (void)quiet;
    if (size < 24)
        return 0;
    tagCVT_USRDESC description{};
    std::memcpy(&description, data, 24);
    char path[] = "/tmp/zylfile_raw_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    bool written = write(fd, data + 24, size - 24) == ssize_t(size - 24);
    close(fd);
    if (written) {
        WORD buffer = imgAlloc(1, 1, 1);
        cvtLoadUSR(buffer, path, &description);
        imgFree(buffer);
    }
    unlink(path);
    return 0;
}
