#pragma once
// The base of the library's own codecs: a file handle of the utility
// library's file layer, closed with the codec.
#include <zylutil/file_layer.h>

namespace zylfile {

class CCvtCodec {
public:
    CCvtCodec() = default;
    virtual ~CCvtCodec()
    {
        if (m_file != -1)
            fileDoClose(m_file);
    }
    CCvtCodec(const CCvtCodec&) = delete;
    CCvtCodec& operator=(const CCvtCodec&) = delete;

protected:
    // Reads exactly `count` bytes; false at the end of the data.
    bool readExactly(void* buffer, LONG count) { return file_hread(m_file, buffer, count) == count; }

    int m_file = -1;
};

}  // namespace zylfile
