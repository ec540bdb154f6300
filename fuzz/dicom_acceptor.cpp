// The association as acceptor, as a peer's bytes arrive: its
// A-ASSOCIATE-RQ (titles, contexts, user information), then requests of
// every DIMSE-C service, each answered by its provider, until the peer
// releases, aborts or stops. The input is what the peer sends, in one piece.
#include "dimse/DicomServices.h"
#include "net/DicomAssociation.h"

#include "dicom_peer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dicom_acceptor_fuzz {

constexpr int kMostRequests = 16;

class OneMatch : public CDicomServiceHandler {
public:
    uint16_t OnRequest(uint32_t, const CDicomDataSet&, const CDicomDataSet& dataSet, CDicomSequence* results) override {
        if (results) results->push_back(std::make_shared<CDicomDataSet>(dataSet));
        return 0;
    }
};

void serve(CDicomAssociation& association) {
    OneMatch handler;
    CEchoProvider echo;
    CStoreProvider store(&handler);
    CFindProvider find(&handler);
    CGetProvider get(&handler);
    CMoveProvider move(&handler);
    CDicomDataSet command;
    for (int i = 0; i < kMostRequests && association.ReadMessage(command); ++i) {
        const std::string sopClass = command.GetString(0x00000002, dicomvr::UI);
        switch (command.GetUS(0x00000100)) {
            case 0x0030: echo.HandleRequest(association, command, sopClass); break;
            case 0x0001: store.HandleRequest(association, command, sopClass); break;
            case 0x0020: find.HandleRequest(association, command, sopClass); break;
            case 0x0010: get.HandleRequest(association, command, sopClass); break;
            case 0x0021: move.HandleRequest(association, command, sopClass); break;
            default: break;
        }
    }
}

}  // namespace dicom_acceptor_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dicom_acceptor_fuzz;
    orvfuzz::DicomPeer peer;
    const int connection = peer.Connect(data, size);
    if (connection < 0) return 0;
    CDicomAssociation association;
    association.SetAllowedCallingAeTitles({"PEER"});
    association.SetAllowedCalledAeTitles({"ORVANTIX"});
    association.SetTimeout(1);
    if (association.AttachConnection(connection)) serve(association);
    return 0;
}
