// SendDicomImageToServer: C-FIND check and C-STORE on an association of its own.
#include "send/send_image.h"

#include "data/DicomFile.h"
#include "dimse/DicomServices.h"
#include "entry/dicom_language.h"
#include "entry/dicom_progress.h"
#include "entry/dicom_settings.h"
#include "net/DicomAssociation.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace dicom_send_image {

constexpr const char* kFindModel = "1.2.840.10008.5.1.4.1.2.2.1";
constexpr const char* kSyntaxes[] = {
    "1.2.840.10008.1.1",           kFindModel,
    "1.2.840.10008.5.1.4.1.1.1",   "1.2.840.10008.5.1.4.1.1.2",
    "1.2.840.10008.5.1.4.1.1.4",   "1.2.840.10008.5.1.4.1.1.20",
    "1.2.840.10008.5.1.4.1.1.6.1", "1.2.840.10008.5.1.4.1.1.7",
    "1.2.840.10008.5.1.4.1.1.12.1", "1.2.840.10008.5.1.4.1.1.12.2",
};
constexpr DicomTag kLevel = 0x00080052, kSopClassUid = 0x00080016, kSopInstanceUid = 0x00080018,
                   kStudyUid = 0x0020000D, kSeriesUid = 0x0020000E, kInstanceNumber = 0x00200013;

std::string valueText(const CDicomDataSet& set, DicomTag tag) {
    const std::vector<uint8_t>* bytes = set.GetValueBytes(tag);
    return bytes != nullptr ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string trimmed(const char* text) {
    std::string s = text != nullptr ? text : "";
    size_t first = s.find_first_not_of(" \0", 0, 2), last = s.find_last_not_of(" \0", std::string::npos, 2);
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

bool asInteger(const std::string& text, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0';
}

// Asks whether the file's series holds its Instance Number: 1 yes, 0 no,
// -1 the request was not sent, -2 the answer could not be read.
int checkDuplicate(CDicomAssociation& association, const CDicomDataSet& file) {
    CDicomDataSet identifier;
    identifier.InsertString(kLevel, dicomvr::CS, "IMAGE");
    identifier.InsertEmpty(kSopInstanceUid, dicomvr::UI);
    identifier.InsertString(kStudyUid, dicomvr::UI, valueText(file, kStudyUid));
    identifier.InsertString(kSeriesUid, dicomvr::UI, valueText(file, kSeriesUid));
    identifier.InsertEmpty(kInstanceNumber, dicomvr::IS);
    CFindService find(kFindModel);
    if (!find.SendRequest(association, identifier, 0)) return -1;
    const std::string number = valueText(file, kInstanceNumber);
    bool found = false;
    for (;;) {
        uint16_t status = 0;
        CDicomDataSet match;
        if (!find.ReceiveResponse(status, match, association)) return -2;
        if (status == 0) return found ? 1 : 0;
        if (!DicomIsPending(status)) return -2;  // a failure status ends the query
        if (DicomSameInstanceNumber(valueText(match, kInstanceNumber).c_str(), number.c_str())) found = true;
    }
}

// Stores in the file's own transfer syntax when the peer took it, else in
// implicit VR little endian, which every peer takes.
int store(CDicomAssociation& association, const CDicomDataSet& file, DicomTransferSyntax fileSyntax) {
    const std::string sopClass = file.GetString(kSopClassUid, dicomvr::UI);
    CStoreService storeService(sopClass);
    const DicomTransferSyntax syntax =
        association.AcceptedContextId(sopClass.c_str(), DicomTransferSyntaxUid(fileSyntax)) != 0 ? fileSyntax
                                                                                                 : tsImplicitLittle;
    if (!storeService.SendRequest(association, file.GetString(kSopInstanceUid, dicomvr::UI), file, 0, syntax))
        return -3;
    uint16_t status = 0;
    if (!storeService.ReceiveResponse(status, association)) return -4;
    // Success and warnings (the object was stored, with coercions) count as
    // stored; every other status is a refusal.
    return DicomIsSuccessOrWarning(status) ? 0 : -4;
}

}  // namespace dicom_send_image

bool DicomSameInstanceNumber(const char* first, const char* second) {
    using namespace dicom_send_image;
    const std::string a = trimmed(first), b = trimmed(second);
    if (a.empty() || b.empty()) return false;
    long long x = 0, y = 0;
    if (asInteger(a, x) && asInteger(b, y)) return x == y;
    return a == b;
}

extern "C" int SendDicomImageToServer(LPCSTR path, LPCSTR address, LPCSTR port, LPCSTR ownAeTitle,
                                      LPCSTR serverAeTitle, DWORD, DWORD check) {
    using namespace dicom_send_image;
    DicomInitLanguage();
    g_busy = false;  // the send shows its own progress window, whatever the dialog does
    CDicomProgress progress;
    progress.ShowText(1043);

    // The file is read first so that its transfer syntax can be proposed; a
    // refused association still answers -2 before a bad file's -1.
    CDicomDataSet file;
    CDicomFileStream stream;
    if (path != nullptr) stream.open(path, std::ios::in | std::ios::binary);
    // A file the reader cannot take, or one without the UIDs a store names,
    // is no DICOM object to send.
    const bool readable = path != nullptr && stream.is_open() && stream.ReadDataSet(file) &&
                          !file.GetString(kSopClassUid, dicomvr::UI).empty() &&
                          !file.GetString(kSopInstanceUid, dicomvr::UI).empty();
    // A file without meta information was read as implicit VR little endian.
    const DicomTransferSyntax fileSyntax =
        stream.header.transferSyntax != tsUnknown ? stream.header.transferSyntax : tsImplicitLittle;

    CDicomAssociation association;
    association.SetCallingAeTitle(ownAeTitle != nullptr ? ownAeTitle : "");
    association.SetCalledAeTitle(serverAeTitle != nullptr ? serverAeTitle : "");
    association.SetApplicationContext("1.2.840.10008.3.1.1.1");
    for (const char* syntax : kSyntaxes) association.AddAbstractSyntax(syntax);
    if (readable && fileSyntax != tsImplicitLittle)
        association.AddAbstractSyntax(file.GetString(kSopClassUid, dicomvr::UI).c_str(),
                                      DicomTransferSyntaxUid(fileSyntax));
    association.SetTimeout(DicomReceiveTimeout());
    if (address == nullptr || port == nullptr || association.Connect(address, port) <= 0) return -2;

    int result = 0;
    if (!readable) {
        result = -1;
    } else {
        int duplicate = check != 0 ? checkDuplicate(association, file) : 0;
        if (duplicate == 1)
            result = -5;
        else if (duplicate == -1)
            result = -1;
        else if (duplicate == -2 && !association.IsConnected())
            result = -2;  // the connection is gone: nothing can be stored
        else
            result = store(association, file, fileSyntax);  // the store's outcome, whatever the check's
    }
    if (association.IsConnected()) association.Release();
    return result;
}
