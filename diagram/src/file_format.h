#pragma once
// The diagram file ("ZYL4"): version 4 is written, versions 1 and 4 are
// read. Reading checks every count and length against the bytes there are
// before anything is allocated.
#include <cstdint>
#include <string>
#include <vector>

#include "record.h"

namespace dgm {

struct FileObject {
    WORD id = 0, kind = 1;
    double x = 0, y = 0;
    WORD fontKind = 1, size = 100, alignment = 33;
    bool hasText = false;
    std::string text;  // UTF-8
};

struct DiagramFile {
    WORD version = 4;
    int sets = 0, points = 0;
    std::vector<std::vector<double>> amplitudes, xs;  // x rows: version 4 only
    Settings settings;
    std::vector<FileObject> objects;
    std::vector<DWORD> colours;  // empty when the file has none; indices clamped to 0..15
};

enum class FileStatus {
    Ok,
    ShortHeader,       // fewer than six bytes: no magic and version
    UnknownVersion,    // neither 1 nor 4 (message 1008)
    WrongMagic,        // not "ZYL4" (message 1009)
    Damaged,           // counts, lengths or records that the bytes do not hold (message 1009)
};

// The magic and version; Ok also for version 1 (the caller asks the user).
FileStatus readFileHeader(const uint8_t* data, size_t size, WORD& version);
// The whole file, after the header was accepted.
FileStatus readDiagramFile(const uint8_t* data, size_t size, DiagramFile& file);
// The bytes of a diagram in version 4; false when an object cannot be
// written (not a text object).
bool writeDiagramFile(const Record& record, std::vector<uint8_t>& bytes);

}  // namespace dgm
