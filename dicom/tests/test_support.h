#pragma once
// Helpers of the DICOM tests: outside servers started on a free local port,
// a scripted peer on a local socket, and small byte builders.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

class CDicomDataSet;

namespace dicomtest {

// SOP classes the tests negotiate.
inline constexpr const char* kVerification = "1.2.840.10008.1.1";
inline constexpr const char* kFind = "1.2.840.10008.5.1.4.1.2.2.1";
inline constexpr const char* kMove = "1.2.840.10008.5.1.4.1.2.2.2";
inline constexpr const char* kSecondaryCapture = "1.2.840.10008.5.1.4.1.1.7";

// A free TCP port on 127.0.0.1 (as a decimal string).
std::string FreePort();

// Runs a program in the background; stops it (SIGTERM, then SIGKILL) when
// destroyed. Output goes to files in the test's temporary folder.
class BackgroundTool {
public:
    BackgroundTool(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& workDir);
    ~BackgroundTool();
    BackgroundTool(const BackgroundTool&) = delete;
    BackgroundTool& operator=(const BackgroundTool&) = delete;

    bool Started() const { return m_pid > 0; }
    // Waits until something accepts connections on the port.
    bool WaitForPort(const std::string& port, int timeoutMs = 10000);
    std::string Output() const;  // standard output and error so far
    // Waits for the program to end; its exit code, -1 after the time-out.
    int Wait(int timeoutMs = 20000);

private:
    pid_t m_pid = -1;
    std::filesystem::path m_log;
};

// Starts dcmqrscp on a free port (written to port) with an empty archive
// under AE title QRSCP in the folder, and one move destination (AE title,
// port on 127.0.0.1); waits until it listens.
std::unique_ptr<BackgroundTool> StartQueryServer(const std::filesystem::path& folder, std::string& port,
                                                 const std::string& destinationAe,
                                                 const std::string& destinationPort);

// A peer that accepts one connection on a free local port and runs a script
// on it in a thread of its own.
class ScriptedPeer {
public:
    using Script = std::function<void(int socket)>;
    explicit ScriptedPeer(Script script);
    ~ScriptedPeer();
    const std::string& Port() const { return m_port; }

private:
    int m_listen = -1;
    std::string m_port;
    std::thread m_thread;
};

// Listens on a free local port (written to port); the socket, or -1.
int ListenOnFreePort(std::string& port);
// Accepts one connection within the time-out; the socket, or -1.
int AcceptOne(int listening, int timeoutMs = 10000);

// Socket helpers for scripts.
bool ReadExactly(int socket, void* data, size_t size, int timeoutMs = 5000);
bool ReadPdu(int socket, std::vector<uint8_t>& pdu, int timeoutMs = 5000);  // whole PDU with its header
void WriteAll(int socket, const std::vector<uint8_t>& bytes);
// Reads the P-DATA-TF PDUs of one whole message (up to its last fragment);
// the values of their PDVs are appended to `values` when it is given.
bool ReadMessage(int socket, std::vector<uint8_t>* values = nullptr, int timeoutMs = 5000);

// Big-endian byte builders.
void PutU8(std::vector<uint8_t>& out, uint8_t v);
void PutU16(std::vector<uint8_t>& out, uint16_t v);
void PutU32(std::vector<uint8_t>& out, uint32_t v);
void PutText(std::vector<uint8_t>& out, const std::string& text);
void PutU16LE(std::vector<uint8_t>& out, uint16_t v);
void PutU32LE(std::vector<uint8_t>& out, uint32_t v);

// An A-ASSOCIATE-AC that accepts the given context ids with implicit VR LE
// and announces the maximum length (0: no limit).
std::vector<uint8_t> AssociateAccept(const std::vector<uint8_t>& contextIds, uint8_t result = 0,
                                     uint32_t maxLength = 16384);
// The context ids proposed by an A-ASSOCIATE-RQ.
std::vector<uint8_t> ProposedContextIds(const std::vector<uint8_t>& request);
// A data set in implicit VR little endian.
std::vector<uint8_t> EncodeImplicit(const CDicomDataSet& dataSet);
// One P-DATA-TF PDU with one PDV.
std::vector<uint8_t> DataPdu(uint8_t contextId, uint8_t control, const std::vector<uint8_t>& data);
// A response command (to message 1) in one P-DATA-TF PDU; a data set
// follows it unless the data set type is 0x0101.
std::vector<uint8_t> ResponsePdu(uint8_t contextId, const char* sopClass, uint16_t field, uint16_t status,
                                 uint16_t dataSetType = 0x0101);

}  // namespace dicomtest
