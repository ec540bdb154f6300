// The TIFF image series writer of the multi-file handler.
#include "tiff_series_writer.h"

#include <pixutil/guards.h>
#include <pixutil/multi_file.h>
#include <zylbase/image_files.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "multi_file_handler.h"

namespace {

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Whether the file begins with the header line of a series.
bool isSeriesHeader(LPCSTR path) {
    const std::string line = tfsHeaderLine();
    std::string start(line.size(), '\0');
    std::ifstream file(path, std::ios::binary);
    file.read(start.data(), std::streamsize(start.size()));
    return tfsBeginsWithHeaderLine(start.data(), size_t(file.gcount()));
}

// A name the system takes: frame names are built within 260 characters
// (the terminating zero included). The last frame's is the longest name of
// a series.
bool fitsPath(const std::string& path) { return path.size() < MAX_PATH; }

}  // namespace

CMfhTiffSeriesWriter::CMfhTiffSeriesWriter() : CMfhWriter("tfs") {}

BOOL CMfhTiffSeriesWriter::Open(LPCSTR fileName, DWORD, DWORD, DWORD, DWORD) {
    if (HasError()) return FALSE;
    const std::string lastFrame = tfsFrameName(fileName, kTfsMostFrames - 1);
    if (lastFrame.empty() || !fitsPath(lastFrame)) {
        SetError(MFH_ERROR_ARGUMENT, fileName);
        return FALSE;
    }
    if (exists(fileName) && isSeriesHeader(fileName)) {
        if (!Delete(fileName)) return FALSE;
    } else if (const std::string first = tfsFrameName(fileName, 0); exists(first)) {
        // Frame files that no header of a series claims belong to someone
        // else: they are neither removed nor continued.
        SetError(MFH_ERROR_FOREIGN_FILE, first.c_str());
        return FALSE;
    }
    if (!CreateOutputFile(fileName)) return FALSE;
    const std::string line = tfsHeaderLine();
    const BOOL written = WriteBytes(line.data(), DWORD(line.size()));
    Close();
    if (!written) std::remove(fileName);  // a broken header claims no series
    return !HasError();
}

BOOL CMfhTiffSeriesWriter::AppendFB(WORD buffer, BOOL owns) {
    CBmpxSilentImageIO silent;
    WORD frame = buffer;
    if (!HasError()) {
        if (!exists(m_fileName.GetString())) {
            SetError(MFH_ERROR_ARGUMENT);
        } else {
            std::string name;
            for (int index = 0; index < kTfsMostFrames && name.empty(); ++index) {
                std::string candidate = tfsFrameName(m_fileName, index);
                if (!exists(candidate)) name = std::move(candidate);
            }
            const DWORD compression = mfhConvertToTiffCompressionFlag(m_owner ? m_owner->GetFlags() : 0);
            if (name.empty())
                SetError(MFH_ERROR_UNSPECIFIED);  // all 10000 names are taken
            else if (!imgSave(frame, name.c_str(), int(compression)))
                SetError(MFH_ERROR_UNSPECIFIED, name.c_str());
        }
    }
    if (owns) ReleaseBuffer(&frame);
    return !HasError();
}

BOOL CMfhTiffSeriesWriter::AppendDIB(HGLOBAL dib, BOOL owns) { return AppendDIBAsBuffer(dib, owns); }

BOOL CMfhTiffSeriesWriter::Delete(LPCSTR fileName) {
    Close();
    if (tfsFrameName(fileName, 0).empty()) return FALSE;
    if (!exists(fileName)) return TRUE;
    if (!isSeriesHeader(fileName)) {
        SetError(MFH_ERROR_FOREIGN_FILE, fileName);
        return FALSE;
    }
    for (int index = 0; index < kTfsMostFrames; ++index) {
        const std::string frame = tfsFrameName(fileName, index);
        if (!exists(frame)) break;
        if (std::remove(frame.c_str()) != 0) {
            SetError(MFH_ERROR_DELETE, frame.c_str());
            return FALSE;
        }
    }
    if (std::remove(fileName) != 0) {
        SetError(MFH_ERROR_DELETE, fileName);
        return FALSE;
    }
    return TRUE;
}

CMfhWriter* mfhNewTiffSeriesWriter() { return new (std::nothrow) CMfhTiffSeriesWriter; }
