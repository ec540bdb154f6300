// PackBits: a header byte n, then n + 1 literal bytes (n < 128) or one byte
// repeated 257 - n times (n > 128); 128 is skipped.
#include "raster.h"

namespace imgkit {

// Codes bytes as PackBits packets appended to a buffer, and decodes packets until a given number
// of bytes is produced. The packer takes a run where at least three bytes are equal and otherwise
// gathers literals up to the next such run.
void packBits(const uint8_t* data, size_t size, Bytes& out)
{
    size_t i = 0;
    while (i < size) {
        size_t run = 1;
        while (i + run < size && run < 128 && data[i + run] == data[i])
            ++run;
        if (run >= 3) {
            // A run is 3 to 128 long, so the header is 254 down to 129 and never the skipped 128.
            out.push_back(uint8_t(257 - run));
            out.push_back(data[i]);
            i += run;
            continue;
        }
        size_t start = i, literal = 0;
        while (i < size && literal < 128) {
            if (i + 2 < size && data[i] == data[i + 1] && data[i] == data[i + 2])
                break;
            ++i;
            ++literal;
        }
        // The run test above failed, so at least one literal was taken and the header is 0 to 127.
        out.push_back(uint8_t(literal - 1));
        out.insert(out.end(), data + start, data + start + literal);
    }
}

void unpackBits(Reader& in, uint8_t* out, size_t size)
{
    size_t done = 0;
    while (done < size) {
        int n = int8_t(in.u8());
        if (n >= 0) {
            size_t count = size_t(n) + 1;
            if (count > size - done)
                fail(KIT_ERR_BAD_DATA);
            std::memcpy(out + done, in.take(count), count);
            done += count;
        } else if (n != -128) {
            // A header of 254 reads as -2 and repeats the byte 3 times.
            size_t count = size_t(1 - n);
            if (count > size - done)
                fail(KIT_ERR_BAD_DATA);
            std::memset(out + done, in.u8(), count);
            done += count;
        }
    }
}

}  // namespace imgkit
