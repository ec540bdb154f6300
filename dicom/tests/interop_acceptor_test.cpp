// Our acceptor and service providers answering dcmtk's clients on 127.0.0.1.
#include "data/DicomFile.h"
#include "dimse/DicomServices.h"
#include "net/DicomAssociation.h"
#include "test_support.h"

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace dicomtest;

namespace {


// Starts a client tool against a fresh port and hands us its connection.
class ClientSession {
public:
    // The socket listens before the tool starts, so the client's connect cannot come too early.
    // ListenOnFreePort fills `port`, which is then appended after the options, because dcmtk's
    // clients take host, port and files in that order. The tests assert that `connection` is not
    // negative before they use it.
    ClientSession(const std::string& tool, std::vector<std::string> args, const std::vector<std::string>& files = {}) {
        EXPECT_TRUE(orvtest::haveTool(tool)) << tool << " is missing (install dcmtk)";
        listening = ListenOnFreePort(port);
        args.push_back("127.0.0.1");
        args.push_back(port);
        args.insert(args.end(), files.begin(), files.end());
        // The tool gets the temporary folder, which is where the C-FIND test later looks for the
        // response files.
        client = std::make_unique<BackgroundTool>(tool, args, orvtest::tempDir());
        connection = AcceptOne(listening);
    }
    // Closes only the listening socket; each test hands the accepted one to AttachConnection.
    ~ClientSession() {
        if (listening >= 0) ::close(listening);
    }

    std::string port;
    int listening = -1;
    int connection = -1;
    std::unique_ptr<BackgroundTool> client;
};

// The two titles match the -aet and -aec options that the tests give the tools. An association
// that never gets such lists refuses its caller, as the first test below checks.
void Configure(CDicomAssociation& association) {
    association.SetAllowedCallingAeTitles({"DCMTKSCU"});
    association.SetAllowedCalledAeTitles({"ORVANTIX"});
    association.SetTimeout(10);
}

// Answers requests until the client releases; counts the requests.
template <class Answer>
int Serve(CDicomAssociation& association, Answer answer) {
    int requests = 0;
    CDicomDataSet command;
    // A false return ends the loop whatever its cause, so the status check after the loop is what
    // tells an orderly release from a lost or aborted connection.
    while (association.ReadMessage(command)) {
        ++requests;
        // Both tags are in the command group 0000: (0000,0002) is the Affected SOP Class UID and
        // (0000,0100) the Command Field, which the callers compare with the request type they
        // expect.
        std::string sopClass = command.GetString(0x00000002, dicomvr::UI);
        // A false answer is recorded as a test failure but does not stop the loop, so the client
        // still gets the chance to finish and release.
        EXPECT_TRUE(answer(command.GetUS(0x00000100), command, sopClass));
    }
    EXPECT_EQ(association.Status(), CDicomAssociation::kReleaseRqReceived);
    return requests;
}

// Plays the application behind the store, find and move providers. Command and data set of a
// request are copied to the same index of their vectors, so commands[0] belongs to received[0].
class RecordingHandler : public CDicomServiceHandler {
public:
    uint16_t OnRequest(uint32_t, const CDicomDataSet& command, const CDicomDataSet& dataSet,
                       CDicomSequence* results) override {
        commands.push_back(command);
        received.push_back(dataSet);
        for (const char* name : matches) {
            auto match = std::make_shared<CDicomDataSet>();
            match->InsertString(0x00080052, dicomvr::CS, "STUDY");
            match->InsertString(0x00100010, dicomvr::PN, name);
            // Matches are dropped when the provider passes no result list; the request is recorded
            // all the same.
            if (results) results->push_back(match);
        }
        // Zero is the DICOM status for success.
        return 0;
    }
    // Holds bare pointers, so the names must outlive the handler; the string literals used here
    // do.
    std::vector<const char*> matches;
    std::vector<CDicomDataSet> commands;
    std::vector<CDicomDataSet> received;
};

}  // namespace

// Only the timeout is set, so the refusal comes from the missing title lists. Finding "Rejected"
// in the client's output shows that an association rejection reached it and not merely a closed
// socket.
TEST(DicomAcceptorInterop, WithoutAllowedTitlesEveryoneIsRefused) {
    ClientSession session("echoscu", {"-aet", "DCMTKSCU", "-aec", "ORVANTIX"});
    ASSERT_GE(session.connection, 0) << session.client->Output();
    CDicomAssociation association;
    association.SetTimeout(10);
    EXPECT_EQ(association.AttachConnection(session.connection), 0);
    EXPECT_NE(session.client->Wait(), 0);
    EXPECT_NE(session.client->Output().find("Rejected"), std::string::npos) << session.client->Output();
}

// The called title is the allowed one, so the calling title alone must cause the refusal.
TEST(DicomAcceptorInterop, UnknownCallerIsRefused) {
    ClientSession session("echoscu", {"-aet", "STRANGER", "-aec", "ORVANTIX"});
    ASSERT_GE(session.connection, 0) << session.client->Output();
    CDicomAssociation association;
    Configure(association);
    EXPECT_EQ(association.AttachConnection(session.connection), 0);
    EXPECT_NE(session.client->Wait(), 0);
}

TEST(DicomAcceptorInterop, EchoProvider) {
    ClientSession session("echoscu", {"-aet", "DCMTKSCU", "-aec", "ORVANTIX"});
    ASSERT_GE(session.connection, 0) << session.client->Output();
    CDicomAssociation association;
    Configure(association);
    ASSERT_EQ(association.AttachConnection(session.connection), 1);
    CEchoProvider echo;
    EXPECT_EQ(Serve(association, [&](uint16_t field, const CDicomDataSet& command, const std::string& sopClass) {
                  // 0x0030 is C-ECHO-RQ. The expected count of 1 shows that the client sent a
                  // single request and then released.
                  EXPECT_EQ(field, 0x0030);
                  EXPECT_EQ(sopClass, kVerification);
                  return echo.HandleRequest(association, command, sopClass);
              }),
              1);
    EXPECT_EQ(session.client->Wait(), 0) << session.client->Output();
}

TEST(DicomAcceptorInterop, StoreProvider) {
    CDicomDataSet set;
    set.InsertString(0x00080016, dicomvr::UI, "1.2.840.10008.5.1.4.1.1.7");
    set.InsertString(0x00080018, dicomvr::UI, "1.2.826.0.1.3680043.2.1125.66.1");
    set.InsertString(0x00100010, dicomvr::PN, "Doe^Jon");
    set.InsertUS(0x00280010, 1);
    auto path = orvtest::tempDir() / "store.dcm";
    {
        // The stream lives in its own scope so that it is closed, and the file complete on disk,
        // before storescu opens it.
        CDicomFileStream file("1.2.840.10008.5.1.4.1.1.7", "1.2.826.0.1.3680043.2.1125.66.1", tsImplicitLittle);
        file.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
        ASSERT_TRUE(file.WriteDataSet(set));
    }
    ClientSession session("storescu", {"-aet", "DCMTKSCU", "-aec", "ORVANTIX"}, {path.string()});
    ASSERT_GE(session.connection, 0) << session.client->Output();
    CDicomAssociation association;
    Configure(association);
    ASSERT_EQ(association.AttachConnection(session.connection), 1);
    RecordingHandler handler;
    CStoreProvider store(&handler);
    Serve(association, [&](uint16_t field, const CDicomDataSet& command, const std::string& sopClass) {
        // 0x0001 is C-STORE-RQ.
        EXPECT_EQ(field, 0x0001);
        return store.HandleRequest(association, command, sopClass);
    });
    EXPECT_EQ(session.client->Wait(), 0) << session.client->Output();
    // This must be an ASSERT, because the lines below index the first element.
    ASSERT_EQ(handler.received.size(), 1u);
    EXPECT_EQ(handler.received[0].GetString(0x00100010, dicomvr::PN), "Doe^Jon");
    EXPECT_EQ(handler.received[0].GetUS(0x00280010), 1);
    // The four elements inserted above must arrive as four: nothing lost, and no file meta
    // elements mixed into the data set.
    EXPECT_EQ(handler.received[0].size(), set.size());
}

TEST(DicomAcceptorInterop, FindProviderSendsMatchesLastFirst) {
    // -S selects the study root model, and -X makes findscu write each response to a numbered
    // file, which is read back below.
    ClientSession session("findscu", {"-S", "-X", "-aet", "DCMTKSCU", "-aec", "ORVANTIX", "-k",
                                      "QueryRetrieveLevel=STUDY", "-k", "PatientName"});
    ASSERT_GE(session.connection, 0) << session.client->Output();
    CDicomAssociation association;
    Configure(association);
    ASSERT_EQ(association.AttachConnection(session.connection), 1);
    RecordingHandler handler;
    handler.matches = {"A", "B", "C"};
    CFindProvider find(&handler);
    Serve(association, [&](uint16_t field, const CDicomDataSet& command, const std::string& sopClass) {
        EXPECT_EQ(field, 0x0020);
        return find.HandleRequest(association, command, sopClass);
    });
    EXPECT_EQ(session.client->Wait(), 0) << session.client->Output();
    // The provider must have used up its result list by the time the query is answered.
    EXPECT_TRUE(find.Results().empty());
    std::vector<std::string> names;
    for (int i = 1; i <= 3; ++i) {
        CDicomFileStream file;
        char name[16];
        // The number follows the order of arrival: rsp0001.dcm is the first response sent.
        std::snprintf(name, sizeof name, "rsp%04d.dcm", i);
        file.open(orvtest::tempDir() / name, std::ios::in | std::ios::binary);
        CDicomDataSet response;
        ASSERT_TRUE(file.ReadDataSet(response)) << name << session.client->Output();
        names.push_back(response.GetString(0x00100010, dicomvr::PN));
    }
    // The handler pushed A, B, C, so the first file holding C shows that the provider sends from
    // the back of the list.
    EXPECT_EQ(names, (std::vector<std::string>{"C", "B", "A"}));
}

TEST(DicomAcceptorInterop, MoveProviderAnswersOnce) {
    ClientSession session("movescu", {"-S", "-aet", "DCMTKSCU", "-aec", "ORVANTIX", "-aem", "ELSEWHERE", "-k",
                                      "QueryRetrieveLevel=STUDY", "-k", "StudyInstanceUID=1.2.3"});
    ASSERT_GE(session.connection, 0) << session.client->Output();
    CDicomAssociation association;
    Configure(association);
    ASSERT_EQ(association.AttachConnection(session.connection), 1);
    RecordingHandler handler;
    CMoveProvider move(&handler);
    Serve(association, [&](uint16_t field, const CDicomDataSet& command, const std::string& sopClass) {
        // 0x0021 is C-MOVE-RQ.
        EXPECT_EQ(field, 0x0021);
        return move.HandleRequest(association, command, sopClass);
    });
    EXPECT_EQ(session.client->Wait(), 0) << session.client->Output();
    ASSERT_EQ(handler.received.size(), 1u);
    EXPECT_EQ(handler.received[0].GetString(0x0020000D, dicomvr::UI), "1.2.3");
    // (0000,0600) is the Move Destination, given by -aem. It travels in the command and not in the
    // identifier, hence the look into `commands`.
    EXPECT_EQ(handler.commands[0].GetString(0x00000600, dicomvr::AE), "ELSEWHERE");
}
