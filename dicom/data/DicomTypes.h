#pragma once
// Basic DICOM types: tags, value representations and shared references.

#include <cstddef>
#include <cstdint>
#include <memory>

// A tag: group in the high 16 bits, element in the low 16 bits.
using DicomTag = uint32_t;

constexpr DicomTag DicomMakeTag(uint16_t group, uint16_t element) {
    return (uint32_t(group) << 16) | element;
}
constexpr uint16_t DicomGroup(DicomTag tag) { return uint16_t(tag >> 16); }
constexpr uint16_t DicomElementNumber(DicomTag tag) { return uint16_t(tag & 0xFFFF); }

// A VR: the two characters, the first in the low byte ("OB" is 0x424F).
using DicomVrCode = uint32_t;

constexpr DicomVrCode DicomVr(char first, char second) {
    return uint32_t(uint8_t(first)) | (uint32_t(uint8_t(second)) << 8);
}

namespace dicomvr {
constexpr DicomVrCode AE = DicomVr('A', 'E'), AS = DicomVr('A', 'S'), AT = DicomVr('A', 'T'),
                      CS = DicomVr('C', 'S'), DA = DicomVr('D', 'A'), DS = DicomVr('D', 'S'),
                      DT = DicomVr('D', 'T'), FD = DicomVr('F', 'D'), FL = DicomVr('F', 'L'),
                      IS = DicomVr('I', 'S'), LO = DicomVr('L', 'O'), LT = DicomVr('L', 'T'),
                      OB = DicomVr('O', 'B'), OW = DicomVr('O', 'W'), PN = DicomVr('P', 'N'),
                      SH = DicomVr('S', 'H'), SL = DicomVr('S', 'L'), SQ = DicomVr('S', 'Q'),
                      SS = DicomVr('S', 'S'), ST = DicomVr('S', 'T'), TM = DicomVr('T', 'M'),
                      UI = DicomVr('U', 'I'), UL = DicomVr('U', 'L'), UN = DicomVr('U', 'N'),
                      US = DicomVr('U', 'S'), UT = DicomVr('U', 'T');
}  // namespace dicomvr

// Lengths and fixed tags of the encodings.
constexpr uint32_t kDicomUndefinedLength = 0xFFFFFFFF;
constexpr DicomTag kDicomItemTag = 0xFFFEE000;
constexpr DicomTag kDicomItemDelimitationTag = 0xFFFEE00D;
constexpr DicomTag kDicomSequenceDelimitationTag = 0xFFFEE0DD;
constexpr DicomTag kDicomTrailingPaddingTag = 0xFFFCFFFC;
constexpr DicomTag kDicomPixelDataTag = 0x7FE00010;

// How this implementation names itself in files and associations.
constexpr const char* kDicomImplementationClassUid = "1.2.999.0.77.0.441";
constexpr const char* kDicomImplementationVersionName = "HVLTR2208kx";

// The counted shared reference through which elements and data sets are held.
template <class T>
using CDicomPtr = std::shared_ptr<T>;
