/*
 * Reads and writes DICOM files: a preamble and the "DICM" mark, meta information in explicit
 * little-endian, then the data set in the syntax the meta information names. Reading falls back to
 * a bare implicit little-endian data set when the mark is missing. For writing, the constructor
 * fills the meta information, which must reach the stream before the data set. Failures travel in
 * the stream's state, so the order of reads, checks and clears matters.
 */
#include "data/DicomFile.h"

#include <cstring>

namespace {
constexpr DicomTag kMetaVersion = 0x00020001, kMediaClass = 0x00020002, kMediaInstance = 0x00020003,
                   kTransferSyntaxUid = 0x00020010, kImplementationClass = 0x00020012,
                   kImplementationVersion = 0x00020013;
}

// The elements go into a local set that is swapped in last, so a failure leaves meta and
// transferSyntax as they were. The preamble is read straight into its member and may change even
// then.
bool CDicomFileMeta::ReadMeta(std::istream& stream) {
    stream.seekg(0);
    char magic[4] = {};
    stream.read(reinterpret_cast<char*>(preamble), sizeof preamble);
    if (stream.good()) stream.read(magic, 4);
    if (!stream.good() || std::memcmp(magic, "DICM", 4) != 0) {
        // After a wrong mark the stream is still good, and this rewind lets ReadDataSet decode a
        // bare data set from the first byte.
        stream.seekg(0);  // a failed read leaves the stream failed
        return false;
    }
    CDicomFileDecoder decoder(stream, tsExplicitLittle);
    DicomTag tag = 0;
    CDicomPtr<CDicomElement> groupLength;
    decoder.DecodeElement(tag, groupLength);
    // The group length has to come first, because its value is the byte count that bounds the
    // decoding of the rest of the group. It is not itself stored in meta.
    if (!stream.good() || tag != 0x00020000 || !groupLength || groupLength->Vr() != dicomvr::UL ||
        groupLength->Length() != 4)
        return false;
    CDicomDataSet read;
    decoder.DecodeDataSet(read, groupLength->GetUL(0));
    std::string uid;
    if (!stream.good() || !read.GetString(uid, kTransferSyntaxUid, dicomvr::UI)) return false;
    // A UID that maps to tsUnknown still counts as success here; ReadDataSet is the one to refuse
    // it.
    transferSyntax = DicomTransferSyntaxFromUid(uid);
    meta.swap(read);
    return true;
}

// The result does not reflect write errors. They stay in the stream's state, which WriteDataSet
// checks at its end.
bool CDicomFileMeta::WriteMeta(std::ostream& stream) {
    stream.write(reinterpret_cast<const char*>(preamble), sizeof preamble);
    stream.write("DICM", 4);
    CDicomFileEncoder(stream, tsExplicitLittle).EncodeDataSet(meta);
    return true;
}

// The version must be two bytes with the lowest bit of the second one set, as in the 00 01 the
// stream's constructor stores. The implementation version name is not required.
bool CDicomFileMeta::IsValid() const {
    const std::vector<uint8_t>* version = meta.GetValueBytes(kMetaVersion);
    return version && version->size() == 2 && ((*version)[1] & 1) && meta.Contains(kMediaClass) &&
           meta.Contains(kMediaInstance) && meta.Contains(kTransferSyntaxUid) &&
           meta.Contains(kImplementationClass);
}

CDicomFileStream::CDicomFileStream(const std::string& sopClassUid, const std::string& sopInstanceUid,
                                   DicomTransferSyntax syntax) {
    CDicomDataSet& meta = header.meta;
    meta.InsertValue(kMetaVersion, dicomvr::OB, 2, {0x00, 0x01});
    meta.InsertString(kMediaClass, dicomvr::UI, sopClassUid);
    meta.InsertString(kMediaInstance, dicomvr::UI, sopInstanceUid);
    const char* syntaxUid = DicomTransferSyntaxUid(syntax);
    // tsUnknown has no UID, so the null pointer is replaced by an empty string before it becomes a
    // string_view.
    meta.InsertString(kTransferSyntaxUid, dicomvr::UI, syntaxUid ? syntaxUid : "");
    meta.InsertString(kImplementationClass, dicomvr::UI, kDicomImplementationClassUid);
    meta.InsertString(kImplementationVersion, dicomvr::SH, kDicomImplementationVersionName);
    header.transferSyntax = syntax;
}

bool CDicomFileStream::ReadDataSet(CDicomDataSet& dataSet) {
    // Flags left from earlier use would make the seeks and reads below fail.
    clear();
    // Has to be known separately, since a false from ReadMeta does not tell a missing mark from
    // broken meta information.
    bool part10 = IsPart10File(*this);
    DicomTransferSyntax syntax = tsImplicitLittle;
    if (header.ReadMeta(*this)) {
        syntax = header.transferSyntax;
    } else if (part10) {
        return false;  // "DICM" with broken file meta information
    }
    // Compressed and other unknown transfer syntaxes cannot be decoded here;
    // reading them as implicit VR would produce garbage.
    if (syntax == tsUnknown || !good()) return false;
    CDicomFileDecoder(*this, syntax).DecodeDataSet(dataSet, 0xFFFFFFFF);
    // Running out of data is the normal end and sets end-of-file and fail, so both are cleared to
    // let good() report success. A decoding error without end-of-file, or a bad stream, still
    // gives false.
    if (eof() && !bad()) clear();
    return good();
}

bool CDicomFileStream::WriteDataSet(const CDicomDataSet& dataSet) {
    // Writing in an unknown syntax would label the file with no UID.
    if (header.transferSyntax == tsUnknown) return false;
    header.WriteMeta(*this);
    CDicomFileEncoder(*this, header.transferSyntax).EncodeDataSet(dataSet);
    return good();
}

// Only peeks: the read position is restored, but error flags set before the call are lost. The
// stream must not be failed on entry, as tellg would then give -1 instead of a position.
bool IsPart10File(std::istream& stream) {
    std::streampos here = stream.tellg();
    char magic[4] = {};
    stream.seekg(128);
    stream.read(magic, 4);
    bool found = stream.good() && std::memcmp(magic, "DICM", 4) == 0;
    // A file shorter than 132 bytes leaves the stream failed, and seekg has no effect on a failed
    // stream, so the flags go first.
    stream.clear();
    stream.seekg(here);
    return found;
}
