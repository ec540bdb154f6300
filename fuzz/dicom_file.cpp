// Part 10 files as the DICOM library reads them from disk: preamble, "DICM",
// the file meta information and the data set in the syntax it names (or a
// bare implicit-VR data set without them).
#include "data/DicomFile.h"

#include "fuzz_support.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = orvfuzz::writeScratchFile("input.dcm", data, size);
    CDicomFileStream stream;
    stream.open(path, std::ios::in | std::ios::binary);
    CDicomDataSet dataSet;
    if (stream.ReadDataSet(dataSet)) {
        stream.header.IsValid();
        std::string text;
        for (const auto& [tag, element] : dataSet) element->GetString(text, element->Vr());
    }
    return 0;
}
