// The association against a scripted local peer: negotiation, messages,
// and peers that misbehave. Every case must end cleanly with its status.
#include "dimse/DicomLog.h"
#include "dimse/DicomServices.h"
#include "net/DicomAssociation.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace dicomtest;

namespace {


// Both services the tests use are proposed here, verification first and find second. Scripts rely
// on that order: they answer an echo on ids[0] and a find on ids[1], so swapping these calls would
// send responses on the wrong context.
void Prepare(CDicomAssociation& association) {
    association.ClearAbstractSyntaxes();
    association.SetCallingAeTitle("ORVANTIX");
    association.SetCalledAeTitle("PEER");
    association.SetApplicationContext("1.2.840.10008.3.1.1.1");
    association.AddAbstractSyntax(kVerification);
    association.AddAbstractSyntax(kFind);
    // The repeat is deliberate: three adds must lead to two proposed contexts, which
    // ProposesEachSyntaxOnce checks.
    association.AddAbstractSyntax(kFind);
    association.SetTimeout(2);
}

// Reads the request and accepts every proposed context.
std::vector<uint8_t> AcceptAll(int s) {
    // The ids come back in the order the request lists them, so callers can index them by
    // proposal. If no request arrives, the result is empty and no accept is sent.
    std::vector<uint8_t> request;
    if (!ReadPdu(s, request)) return {};
    auto ids = ProposedContextIds(request);
    WriteAll(s, AssociateAccept(ids));
    return ids;
}

// Reads PDUs until one with the given type came (or the connection ended).
bool AwaitPdu(int s, uint8_t type) {
    // PDUs of other types are read and dropped on the way, so a script can wait for a release
    // request without caring what is still queued before it.
    std::vector<uint8_t> pdu;
    while (ReadPdu(s, pdu)) {
        if (pdu[0] == type) return true;
    }
    return false;
}

// Reads one whole message (all PDVs up to the last fragment).
bool ReadMessagePdus(int s) {
    std::vector<uint8_t> pdu;
    while (ReadPdu(s, pdu)) {
        // Only P-DATA-TF (0x04) may carry a message, so a release or abort arriving here ends the
        // read with false.
        if (pdu[0] != 0x04) return false;
        // Byte 11 is the control byte of the first PDV: 6 bytes of PDU header, 4 of PDV length, 1
        // of context id come before it. Bit 0x02 marks a last fragment. Command and data set each
        // end with one, so a request that has an identifier takes two calls.
        if (pdu[11] & 0x02) return true;
    }
    return false;
}

// A successful C-ECHO response to message 1. The value 0x0101 in (0000,0800) says that no data set
// follows, so the receiver must not wait for one. The group length is not inserted here because
// the encoder puts it in front of a command set itself.
CDicomDataSet EchoResponse() {
    CDicomDataSet response;
    response.InsertString(0x00000002, dicomvr::UI, kVerification);
    response.InsertUS(0x00000100, 0x8030);
    response.InsertUS(0x00000120, 1);
    response.InsertUS(0x00000800, 0x0101);
    response.InsertUS(0x00000900, 0);
    return response;
}

}  // namespace

// Prepare is left out on purpose: without an abstract syntax there is nothing to negotiate, and
// Connect must return 0.
TEST(DicomAssociation, NothingToProposeOpensNothing) {
    CDicomAssociation association;
    EXPECT_EQ(association.Connect("127.0.0.1", FreePort().c_str()), 0);
    EXPECT_FALSE(association.IsConnected());
}

TEST(DicomAssociation, RefusedConnectionFails) {
    CDicomAssociation association;
    // One association goes through all four failures in turn, so a failed Connect must leave it
    // fit for another attempt. The cases are a port from FreePort, a name under the reserved
    // .invalid domain, a 200-character host name and port 0.
    Prepare(association);
    EXPECT_EQ(association.Connect("127.0.0.1", FreePort().c_str()), 0);
    EXPECT_EQ(association.Connect("no-such-host.invalid", "104"), 0);
    EXPECT_EQ(association.Connect(std::string(200, 'h').c_str(), "104"), 0);
    EXPECT_EQ(association.Connect("127.0.0.1", "0"), 0);
}

TEST(DicomAssociation, ProposesEachSyntaxOnce) {
    // The peer's script fills this from its own side, so it is declared outside the block and
    // checked only after the association and the peer have been destroyed.
    std::vector<uint8_t> proposed;
    {
        ScriptedPeer peer([&](int s) {
            proposed = AcceptAll(s);
            AwaitPdu(s, 0x05);
            // A release reply: type 0x06, a reserved byte, the length 4 in big-endian order, then
            // four reserved bytes. Other scripts send the same ten bytes to let Release finish.
            WriteAll(s, {0x06, 0, 0, 0, 0, 4, 0, 0, 0, 0});
        });
        CDicomAssociation association;
        Prepare(association);
        // A host name instead of the numeric address used elsewhere, so that name lookup is
        // exercised too.
        ASSERT_EQ(association.Connect("localhost", peer.Port().c_str()), 1);
        EXPECT_EQ(association.Release(), 1);
        EXPECT_EQ(association.Status(), CDicomAssociation::kReleaseDone);
        EXPECT_FALSE(association.IsConnected());
    }
    // Prepare adds three syntaxes, one of them twice, which leaves two contexts. Their ids must be
    // odd, as DICOM requires of the side that opens the association.
    ASSERT_EQ(proposed.size(), 2u);
    EXPECT_EQ(proposed[0] % 2, 1);
}

TEST(DicomAssociation, OnlyAcceptedContextsCarryMessages) {
    ScriptedPeer peer([](int s) {
        std::vector<uint8_t> request;
        ReadPdu(s, request);
        auto ids = ProposedContextIds(request);
        // Accept the verification context only, and one that was never proposed.
        WriteAll(s, AssociateAccept({ids[0], 201}));
        // Anything but a release request is skipped here, so the find request is judged by
        // SendRequest's return value and not by this script.
        AwaitPdu(s, 0x05);
        WriteAll(s, {0x06, 0, 0, 0, 0, 4, 0, 0, 0, 0});
    });
    CDicomAssociation association;
    Prepare(association);
    ASSERT_EQ(association.Connect("127.0.0.1", peer.Port().c_str()), 1);
    CDicomDataSet identifier;
    identifier.InsertString(0x00080052, dicomvr::CS, "STUDY");
    CFindService find(kFind);
    // The find context was proposed but not accepted, so the request must fail locally. That is no
    // fault of the connection, which has to stay up.
    EXPECT_FALSE(find.SendRequest(association, identifier, 0));
    EXPECT_TRUE(association.IsConnected());
    std::string uid;
    // An id the peer made up must not enter the table of usable contexts, even though the accept
    // listed it with a good result.
    EXPECT_EQ(association.TransferSyntaxOf(201, uid), 0);
    association.Release();
}

TEST(DicomAssociation, RefusalsEndTheConnection) {
    // Each entry is a complete answer to the request. The empty one is a marker: its answer needs
    // the ids actually proposed, so it can only be built once the request has been read.
    const std::vector<std::vector<uint8_t>> answers = {
        {0x03, 0, 0, 0, 0, 4, 0, 1, 1, 3},  // A-ASSOCIATE-RJ
        {0x07, 0, 0, 0, 0, 4, 0, 0, 2, 0},  // A-ABORT
        {},                                 // every context refused (built below)
    };
    for (size_t i = 0; i < answers.size(); ++i) {
        ScriptedPeer peer([&](int s) {
            std::vector<uint8_t> request;
            ReadPdu(s, request);
            // Result 3 for every context gives a well-formed accept that leaves nothing to talk
            // over. Connect has to treat it like a rejection and drop the connection.
            WriteAll(s, answers[i].empty() ? AssociateAccept(ProposedContextIds(request), 3) : answers[i]);
            std::vector<uint8_t> rest;
            // Reading on keeps the script alive after its answer, so the outcome is decided by
            // that answer while the association shuts down.
            ReadPdu(s, rest, 2000);
        });
        CDicomAssociation association;
        Prepare(association);
        EXPECT_EQ(association.Connect("127.0.0.1", peer.Port().c_str()), 0) << i;
        EXPECT_FALSE(association.IsConnected());
    }
}

TEST(DicomAssociation, EchoAndTwoMessagesInOnePdu) {
    ScriptedPeer peer([](int s) {
        auto ids = AcceptAll(s);
        ReadMessagePdus(s);
        WriteAll(s, DataPdu(ids[0], 0x03, EncodeImplicit(EchoResponse())));
        // A find response: command and identifier in one PDU.
        ReadMessagePdus(s);
        // A find request is two messages on the wire, command and identifier, each with its own
        // last-fragment flag. Without this second read the script would answer before the
        // identifier had been taken in.
        ReadMessagePdus(s);
        CDicomDataSet command;
        command.InsertString(0x00000002, dicomvr::UI, kFind);
        command.InsertUS(0x00000100, 0x8020);
        // Any value other than 0x0101 announces a data set after the command, and status 0xFF00
        // means a match is pending. Together they make the receiver go on to the identifier.
        command.InsertUS(0x00000800, 0x0102);
        command.InsertUS(0x00000900, 0xFF00);
        CDicomDataSet match;
        match.InsertString(0x0020000D, dicomvr::UI, "1.2.3");
        auto first = EncodeImplicit(command);
        auto second = EncodeImplicit(match);
        std::vector<uint8_t> pdu;
        PutU8(pdu, 0x04);
        PutU8(pdu, 0);
        // The PDU holds two PDVs, and each adds 6 bytes to its data: 4 for the length, 1 for the
        // context id, 1 for the control byte. Hence the 12. A PDV length counts the id and control
        // byte but not itself, hence the 2 added below.
        PutU32(pdu, uint32_t(first.size() + second.size() + 12));
        PutU32(pdu, uint32_t(first.size() + 2));
        PutU8(pdu, ids[1]);
        // Control 0x03 is a command's last fragment; the 0x02 further down is a data set's last
        // fragment. This flag alone tells the two halves apart within the PDU.
        PutU8(pdu, 0x03);
        pdu.insert(pdu.end(), first.begin(), first.end());
        PutU32(pdu, uint32_t(second.size() + 2));
        PutU8(pdu, ids[1]);
        PutU8(pdu, 0x02);
        pdu.insert(pdu.end(), second.begin(), second.end());
        WriteAll(s, pdu);
        AwaitPdu(s, 0x05);
        WriteAll(s, {0x06, 0, 0, 0, 0, 4, 0, 0, 0, 0});
    });
    CDicomAssociation association;
    Prepare(association);
    ASSERT_EQ(association.Connect("127.0.0.1", peer.Port().c_str()), 1);
    CEchoService echo(kVerification);
    ASSERT_TRUE(echo.SendRequest(association));
    // Starts at a value the peer does not send, so the check for 0 proves that the response was
    // decoded into it.
    uint16_t status = 0xFFFF;
    ASSERT_TRUE(echo.ReceiveResponse(status, association));
    EXPECT_EQ(status, 0);

    CFindService find(kFind);
    CDicomDataSet identifier;
    identifier.InsertString(0x00080052, dicomvr::CS, "STUDY");
    // An empty key matches everything and asks the peer to return the value, here the study UID
    // that the match supplies.
    identifier.InsertEmpty(0x0020000D, dicomvr::UI);
    ASSERT_TRUE(find.SendRequest(association, identifier, 0));
    CDicomDataSet result;
    // The command and the match arrive in one PDU, so after decoding the command the association
    // must keep the second PDV for the data set. Dropping the rest of the PDU would leave this
    // call waiting for an identifier that has already come.
    ASSERT_TRUE(find.ReceiveResponse(status, result, association));
    EXPECT_EQ(status, 0xFF00);
    EXPECT_EQ(result.GetString(0x0020000D, dicomvr::UI), "1.2.3");
    association.Release();
}

// Peers that misbehave after the association is up: each case says what the
// peer sends instead of a response, the status we must end in, and the PDU
// type the peer must then receive from us (0 for none).
TEST(DicomAssociation, HostilePeersEndCleanly) {
    // The send function gets the id of the verification context, so a case can be wrong in one
    // respect and right in all others. Cases that break the protocol end in kIdle after we send an
    // abort (0x07); a peer's abort, its release request and a timeout have states of their own.
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>(uint8_t)> send;
        int status;
        uint8_t answer;
    } cases[] = {
        {"release request in a response", [](uint8_t) { return std::vector<uint8_t>{0x05, 0, 0, 0, 0, 4, 0, 0, 0, 0}; },
         CDicomAssociation::kReleaseRqReceived, 0x06},
        {"garbage", [](uint8_t) { return std::vector<uint8_t>{0x42, 0x13, 0x37, 0xFF, 0xFF, 0xFF, 0xFF}; },
         CDicomAssociation::kIdle, 0x07},
        {"PDV length of 1", [](uint8_t id) {
             // With no data the PDV length is 2, for the context id and the control byte. Lowering
             // it to 1 leaves no room for both, while the PDU length stays correct, so the PDV
             // check itself has to catch it.
             auto pdu = DataPdu(id, 0x03, {});
             pdu[9] = 1;
             return pdu;
         },
         CDicomAssociation::kIdle, 0x07},
        {"PDU larger than announced", [](uint8_t id) { return DataPdu(id, 0x03, std::vector<uint8_t>(20000, 1)); },
         CDicomAssociation::kIdle, 0x07},
        {"PDV larger than its PDU", [](uint8_t id) {
             auto pdu = DataPdu(id, 0x03, std::vector<uint8_t>(16, 1));
             pdu[8] = 0x10;  // PDV length 4096 + 18 in a PDU of 22
             return pdu;
         },
         CDicomAssociation::kIdle, 0x07},
        {"value past the end of the message", [](uint8_t id) {
             // A command element (0000,0900) in little-endian order that claims 0x00FFFFFF, or
             // 16,777,215, bytes and brings two. The PDU and PDV around it are well formed, so
             // decoding fails but the transport state stays at kDataReceived.
             std::vector<uint8_t> data = {0x00, 0x00, 0x00, 0x09, 0xFF, 0xFF, 0xFF, 0x00, 1, 2};
             return DataPdu(id, 0x03, data);
         },
         CDicomAssociation::kDataReceived, 0},
        {"abort", [](uint8_t) { return std::vector<uint8_t>{0x07, 0, 0, 0, 0, 4, 0, 0, 2, 0}; },
         CDicomAssociation::kAbortReceived, 0},
        {"silence", [](uint8_t) { return std::vector<uint8_t>{}; }, CDicomAssociation::kTimedOut, 0x07},
        {"a message that never ends", [](uint8_t id) {
             std::vector<uint8_t> bytes;
             for (int i = 0; i < 3; ++i) {
                 // Control 0x01 marks a command fragment that is not the last. After three of them
                 // the association is still waiting for more, so the timeout has to end it even
                 // though data did arrive.
                 auto pdu = DataPdu(id, 0x01, std::vector<uint8_t>(100, 0));
                 bytes.insert(bytes.end(), pdu.begin(), pdu.end());
             }
             return bytes;
         },
         CDicomAssociation::kTimedOut, 0x07},
    };
    for (const auto& c : cases) {
        uint8_t received = 0;
        {
            ScriptedPeer peer([&](int s) {
                auto ids = AcceptAll(s);
                // The echo request is taken in first, so the bad bytes arrive where a response is
                // due and are not mixed up with the negotiation.
                if (!ReadMessagePdus(s)) return;
                WriteAll(s, c.send(ids[0]));
                std::vector<uint8_t> pdu;
                // This wait must outlast the association's own timeout, or the abort that follows
                // a silent peer would come too late to be recorded.
                if (ReadPdu(s, pdu, 4000)) received = pdu[0];
            });
            CDicomAssociation association;
            Prepare(association);
            // Replaces the 2 set by Prepare, which shortens the cases that have to run into the
            // timeout.
            association.SetTimeout(1);
            ASSERT_EQ(association.Connect("127.0.0.1", peer.Port().c_str()), 1) << c.name;
            CEchoService echo(kVerification);
            ASSERT_TRUE(echo.SendRequest(association)) << c.name;
            uint16_t status = 0xFFFF;
            EXPECT_FALSE(echo.ReceiveResponse(status, association)) << c.name;
            EXPECT_EQ(association.Status(), c.status) << c.name;
            if (c.status != CDicomAssociation::kDataReceived) {
                EXPECT_FALSE(association.IsConnected()) << c.name;
            } else {
                // Only the message was bad: the association stays usable.
                EXPECT_TRUE(association.IsConnected()) << c.name;
                association.Release();
            }
        }
        // An expected answer of 0 means that nothing is compared. After the undecodable message,
        // for example, the next PDU the peer may see is our ordinary release request.
        if (c.answer) {
            EXPECT_EQ(received, c.answer) << c.name;
        }
    }
}

TEST(DicomAssociation, HostileAcceptsAreRefused) {
    struct Case {
        const char* name;
        // Builds the accept from the ids really proposed, so the damage lies in the part the case
        // names and not in the contexts.
        std::function<std::vector<uint8_t>(std::vector<uint8_t>)> accept;
    } cases[] = {
        {"overlong UID", [](std::vector<uint8_t> ids) {
             // The variable items of an accept start at byte 74: 6 bytes of header and 68 of fixed
             // fields. The case keeps those, writes its own application context item and then
             // appends the items that followed the old one.
             auto pdu = AssociateAccept(ids);
             // Lengthen the application context item far beyond 64 characters.
             std::vector<uint8_t> out(pdu.begin(), pdu.begin() + 74);
             std::string uid(200, '1');
             PutU8(out, 0x10);
             PutU8(out, 0);
             PutU16(out, uint16_t(uid.size()));
             PutText(out, uid);
             // The old item's size is its 4-byte header plus the big-endian length at bytes 76 and
             // 77. A 21-character name would give 25, so copying would resume at byte 99.
             size_t oldItem = 4 + (size_t(pdu[76]) << 8 | pdu[77]);
             out.insert(out.end(), pdu.begin() + 74 + long(oldItem), pdu.end());
             // The PDU length leaves out its own 6-byte header. It is rewritten so that the PDU
             // stays consistent and the refusal can only come from the 200-character UID.
             uint32_t length = uint32_t(out.size() - 6);
             out[2] = uint8_t(length >> 24);
             out[3] = uint8_t(length >> 16);
             out[4] = uint8_t(length >> 8);
             out[5] = uint8_t(length);
             return out;
         }},
        {"item longer than its PDU", [](std::vector<uint8_t> ids) {
             // Byte 76 is the high byte of the item length, so the item claims at least 0x7F00, or
             // 32,512, bytes while the PDU length stays as it was. The parser has to check items
             // against the PDU that holds them.
             auto pdu = AssociateAccept(ids);
             pdu[76] = 0x7F;  // the application context item claims 32 KB
             return pdu;
         }},
        {"PDU shorter than its header", [](std::vector<uint8_t>) {
             // The header announces 2 bytes and 2 bytes follow, so the framing is right. What is
             // missing is the rest of the 68 fixed bytes that an accept must have before its
             // items.
             return std::vector<uint8_t>{0x02, 0, 0, 0, 0, 2, 0, 1};
         }},
    };
    for (const auto& c : cases) {
        ScriptedPeer peer([&](int s) {
            std::vector<uint8_t> request;
            ReadPdu(s, request);
            WriteAll(s, c.accept(ProposedContextIds(request)));
            std::vector<uint8_t> rest;
            ReadPdu(s, rest, 3000);
        });
        CDicomAssociation association;
        Prepare(association);
        // A parser that waited for the missing bytes would run into this timeout and still return
        // 0, so the short value mainly bounds how long such a case can take.
        association.SetTimeout(1);
        EXPECT_EQ(association.Connect("127.0.0.1", peer.Port().c_str()), 0) << c.name;
        EXPECT_FALSE(association.IsConnected()) << c.name;
    }
}

TEST(DicomAssociation, PeerCloseIsSeen) {
    // The script returns right after the request without a word. The association must report this
    // as kPeerClosed, distinct from the kTimedOut of a peer that stays connected but silent.
    ScriptedPeer peer([](int s) {
        AcceptAll(s);
        ReadMessagePdus(s);
    });
    CDicomAssociation association;
    Prepare(association);
    ASSERT_EQ(association.Connect("127.0.0.1", peer.Port().c_str()), 1);
    CEchoService echo(kVerification);
    ASSERT_TRUE(echo.SendRequest(association));
    uint16_t status = 0;
    EXPECT_FALSE(echo.ReceiveResponse(status, association));
    EXPECT_EQ(association.Status(), CDicomAssociation::kPeerClosed);
    EXPECT_FALSE(association.IsConnected());
}

TEST(DicomAssociation, InstalledLogsSeeEveryMessage) {
    ScriptedPeer peer([](int s) {
        auto ids = AcceptAll(s);
        ReadMessagePdus(s);
        WriteAll(s, DataPdu(ids[0], 0x03, EncodeImplicit(EchoResponse())));
        AwaitPdu(s, 0x05);
        WriteAll(s, {0x06, 0, 0, 0, 0, 4, 0, 0, 0, 0});
    });
    // Both logs write to one stream. They are installed before the association exists, so the
    // first message sent is already recorded.
    std::ostringstream out;
    CDicomEventLog events(&out);
    CDicomErrorLog errors(&out);
    DicomSetEventSink(&events);
    DicomSetErrorSink(&errors);
    {
        CDicomAssociation association;
        Prepare(association);
        ASSERT_EQ(association.Connect("127.0.0.1", peer.Port().c_str()), 1);
        CEchoService echo(kVerification);
        ASSERT_TRUE(echo.SendRequest(association));
        uint16_t status = 0xFFFF;
        ASSERT_TRUE(echo.ReceiveResponse(status, association));
        association.Release();
    }
    // The sinks are process-wide pointers to objects on this stack frame. They are taken out after
    // the association has gone and before the logs are destroyed, or later tests would write
    // through dangling pointers.
    DicomSetEventSink(nullptr);
    DicomSetErrorSink(nullptr);
    const std::string log = out.str();
    // The length shown is 18 although the UID has 17 characters, because values are padded to an
    // even length; the quoted text comes without the padding. The 8030 looked for below is the
    // command field set by EchoResponse.
    EXPECT_NE(log.find(": Transmitted command/data\n(0000,0002),UI,18,AffectedSOPClassUID\t\"1.2.840.10008.1.1\"\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(": Received command/data\n"), std::string::npos) << log;
    EXPECT_NE(log.find("(0000,0100),US,2,CommandField\t8030 \n"), std::string::npos) << log;
}

namespace {

// Collects what a PDU writes.
class ByteCollector : public CDicomBuffer {
public:
    // PDU headers are big-endian whatever the transfer syntax of the data, so the collector must
    // be switched before a PDU is written to it.
    ByteCollector() {
        SetInputOrder(kDicomBigEndian);
        SetOutputOrder(kDicomBigEndian);
    }
    // Nothing is ever read back through this buffer, so a read reports failure.
    int ReadBinary(uint8_t*, uint32_t) override { return -1; }
    int SendBinary(const uint8_t* source, uint32_t n) override {
        bytes.insert(bytes.end(), source, source + n);
        return 1;
    }
    std::vector<uint8_t> bytes;
};

}  // namespace

TEST(DicomAssociation, AcceptorDecidesEachContext) {
    struct Case {
        const char* name;
        // The proposed syntaxes in order. In the second case implicit VR comes last, so an
        // acceptor that looked only at the first entry would fail it.
        std::vector<const char*> transferSyntaxes;
        const char* abstractSyntax;
        // What AttachConnection must return. Each request has a single context, so refusing that
        // context means no association, although the peer still gets an accept PDU that carries
        // the result code.
        int accepted;
        uint8_t result;
    } cases[] = {
        {"explicit VR only", {"1.2.840.10008.1.2.1", "1.2.840.10008.1.2.2"}, kVerification, 0, 2},
        {"implicit VR among others", {"1.2.840.10008.1.2.1", "1.2.840.10008.1.2"}, kVerification, 1, 0},
        {"unsupported abstract syntax", {"1.2.840.10008.1.2"}, "1.2.3.4", 0, 3},
    };
    for (const auto& c : cases) {
        int pair[2];
        // A connected local pair stands in for an accepted TCP connection. One end goes to the
        // association through AttachConnection; the test itself closes only the other.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        CAssociateRequestPdu request;
        request.SetCalledAeTitle("ORVANTIX");
        request.SetCallingAeTitle("PEER");
        request.SetApplicationContext(CApplicationContextItem("1.2.840.10008.3.1.1.1"));
        CPresentationContextItem context;
        context.SetAbstractSyntax(CAbstractSyntaxItem(c.abstractSyntax));
        for (const char* syntax : c.transferSyntaxes) context.AddTransferSyntax(CTransferSyntaxItem(syntax));
        request.AddPresentationContext(context);
        ByteCollector bytes;
        request.Write(bytes);
        std::vector<uint8_t> answer;
        // The peer needs its own thread because AttachConnection reads the request and writes the
        // answer before it returns.
        std::thread peer([&] {
            WriteAll(pair[1], bytes.bytes);
            ReadPdu(pair[1], answer);
            ::close(pair[1]);
        });
        CDicomAssociation association;
        association.SetAllowedCallingAeTitles({"PEER"});
        association.SetAllowedCalledAeTitles({"ORVANTIX"});
        association.SetSupportedAbstractSyntaxes({kVerification});
        association.SetTimeout(2);
        EXPECT_EQ(association.AttachConnection(pair[0]), c.accepted) << c.name;
        // The join must come before the first ASSERT below: a failing ASSERT returns from the
        // test, and destroying a thread that is still joinable terminates the program. It also
        // makes the answer complete before it is read.
        peer.join();
        ASSERT_GT(answer.size(), 74u) << c.name;
        EXPECT_EQ(answer[0], 0x02) << c.name;
        // The accepted context item follows the application context item.
        size_t at = 74 + 4 + (size_t(answer[76]) << 8 | answer[77]);
        // Within the context item the id is at offset 4 and the result at offset 6. With a
        // 21-character application context name the item starts at byte 99, so they are bytes 103
        // and 105.
        ASSERT_LT(at + 6, answer.size());
        EXPECT_EQ(answer[at], 0x21) << c.name;
        EXPECT_EQ(answer[at + 4], context.contextId) << c.name;
        EXPECT_EQ(answer[at + 6], c.result) << c.name;
    }
}

TEST(DicomAssociation, ProposeLikeCopiesTransferSyntaxes) {
    CDicomAssociation association;
    Prepare(association);
    ScriptedPeer peer([](int s) {
        std::vector<uint8_t> request;
        ReadPdu(s, request);
        WriteAll(s, AssociateAccept(ProposedContextIds(request)));
        AwaitPdu(s, 0x05);
        WriteAll(s, {0x06, 0, 0, 0, 0, 4, 0, 0, 0, 0});
    });
    ASSERT_EQ(association.Connect("127.0.0.1", peer.Port().c_str()), 1);
    // The first UID was not proposed, so there is nothing to copy from and the call returns 0.
    EXPECT_EQ(association.ProposeLike("1.2.3.4", "1.2.3.5"), 0);
    EXPECT_EQ(association.ProposeLike(kFind, "1.2.840.10008.5.1.4.1.2.2.2"), 1);
    uint8_t id = association.ContextIdOf("1.2.840.10008.5.1.4.1.2.2.2");
    EXPECT_NE(id, 0);
    EXPECT_EQ(id % 2, 1);
    // Repeating the call succeeds but must find the existing context: a second id for the same
    // syntax would make ContextIdOf ambiguous.
    EXPECT_EQ(association.ProposeLike(kFind, "1.2.840.10008.5.1.4.1.2.2.2"), 1);
    EXPECT_EQ(association.ContextIdOf("1.2.840.10008.5.1.4.1.2.2.2"), id);
    association.Release();
}

TEST(DicomAssociation, ReleaseRequestBetweenCommandAndIdentifier) {
    uint8_t answer = 0;
    {
        ScriptedPeer peer([&](int s) {
            auto ids = AcceptAll(s);
            ReadMessagePdus(s);
            ReadMessagePdus(s);
            CDicomDataSet command;
            command.InsertString(0x00000002, dicomvr::UI, kFind);
            command.InsertUS(0x00000100, 0x8020);
            command.InsertUS(0x00000800, 0x0102);
            command.InsertUS(0x00000900, 0xFF00);
            // The command is complete and announces an identifier, so the association is halfway
            // through a response when the release request arrives in its place.
            WriteAll(s, DataPdu(ids[1], 0x03, EncodeImplicit(command)));
            WriteAll(s, {0x05, 0, 0, 0, 0, 4, 0, 0, 0, 0});
            std::vector<uint8_t> pdu;
            if (ReadPdu(s, pdu)) answer = pdu[0];
        });
        CDicomAssociation association;
        Prepare(association);
        ASSERT_EQ(association.Connect("127.0.0.1", peer.Port().c_str()), 1);
        CFindService find(kFind);
        CDicomDataSet identifier;
        identifier.InsertString(0x00080052, dicomvr::CS, "STUDY");
        ASSERT_TRUE(find.SendRequest(association, identifier, 0));
        uint16_t status = 0;
        CDicomDataSet match;
        // A command with a valid status is not enough for success. The call fails, yet the peer's
        // release must still be answered with 0x06, which the script records.
        EXPECT_FALSE(find.ReceiveResponse(status, match, association));
        EXPECT_EQ(association.Status(), CDicomAssociation::kReleaseRqReceived);
        EXPECT_FALSE(association.IsConnected());
    }
    EXPECT_EQ(answer, 0x06);
}

// A message leaves in P-DATA-TF PDUs no longer than the peer takes (with no
// limit named, a value of 100,000 bytes goes in one), and arrives whole.
TEST(DicomAssociation, MessagesLeaveInPdusOfThePeersSize) {
    CDicomDataSet dataSet;
    dataSet.InsertString(0x00080018, dicomvr::UI, "1.2.3.4");
    dataSet.InsertString(0x00100010, dicomvr::PN, "Size^Test");
    std::vector<uint8_t> pixels(100000);
    // The multiplier 7 is odd, so the pattern runs through all 256 byte values before repeating;
    // lost or swapped fragments would show in the comparison.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7);
    dataSet.InsertValue(0x7FE00010, dicomvr::OW, uint32_t(pixels.size()), pixels);
    for (uint32_t peerMax : {1000u, 0u}) {
        std::vector<std::vector<uint8_t>> pdus;
        ScriptedPeer peer([&](int s) {
            std::vector<uint8_t> request;
            ReadPdu(s, request);
            WriteAll(s, AssociateAccept(ProposedContextIds(request), 0, peerMax));
            std::vector<uint8_t> pdu;
            while (ReadPdu(s, pdu) && pdu[0] == 0x04) {
                pdus.push_back(pdu);
                // Both bits are tested together: 0x03 is the end of the command and must not stop
                // the loop, while 0x02 is the end of the data set.
                if ((pdu[11] & 0x03) == 0x02) break;  // the data set's last fragment
            }
            AwaitPdu(s, 0x05);
            WriteAll(s, {0x06, 0, 0, 0, 0, 4, 0, 0, 0, 0});
        });
        CDicomAssociation association;
        Prepare(association);
        ASSERT_EQ(association.Connect("127.0.0.1", peer.Port().c_str()), 1);
        ASSERT_EQ(association.SendMessage(1, CEchoRequest(1, kVerification), kVerification, tsImplicitLittle), 1);
        ASSERT_EQ(association.SendMessage(0, dataSet, kVerification, tsImplicitLittle), 1);
        // The peer answers the release only after its collecting loop has ended, so pdus is
        // complete before the checks read it, although the peer object still exists.
        association.Release();
        std::vector<uint8_t> data;
        size_t dataPdus = 0;
        for (const auto& pdu : pdus) {
            const uint32_t length = uint32_t(pdu[2]) << 24 | uint32_t(pdu[3]) << 16 | uint32_t(pdu[4]) << 8 | pdu[5];
            EXPECT_EQ(length + 6, pdu.size());
            // The limit applies to the PDU length field, which leaves out the 6 header bytes. With
            // a maximum of 1000, a PDU with one PDV has room for 994 bytes of data after the 6 of
            // PDV overhead.
            if (peerMax) EXPECT_LE(length, peerMax);
            if (pdu[11] & 0x01) continue;  // the command
            // Data starts at byte 12, which takes each PDU to hold a single PDV. If the sender
            // packed several, the headers in between would end up in the data and the comparison
            // would fail.
            data.insert(data.end(), pdu.begin() + 12, pdu.end());
            ++dataPdus;
        }
        EXPECT_EQ(data, EncodeImplicit(dataSet)) << "peer maximum " << peerMax;
        if (!peerMax) EXPECT_EQ(dataPdus, 1u);
    }
}
