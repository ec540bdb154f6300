#pragma once
// Part 10 files: preamble, "DICM", file meta information, data set.

#include "data/DicomCodec.h"

#include <fstream>
#include <string>

class CDicomFileMeta {
public:
    bool ReadMeta(std::istream& stream);
    bool WriteMeta(std::ostream& stream);
    bool IsValid() const;

    CDicomDataSet meta;
    uint8_t preamble[128] = {};
    DicomTransferSyntax transferSyntax = tsUnknown;
};

class CDicomFileStream : public std::fstream {
public:
    CDicomFileStream() = default;  // for reading
    CDicomFileStream(const std::string& sopClassUid, const std::string& sopInstanceUid,
                     DicomTransferSyntax syntax);  // for writing

    bool ReadDataSet(CDicomDataSet& dataSet);
    bool WriteDataSet(const CDicomDataSet& dataSet);

    CDicomFileMeta header;
};

// Whether "DICM" stands at offset 128; the stream's position is restored.
bool IsPart10File(std::istream& stream);
