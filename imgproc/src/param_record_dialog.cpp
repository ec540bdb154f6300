// The parameter-file dialog on a plain record.
#include "param_record_dialog.h"

#include <cstdlib>
#include <cstring>

namespace imgproc {

int pfRecordDialog(void* record, size_t recordSize, DescriptorBuilder build, const char* descName)
{
    if (record == nullptr || recordSize == 0)
        return 0;
    void* copy = std::malloc(recordSize);
    if (copy == nullptr)
        return 0;
    std::memcpy(copy, record, recordSize);
    PARAMFILE_DESC desc;
    build(&desc, &copy, 1, descName);
    // The dialog gets the address of copy, so a load may leave a different block or null there;
    // null after a load turns the result into 1.
    int result = io_File(&desc, IO_DIALOG, nullptr);
    if (result == IO_LOADED) {
        // recordSize bytes are read from the loaded block, so it must be at least that large.
        if (copy != nullptr)
            std::memcpy(record, copy, recordSize);
        else
            result = 1;
    }
    pfFreeRecord(&copy);
    return result;
}

}  // namespace imgproc
