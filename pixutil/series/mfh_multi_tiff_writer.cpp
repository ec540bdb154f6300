// The multi-page TIFF writer: every frame becomes one more page of the file,
// written by the base library with the handler's compression.
#include "mfh_writer.h"

#include "multi_file_handler.h"

#include <zylbase/image_files.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class CMfhMultiTiffWriter : public CMfhWriter {
public:
    CMfhMultiTiffWriter() : CMfhWriter("tif") {}

    // Removes an older file of the name; the pages come with the frames.
    BOOL Open(LPCSTR fileName, DWORD, DWORD, DWORD, DWORD) override {
        if (HasError()) return FALSE;
        m_fileName = fileName;
        struct stat info;
        if (::stat(fileName, &info) == 0 && ::unlink(fileName) != 0) SetError(MFH_ERROR_DELETE, fileName);
        return !HasError();
    }

    BOOL AppendFB(WORD buffer, BOOL owns) override {
        if (!HasError()) {
            const int kept = tifGetCompression();
            tifSetCompression(int(mfhConvertToTiffCompressionFlag(m_owner ? m_owner->GetFlags() : 0)));
            const BOOL saved = mtifSaveImageSeries(buffer, 1, m_fileName, 1);
            tifSetCompression(kept);
            if (!saved) SetError(MFH_ERROR_WRITE);
        }
        if (owns) ReleaseBuffer(&buffer);
        return !HasError();
    }

    BOOL AppendDIB(HGLOBAL dib, BOOL owns) override {
        if (HasError()) {
            if (owns) ReleaseDIB(&dib);
            return FALSE;
        }
        return AppendDIBAsBuffer(dib, owns);
    }
};

} // namespace

CMfhWriter* mfhNewMultiTiffWriter() {
    return new CMfhMultiTiffWriter;
}
