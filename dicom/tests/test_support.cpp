/*
 * Plays the other side of a DICOM connection for the tests, either as a real program in a child
 * process or as a thread that runs a script on one accepted socket. Scripts read with ReadPdu or
 * ReadMessage, build replies with AssociateAccept, DataPdu or ResponsePdu, and send them with
 * WriteAll. PDU framing is put together by hand here, while data sets go through CDicomNetEncoder.
 * Sockets are bound to loopback, and waits on sockets and ports have a time-out.
 */
#include "test_support.h"

#include "data/DicomCodec.h"
#include "net/DicomBuffer.h"

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dicomtest {

int ListenOnFreePort(std::string& port) {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which lets the kernel choose a free one at bind; getsockname then reads
    // the choice back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, 4) != 0) {
        ::close(s);
        return -1;
    }
    socklen_t size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    port = std::to_string(ntohs(address.sin_port));
    return s;
}

int AcceptOne(int listening, int timeoutMs) {
    pollfd wait{listening, POLLIN, 0};
    // A time-out and a poll error both end as -1.
    if (::poll(&wait, 1, timeoutMs) <= 0) return -1;
    return ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
}

std::unique_ptr<BackgroundTool> StartQueryServer(const std::filesystem::path& folder, std::string& port,
                                                 const std::string& destinationAe,
                                                 const std::string& destinationPort) {
    auto database = folder / "archive";
    std::filesystem::create_directories(database);
    port = FreePort();
    // The configuration must be on disk before the server starts, because its path is passed on
    // the command line.
    orvtest::writeFile(folder / "dcmqrscp.cfg",
                       "NetworkTCPPort = " + port + "\nMaxPDUSize = 16384\nMaxAssociations = 16\n\n"
                       "HostTable BEGIN\ndestination = (" + destinationAe + ", 127.0.0.1, " + destinationPort +
                           ")\nHostTable END\n\nVendorTable BEGIN\nVendorTable END\n\n"
                           "AETable BEGIN\nQRSCP " + database.string() + " RW (100, 1024mb) ANY\nAETable END\n");
    auto server = std::make_unique<BackgroundTool>(
        "dcmqrscp", std::vector<std::string>{"-c", (folder / "dcmqrscp.cfg").string(), port}, folder);
    // EXPECT, not ASSERT: a failed start is recorded with the server's output, and the object is
    // still returned to the caller.
    EXPECT_TRUE(server->WaitForPort(port)) << server->Output();
    return server;
}

std::string FreePort() {
    std::string port;
    int s = ListenOnFreePort(port);
    // Closed again so that another program can bind the port. If listening failed, the returned
    // string is empty.
    if (s >= 0) ::close(s);
    return port;
}

// Process id and clock ticks go into the log name, so that several runs of one program in the same
// folder keep separate logs.
BackgroundTool::BackgroundTool(const std::string& program, const std::vector<std::string>& args,
                               const std::filesystem::path& workDir)
    : m_log(workDir / (std::filesystem::path(program).filename().string() + "-" + std::to_string(::getpid()) +
                       "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".log")) {
    // Built before the fork, because allocating in the child could deadlock if another thread held
    // the heap lock. The pointers borrow from program and args, and execvp needs the closing null.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        // Opened before chdir, so a relative workDir names the same file here as in Output(). Both
        // streams share one descriptor's offset and therefore do not overwrite each other. The
        // child leaves through _exit to skip the parent's exit handlers and buffered output.
        int log = ::open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(log, 1);
        ::dup2(log, 2);
        if (::chdir(workDir.c_str()) != 0) ::_exit(126);
        ::execvp(program.c_str(), argv.data());
        ::_exit(127);
    }
    // A failed fork stores -1 and Started() is false. A program that could not be executed still
    // counts as started and shows up as exit code 127 in Wait().
    m_pid = pid;
}

BackgroundTool::~BackgroundTool() {
    // Once the child has been reaped its id may belong to another process, so no signal is sent.
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    // 100 polls of 20 ms give the program about two seconds to end before SIGKILL.
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) return;
        ::usleep(20000);
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

bool BackgroundTool::WaitForPort(const std::string& port, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // A program that ended early is reaped here, which stops the wait at once; a later Wait()
        // then returns -1, as the exit status is gone.
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(std::stoi(port)));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The probe is a real connection that closes without sending anything, so a program that
        // serves just one connection would spend it here.
        bool up = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(s);
        if (up) return true;
        ::usleep(20000);
    }
    return false;
}

int BackgroundTool::Wait(int timeoutMs) {
    // -1 also stands for a child already reaped or killed by a signal. After a time-out the
    // program keeps running until the destructor stops it.
    if (m_pid <= 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        ::usleep(10000);
    }
    return -1;
}

std::string BackgroundTool::Output() const {
    std::ifstream in(m_log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ScriptedPeer::ScriptedPeer(Script script) {
    // Listening starts before the thread does, so Port() is valid once the constructor returns and
    // an early client waits in the kernel's queue.
    m_listen = ListenOnFreePort(m_port);
    int listenSocket = m_listen;
    m_thread = std::thread([listenSocket, script] {
        pollfd wait{listenSocket, POLLIN, 0};
        // Bounds the destructor's join to ten seconds when nobody connects.
        if (::poll(&wait, 1, 10000) <= 0) return;
        int s = ::accept(listenSocket, nullptr, nullptr);
        if (s < 0) return;
        // The thread closes the socket afterwards, so the script must leave it open.
        script(s);
        ::close(s);
    });
}

ScriptedPeer::~ScriptedPeer() {
    // Joined before the listening socket is closed, since the thread may still be polling that
    // descriptor.
    if (m_thread.joinable()) m_thread.join();
    if (m_listen >= 0) ::close(m_listen);
}

bool ReadExactly(int socket, void* data, size_t size, int timeoutMs) {
    auto* at = static_cast<uint8_t*>(data);
    while (size > 0) {
        pollfd wait{socket, POLLIN, 0};
        if (::poll(&wait, 1, timeoutMs) <= 0) return false;
        // recv may deliver less than asked, hence the loop. The time-out restarts for each piece,
        // so the whole read can take longer than timeoutMs.
        ssize_t got = ::recv(socket, at, size, 0);
        if (got <= 0) return false;
        at += got;
        size -= size_t(got);
    }
    return true;
}

bool ReadPdu(int socket, std::vector<uint8_t>& pdu, int timeoutMs) {
    pdu.assign(6, 0);
    if (!ReadExactly(socket, pdu.data(), 6, timeoutMs)) return false;
    // The length is big-endian and leaves out the 6 header bytes: 00 00 00 04 makes a PDU of 10
    // bytes.
    uint32_t length = uint32_t(pdu[2]) << 24 | uint32_t(pdu[3]) << 16 | uint32_t(pdu[4]) << 8 | pdu[5];
    pdu.resize(6 + length);
    return ReadExactly(socket, pdu.data() + 6, length, timeoutMs);
}

void WriteAll(int socket, const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        // MSG_NOSIGNAL keeps a closed connection from killing the test process with SIGPIPE. A
        // failed send just ends the loop, unreported.
        ssize_t sent = ::send(socket, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (sent <= 0) return;
        at += size_t(sent);
    }
}

bool ReadMessage(int socket, std::vector<uint8_t>* values, int timeoutMs) {
    std::vector<uint8_t> pdu;
    while (ReadPdu(socket, pdu, timeoutMs)) {
        // Another PDU type, such as a release or an abort, ends the read with false, though it has
        // been consumed and values may already hold earlier fragments.
        if (pdu[0] != 0x04) return false;
        bool last = false;
        for (size_t at = 6; at + 6 <= pdu.size();) {
            const size_t length =
                size_t(pdu[at]) << 24 | size_t(pdu[at + 1]) << 16 | size_t(pdu[at + 2]) << 8 | pdu[at + 3];
            // The PDV length covers the context id and control byte, so it is at least 2. With
            // length 10, the 8 value bytes run from at + 6 to at + 14, where the next PDV begins.
            if (length < 2 || at + 4 + length > pdu.size()) return false;
            if (values != nullptr) values->insert(values->end(), pdu.data() + at + 6, pdu.data() + at + 4 + length);
            // Bit 0x02 marks a last fragment, and the final PDV of the PDU decides. A command and
            // a data set sent in separate PDUs take two calls.
            last = (pdu[at + 5] & 0x02) != 0;
            at += 4 + length;
        }
        if (last) return true;
    }
    return false;
}

void PutU8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, uint16_t(v >> 16));
    PutU16(out, uint16_t(v));
}
void PutText(std::vector<uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
void PutU16LE(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32LE(std::vector<uint8_t>& out, uint32_t v) {
    PutU16LE(out, uint16_t(v));
    PutU16LE(out, uint16_t(v >> 16));
}

namespace {
void PutValueItem(std::vector<uint8_t>& out, uint8_t type, const std::string& value) {
    PutU8(out, type);
    PutU8(out, 0);
    // Counts the value alone, without the 4 header bytes, and has to fit 16 bits.
    PutU16(out, uint16_t(value.size()));
    PutText(out, value);
}
}  // namespace

std::vector<uint8_t> AssociateAccept(const std::vector<uint8_t>& contextIds, uint8_t result, uint32_t maxLength) {
    std::vector<uint8_t> body;
    PutU16(body, 1);
    PutU16(body, 0);
    // Both titles are padded to exactly 16 bytes; another width would shift the fields after them.
    PutText(body, "ORVANTIX        ");
    PutText(body, "PEER            ");
    body.insert(body.end(), 32, 0);
    PutValueItem(body, 0x10, "1.2.840.10008.3.1.1.1");
    for (uint8_t id : contextIds) {
        std::string syntax = "1.2.840.10008.1.2";
        PutU8(body, 0x21);
        PutU8(body, 0);
        // Four bytes for id and result, four for the sub-item header and 17 of syntax give 25. The
        // same result goes to every id.
        PutU16(body, uint16_t(4 + 4 + syntax.size()));
        PutU8(body, id);
        PutU8(body, 0);
        PutU8(body, result);
        PutU8(body, 0);
        PutValueItem(body, 0x40, syntax);
    }
    // Collected apart because its length must be written before its content.
    std::vector<uint8_t> user;
    PutU8(user, 0x51);
    PutU8(user, 0);
    PutU16(user, 4);
    PutU32(user, maxLength);
    PutValueItem(user, 0x52, "1.2.3.4");
    PutU8(body, 0x50);
    PutU8(body, 0);
    PutU16(body, uint16_t(user.size()));
    body.insert(body.end(), user.begin(), user.end());
    std::vector<uint8_t> pdu;
    PutU8(pdu, 0x02);
    PutU8(pdu, 0);
    PutU32(pdu, uint32_t(body.size()));
    pdu.insert(pdu.end(), body.begin(), body.end());
    return pdu;
}

std::vector<uint8_t> ProposedContextIds(const std::vector<uint8_t>& request) {
    std::vector<uint8_t> ids;
    // Variable items start after the 6-byte header and 68 fixed bytes: 2 + 2 + 16 + 16 + 32.
    size_t at = 74;
    while (at + 4 <= request.size()) {
        uint8_t type = request[at];
        uint16_t length = uint16_t(request[at + 2] << 8 | request[at + 3]);
        if (type == 0x20 && at + 4 < request.size()) ids.push_back(request[at + 4]);
        // Items of other types are stepped over: one with a 21-byte value at 74 leads to 99.
        at += 4 + length;
    }
    return ids;
}

namespace {
class CollectingBuffer : public CDicomBuffer {
public:
    // This buffer only collects output, so reading fails.
    int ReadBinary(uint8_t*, uint32_t) override { return -1; }
    int SendBinary(const uint8_t* source, uint32_t n) override {
        bytes.insert(bytes.end(), source, source + n);
        return 1;
    }
    std::vector<uint8_t> bytes;
};
}  // namespace

std::vector<uint8_t> EncodeImplicit(const CDicomDataSet& dataSet) {
    CollectingBuffer buffer;
    CDicomNetEncoder(buffer, tsImplicitLittle).EncodeDataSet(dataSet);
    // Flushed before bytes is read, so that output still held in the buffer is not left out.
    buffer.FlushAll();
    return buffer.bytes;
}

std::vector<uint8_t> DataPdu(uint8_t contextId, uint8_t control, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> pdu;
    PutU8(pdu, 0x04);
    PutU8(pdu, 0);
    // The two lengths nest: 100 data bytes give a PDV length of 102 and a PDU length of 106.
    PutU32(pdu, uint32_t(data.size() + 6));
    PutU32(pdu, uint32_t(data.size() + 2));
    PutU8(pdu, contextId);
    PutU8(pdu, control);
    pdu.insert(pdu.end(), data.begin(), data.end());
    return pdu;
}

std::vector<uint8_t> ResponsePdu(uint8_t contextId, const char* sopClass, uint16_t field, uint16_t status,
                                 uint16_t dataSetType) {
    CDicomDataSet command;
    command.InsertString(0x00000002, dicomvr::UI, sopClass);
    command.InsertUS(0x00000100, field);
    // The reply names message 1, so the request under test must carry that id.
    command.InsertUS(0x00000120, 1);
    command.InsertUS(0x00000800, dataSetType);
    command.InsertUS(0x00000900, status);
    // 0x03 marks a command and its last fragment. A data set that follows must be sent by the
    // caller in its own DataPdu.
    return DataPdu(contextId, 0x03, EncodeImplicit(command));
}

}  // namespace dicomtest
