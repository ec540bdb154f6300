// The association as requestor, as a peer's bytes arrive: the answer to
// our A-ASSOCIATE-RQ (accept, reject, anything else), then the responses to
// a verification, a query and a store, and the release. The input is what
// the peer sends, in one piece; it answers the contexts 1, 3 and 5 that we
// propose for those three services.
#include "dimse/DicomServices.h"
#include "net/DicomAssociation.h"

#include "dicom_peer.h"

#include <cstdint>
#include <memory>

namespace dicom_requestor_fuzz {

constexpr const char* kVerification = "1.2.840.10008.1.1";
constexpr const char* kFind = "1.2.840.10008.5.1.4.1.2.2.1";
constexpr const char* kStore = "1.2.840.10008.5.1.4.1.1.7";
constexpr int kMostResponses = 16;

void talk(CDicomAssociation& association) {
    uint16_t status = 0;
    CEchoService echo(kVerification);
    if (echo.SendRequest(association)) echo.ReceiveResponse(status, association);

    CFindService find(kFind);
    CDicomDataSet query;
    query.InsertString(0x00080052, dicomvr::CS, "STUDY");
    query.InsertString(0x00100010, dicomvr::PN, "");
    if (find.SendRequest(association, query, 0)) {
        for (int i = 0; i < kMostResponses; ++i) {
            CDicomDataSet command, identifier;
            if (!find.ReceiveResponse(status, command, identifier, association) ||
                status != dicomcmd::kStatusPending)
                break;
        }
    }

    CStoreService store(kStore);
    CDicomDataSet image;
    image.InsertString(0x00080016, dicomvr::UI, kStore);
    image.InsertString(0x00080018, dicomvr::UI, "1.2.3.4");
    if (store.SendRequest(association, "1.2.3.4", image, 0)) store.ReceiveResponse(status, association);
    association.Release();
}

}  // namespace dicom_requestor_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dicom_requestor_fuzz;
    CDicomAssociation association(std::make_unique<orvfuzz::DicomPeerSocket>(data, size));
    association.SetCallingAeTitle("ORVANTIX");
    association.SetCalledAeTitle("PEER");
    association.SetApplicationContext("1.2.840.10008.3.1.1.1");
    association.AddAbstractSyntax(kVerification);
    association.AddAbstractSyntax(kFind);
    association.AddAbstractSyntax(kStore);
    association.SetTimeout(1);
    // Context ids come from a counter of the process: start them at 1, as
    // the peer's answers in the corpus expect.
    while (NextOddId8() != 255) {
    }
    if (association.Connect("peer", "104")) talk(association);
    return 0;
}
