// Misbehaving peers end each query, retrieval and send with the right result
// and within the receive time-out: a refused association, an A-ABORT among
// the responses, a failure status, garbage and silence.
#include "data/DicomFile.h"
#include "memory_rows.h"
#include "query/query_session.h"
#include "send/send_image.h"
#include "test_support.h"

#include <orvtest/orvtest.h>
#include <zylutil/profile.h>

#include <gtest/gtest.h>

#include <chrono>

using namespace dicomtest;

namespace {

// The tests point a query session or the image sender at a local peer whose script misbehaves,
// then check the result code and, in all but the last, the time taken. Misbehave builds the
// scripts: a refusal comes in place of the acceptance, the other faults only once the request has
// been read. The session is given its time-out directly, while the sender's is written to the
// profile. The peer of the last test fails the first request but keeps the association, and the
// store must still succeed.
enum class Misbehaviour { Refuse, Abort, FailureStatus, Garbage, Silence };

const char* NameOf(Misbehaviour m) {
    switch (m) {
    case Misbehaviour::Refuse: return "refuse";
    case Misbehaviour::Abort: return "abort";
    case Misbehaviour::FailureStatus: return "failure status";
    case Misbehaviour::Garbage: return "garbage";
    case Misbehaviour::Silence: return "silence";
    }
    return "";
}

// A peer that accepts, reads a request of `messages` messages sent on
// context `context` (by its place among the proposed ones) and then
// misbehaves; a failure status is answered with command `field`.
ScriptedPeer::Script Misbehave(Misbehaviour how, int messages, size_t context, const char* sopClass,
                               uint16_t field, uint16_t failure) {
    // Everything is captured by value because the script runs after Misbehave has returned. Only
    // the pointer of sopClass is copied, so its text must outlive the peer.
    return [=](int s) {
        std::vector<uint8_t> request;
        if (!ReadPdu(s, request)) return;
        if (how == Misbehaviour::Refuse) {
            // An A-ASSOCIATE-RJ: type 0x03, then a length of 4 and the four bytes it counts.
            WriteAll(s, {0x03, 0, 0, 0, 0, 4, 0, 1, 1, 3});
            return;
        }
        auto ids = ProposedContextIds(request);
        WriteAll(s, AssociateAccept(ids));
        // A request is a command followed by a data set, and each takes one ReadMessage, hence the
        // 2 that the tests pass. The fault then meets a client that is waiting for its response.
        for (int i = 0; i < messages; ++i)
            if (!ReadMessage(s)) return;
        switch (how) {
        case Misbehaviour::Abort: WriteAll(s, {0x07, 0, 0, 0, 0, 4, 0, 0, 2, 0}); break;
        // The response goes out on the context that the request used. The index counts from 0, so
        // 1 picks the second proposed context.
        case Misbehaviour::FailureStatus: WriteAll(s, ResponsePdu(ids.at(context), sopClass, field, failure)); break;
        // The outer header is well formed: type 0x04 and a length of 9 for the nine bytes that
        // follow. The nonsense is inside, where the first four letters stand in the place of the
        // item length and give 0x67617262, far more than the PDU holds.
        case Misbehaviour::Garbage: WriteAll(s, {0x04, 0, 0, 0, 0, 9, 'g', 'a', 'r', 'b', 'a', 'g', 'e', 0, 1}); break;
        default: break;
        }
        // Without this wait the script would close the connection at once, and Silence would test
        // a peer's close instead of the receive time-out.
        std::vector<uint8_t> rest;
        ReadPdu(s, rest, 4000);  // stay until the other side gives up
    };
}

constexpr Misbehaviour kAll[] = {Misbehaviour::Refuse, Misbehaviour::Abort, Misbehaviour::FailureStatus,
                                 Misbehaviour::Garbage, Misbehaviour::Silence};

class NoServerCounter : public DicomQueryFeedback {
public:
    void ReportNoServer() override { ++reports; }
    int reports = 0;
};

// A small secondary-capture object with an Instance Number, as a file.
std::filesystem::path WriteObject() {
    CDicomDataSet set;
    set.InsertString(0x00080016, dicomvr::UI, kSecondaryCapture);
    set.InsertString(0x00080018, dicomvr::UI, "1.2.3.4");
    set.InsertString(0x00100010, dicomvr::PN, "Doe^Jane");
    set.InsertString(0x00200013, dicomvr::IS, "12");
    auto path = orvtest::tempDir() / "object.dcm";
    CDicomFileStream file(kSecondaryCapture, "1.2.3.4", tsExplicitLittle);
    file.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    EXPECT_TRUE(file.WriteDataSet(set));
    return path;
}

// The steady clock keeps the measured time right even if the system time is changed during a test.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(DicomPeers, QueriesEndWithTheirResult) {
    for (Misbehaviour how : kAll) {
        SCOPED_TRACE(NameOf(how));
        ScriptedPeer peer(Misbehave(how, 2, 1, kFind, 0x8020, 0xA700));
        MemoryRowLists rows;
        // A row from before the query shows what each fault does to the list: a refusal empties
        // it, the other faults leave it alone.
        rows.patients.Insert(0, 0, {"earlier"});
        NoServerCounter feedback;
        DicomQuerySession session;
        session.SetServer({"127.0.0.1", peer.Port(), "ORVANTIX", "PEER"});
        session.SetRowLists(rows.Lists());
        session.SetFeedback(&feedback);
        session.SetTimeout(1);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(session.Find(dqStudy, nullptr, nullptr), -2);
        EXPECT_LT(SecondsSince(start), 3.5);
        EXPECT_TRUE(session.Studies().empty());
        EXPECT_EQ(feedback.reports, how == Misbehaviour::Refuse ? 1 : 0);
        EXPECT_EQ(rows.patients.Count(), how == Misbehaviour::Refuse ? 0 : 1) << "emptied with the no-server report";
    }
}

TEST(DicomPeers, RetrievalsEndWithTheirResult) {
    for (Misbehaviour how : kAll) {
        SCOPED_TRACE(NameOf(how));
        // A retrieval uses the third proposed context and is answered as C-MOVE (0x8021), where
        // the query above uses the second and C-FIND (0x8020).
        ScriptedPeer peer(Misbehave(how, 2, 2, kMove, 0x8021, 0xA801));
        DicomQuerySession session;
        session.SetServer({"127.0.0.1", peer.Port(), "ORVANTIX", "PEER"});
        session.SetTimeout(1);
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(session.MoveImage(5, "1.2.3.4", "1.2.3", "1.2.3.1", "Doe"), -2);
        EXPECT_LT(SecondsSince(start), 3.5);
    }
}

TEST(DicomPeers, SendsEndWithTheirResult) {
    auto path = WriteObject();
    // The send call takes no time-out argument, so the value has to be in the profile before the
    // first case runs.
    appWriteProfileInt("Dicom", "ReceiveTimeout", 1, 1);
    // Unlike the queries, a send tells the faults apart: -2 when no association came about, -4
    // when it failed after the acceptance.
    const struct {
        Misbehaviour how;
        int result;
    } cases[] = {{Misbehaviour::Refuse, -2},
                 {Misbehaviour::Abort, -4},
                 {Misbehaviour::FailureStatus, -4},
                 {Misbehaviour::Garbage, -4},
                 {Misbehaviour::Silence, -4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(NameOf(c.how));
        // The store goes on the secondary capture context, the eighth proposed.
        ScriptedPeer peer(Misbehave(c.how, 2, 7, kSecondaryCapture, 0x8001, 0xA700));
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(SendDicomImageToServer(path.c_str(), "127.0.0.1", peer.Port().c_str(), "ORVANTIX", "PEER", 0, 0),
                  c.result);
        EXPECT_LT(SecondsSince(start), 3.5);
    }
}

TEST(DicomPeers, AFailedCheckOnALiveAssociationStillStores) {
    auto path = WriteObject();
    bool stored = false;
    ScriptedPeer peer([&](int s) {
        std::vector<uint8_t> request;
        if (!ReadPdu(s, request)) return;
        auto ids = ProposedContextIds(request);
        WriteAll(s, AssociateAccept(ids));
        // The first pair of messages is the check, a command and its identifier; the second pair
        // below is the store on the same association.
        if (!ReadMessage(s) || !ReadMessage(s)) return;
        WriteAll(s, ResponsePdu(ids.at(1), kFind, 0x8020, 0xC000));  // the check fails
        if (!ReadMessage(s) || !ReadMessage(s)) return;     // the store comes all the same
        // Set before the success response is written; afterwards, the sender could return and the
        // test read the flag too early.
        stored = true;
        WriteAll(s, ResponsePdu(ids.at(7), kSecondaryCapture, 0x8001, 0x0000));
        std::vector<uint8_t> rest;
        ReadPdu(s, rest, 4000);
        WriteAll(s, {0x06, 0, 0, 0, 0, 4, 0, 0, 0, 0});
    });
    appWriteProfileInt("Dicom", "ReceiveTimeout", 2, 1);
    // The last argument is 1 here and 0 in the test above; with it the peer expects a query before
    // the store.
    EXPECT_EQ(SendDicomImageToServer(path.c_str(), "127.0.0.1", peer.Port().c_str(), "ORVANTIX", "PEER", 0, 1), 0);
    EXPECT_TRUE(stored);
}
