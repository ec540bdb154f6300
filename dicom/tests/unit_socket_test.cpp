// The TCP transport: time-outs, peer close, refused sends.
#include "net/DicomSocket.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace dicomtest;

// Checks the client socket's return codes and whether it still counts as connected after each kind
// of failure. Connect and Send report failure as 0, Receive as -1, and ErrorCode then tells a
// time-out from a peer's close. A time-out leaves the connection usable; a close by the peer or a
// failed send ends it.
TEST(DicomSocket, UnconnectedSocketRefusesWork) {
    CDicomSocket socket;
    char byte = 0;
    EXPECT_EQ(socket.Send("x", 1), 0);
    EXPECT_EQ(socket.Receive(&byte, 1), -1);
    EXPECT_EQ(socket.Connect("127.0.0.1", "not-a-known-service"), 0);
}

TEST(DicomSocket, SilenceTimesOutAndKeepsTheConnection) {
    ScriptedPeer peer([](int s) {
        char byte;
        // The peer stays silent until the client sends its byte, so the first Receive must time
        // out and the second gets the 42.
        ReadExactly(s, &byte, 1, 5000);
        WriteAll(s, {42});
    });
    CDicomSocket socket;
    socket.SetTimeout(1);
    ASSERT_EQ(socket.Connect("127.0.0.1", peer.Port().c_str()), 1);
    char byte = 0;
    EXPECT_EQ(socket.Receive(&byte, 1), -1);
    EXPECT_EQ(socket.ErrorCode(), CDicomSocket::kErrorTimeout);
    EXPECT_TRUE(socket.IsConnected());
    EXPECT_EQ(socket.Send("x", 1), 1);
    EXPECT_EQ(socket.Receive(&byte, 1), 1);
    EXPECT_EQ(byte, 42);
}

TEST(DicomSocket, PeerCloseDisconnects) {
    ScriptedPeer peer([](int) {});
    CDicomSocket socket;
    ASSERT_EQ(socket.Connect("localhost", peer.Port().c_str()), 1);
    char byte = 0;
    EXPECT_EQ(socket.Receive(&byte, 1), -1);
    EXPECT_EQ(socket.ErrorCode(), CDicomSocket::kErrorPeerClosed);
    EXPECT_FALSE(socket.IsConnected());
}

TEST(DicomSocket, FailedSendIsReported) {
    ScriptedPeer peer([](int s) {
        char byte;
        ReadExactly(s, &byte, 1, 5000);  // then close with data unread
    });
    CDicomSocket socket;
    ASSERT_EQ(socket.Connect("127.0.0.1", peer.Port().c_str()), 1);
    // One send may succeed merely because the system buffers the data, so up to 64 blocks of 1 MiB
    // are tried. The pause after the first gives the peer time to close.
    std::vector<char> block(1 << 20, 'x');
    int result = 1;
    for (int i = 0; i < 64 && result == 1; ++i) {
        result = socket.Send(block.data(), uint32_t(block.size()));
        if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(socket.IsConnected());
}
