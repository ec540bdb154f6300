// The storage receiver's thread, its associations and the file it writes.
#include "receiver/store_receiver.h"

#include "data/DicomFile.h"
#include "dimse/DicomServices.h"
#include "net/DicomAssociation.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace dicom_store_receiver {

// Listens on a thread of its own, answers echo requests and writes each object sent to it into one
// file of fixed name. Start opens the listening socket and a wake pipe before the thread runs;
// Serve waits on both and handles one connection to its end before taking the next. Stop writes to
// the pipe, joins the thread and only then closes the descriptors. Every stored object replaces
// the one before, so a reader has to fetch the file before the next arrives.
constexpr const char* kVerification = "1.2.840.10008.1.1";
constexpr uint16_t kStoreRequest = 0x0001, kEchoRequest = 0x0030;
constexpr uint16_t kStatusOutOfResources = 0xA700;

int listenOn(const std::string& port) {
    char* end = nullptr;
    long number = std::strtol(port.c_str(), &end, 10);
    // The whole text must be a decimal number from 1 to 65535: "104" passes, while "104x", "0" and
    // an empty text are refused.
    if (port.empty() || *end != '\0' || number <= 0 || number > 65535) return -1;
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s < 0) return -1;
    int on = 1;
    // Lets the port be bound again soon after a stop, while old connections still linger in
    // TIME_WAIT.
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(number));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, 4) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// Writes each received object and answers success, or out of resources
// when it could not be written.
class FileWriter : public CDicomServiceHandler {
public:
    // The counter is held by reference and must outlive the writer; the folder is copied.
    FileWriter(const std::string& folder, std::atomic<int>& stored) : m_folder(folder), m_stored(stored) {}
    uint16_t OnRequest(uint32_t, const CDicomDataSet& command, const CDicomDataSet& dataSet, CDicomSequence*) override {
        std::string sopClass = command.GetString(dicomcmd::kAffectedSopClass, dicomvr::UI);
        std::string sopInstance = command.GetString(dicomcmd::kAffectedSopInstance, dicomvr::UI);
        if (!DicomWriteReceivedObject(m_folder, sopClass, sopInstance, dataSet)) return kStatusOutOfResources;
        // Counted only once the finished file is in place under its final name.
        ++m_stored;
        return 0;
    }

private:
    std::string m_folder;
    std::atomic<int>& m_stored;
};

}  // namespace dicom_store_receiver

// Writes under a unique name in the target folder and then renames. Within one file system rename
// replaces the old file in a single step, so a reader finds the previous object or the complete
// new one, never half a file.
bool DicomWriteReceivedObject(const std::string& folder, const std::string& sopClassUid,
                              const std::string& sopInstanceUid, const CDicomDataSet& dataSet) {
    std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // mkstemp writes the chosen name over the X's, so it needs a writable buffer; sizeof pattern
    // brings the terminating zero along.
    std::vector<char> temporary(base.begin(), base.end());
    const char pattern[] = "tempDic.XXXXXX";
    temporary.insert(temporary.end(), pattern, pattern + sizeof pattern);
    int fd = ::mkstemp(temporary.data());  // created with mode 0600
    if (fd < 0) return false;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
    bool written = false;
    {
        CDicomFileStream file(sopClassUid, sopInstanceUid, tsExplicitLittle);
        file.open(temporary.data(), std::ios::out | std::ios::binary | std::ios::trunc);
        written = file.is_open() && file.WriteDataSet(dataSet);
        // Closed before the check, because the last buffered bytes are written here and a full
        // disk may show only now.
        file.close();
        written = written && !file.fail();
    }
    // On failure only the temporary file goes; an earlier tempDic.dic stays as it was.
    if (!written || std::rename(temporary.data(), (base + "tempDic.dic").c_str()) != 0) {
        std::remove(temporary.data());
        return false;
    }
    return true;
}

CDicomStoreReceiver::~CDicomStoreReceiver() { Stop(); }

bool CDicomStoreReceiver::Start(const DicomReceiverConfig& config) {
    if (m_thread.joinable()) return false;
    // Set before the thread starts, which then reads it without a lock.
    m_config = config;
    m_listen = dicom_store_receiver::listenOn(config.port);
    if (m_listen < 0) return false;
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    m_thread = std::thread([this] { Serve(); });
    return true;
}

// Blocks until the thread ends. Serve looks at the pipe only between connections, so an
// association in progress is finished first.
void CDicomStoreReceiver::Stop() {
    if (!m_thread.joinable()) return;
    char byte = 1;
    (void)!::write(m_wake[1], &byte, 1);
    // The descriptors may be closed only after this: the thread still polls them, and a closed
    // number could be reused for something else.
    m_thread.join();
    ::close(m_listen);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    m_listen = m_wake[0] = m_wake[1] = -1;
}

void CDicomStoreReceiver::Serve() {
    for (;;) {
        pollfd waits[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // Waits without limit; a failed wait, such as one interrupted by a signal, is simply
        // repeated.
        if (::poll(waits, 2, -1) < 0) continue;
        // Tested before the listening socket, so a stop wins over a connection already waiting.
        if (waits[1].revents != 0) return;
        if ((waits[0].revents & POLLIN) == 0) continue;
        int connection = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) ServeConnection(connection);
    }
}

// One association at a time: the server's store sub-operations come one
// association after the other.
void CDicomStoreReceiver::ServeConnection(int socket) {
    using namespace dicom_store_receiver;
    CDicomAssociation association;
    association.SetAllowedCallingAeTitles({m_config.serverAeTitle});
    association.SetAllowedCalledAeTitles({m_config.ownAeTitle});
    association.SetTimeout(m_config.timeoutSeconds);
    if (association.AttachConnection(socket) != 1) return;
    FileWriter writer(m_config.folder, m_stored);
    CDicomDataSet command;
    while (association.ReadMessage(command)) {
        const uint16_t field = command.GetUS(dicomcmd::kCommandField);
        const std::string sopClass = command.GetString(dicomcmd::kAffectedSopClass, dicomvr::UI);
        // Stays false for any command other than store and echo, which ends the association.
        bool answered = false;
        if (field == kStoreRequest)
            answered = CStoreProvider(&writer).HandleRequest(association, command, sopClass);
        else if (field == kEchoRequest)
            answered = CEchoProvider().HandleRequest(association, command, sopClass);
        if (!answered) break;
        // The same set takes the next message, so elements of this one must not remain in it.
        command.clear();
    }
}
