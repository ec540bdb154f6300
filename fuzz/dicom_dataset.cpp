// The DICOM data-set decoder in the three uncompressed transfer syntaxes, on
// both media: a message buffer (as data sets arrive from the network) and a
// byte stream (as they are read from files). The first byte chooses the
// syntax and the medium; the rest is the data set. What was decoded is then
// read through the typed getters and encoded again.
#include "data/DicomCodec.h"
#include "net/DicomBuffer.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace dicom_dataset_fuzz {

void readBack(const CDicomDataSet& dataSet, int depth = 0) {
    for (const auto& [tag, element] : dataSet) {
        std::string text;
        element->GetString(text, element->Vr());
        element->GetStringValue(text, 1, element->Vr());
        element->GetUS(0);
        element->GetUL(1);
        element->GetFD(0);
        if (element->HasItems() && depth < 8)
            for (const auto& item : *element->Items())
                if (item) readBack(*item, depth + 1);
    }
    dataSet.CountElements(true);
}

}  // namespace dicom_dataset_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dicom_dataset_fuzz;
    if (size < 1) return 0;
    const auto syntax = DicomTransferSyntax(data[0] % 3);
    const bool fromNetwork = (data[0] / 3) % 2 == 0;
    std::vector<uint8_t> bytes(data + 1, data + size);

    CDicomDataSet dataSet;
    if (fromNetwork) {
        CDicomMemoryBuffer buffer(bytes.data(), uint32_t(bytes.size()), false,
                                  DicomIsBigEndian(syntax) ? kDicomBigEndian : kDicomLittleEndian);
        CDicomNetDecoder(buffer, syntax).DecodeDataSet(dataSet, 0xFFFFFFFF);
    } else {
        std::istringstream stream(std::string(bytes.begin(), bytes.end()));
        CDicomFileDecoder(stream, syntax).DecodeDataSet(dataSet, 0xFFFFFFFF);
    }
    readBack(dataSet);

    std::ostringstream out;
    CDicomFileEncoder(out, syntax).EncodeDataSet(dataSet);
    std::istringstream again(out.str());
    CDicomDataSet decodedAgain;
    CDicomFileDecoder(again, syntax).DecodeDataSet(decodedAgain, 0xFFFFFFFF);
    return 0;
}
