#pragma once
// The storage receiver that runs beside the query/retrieve dialog (a host
// stand-in; the DICOM library itself runs none): it accepts C-STORE only from
// the configured server's AE title to our own, and writes each received
// object as a Part 10 file "tempDic.dic" in a folder, atomically (a private
// temporary name, mode 0600, then renamed), where the retrieval loads it.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

struct DicomReceiverConfig {
    std::string port;           // listening port
    std::string ownAeTitle;     // the called AE title we answer to
    std::string serverAeTitle;  // the only calling AE title accepted
    std::string folder;         // where "tempDic.dic" goes
    uint32_t timeoutSeconds = 300;
};

class CDicomStoreReceiver {
public:
    CDicomStoreReceiver() = default;
    ~CDicomStoreReceiver();
    CDicomStoreReceiver(const CDicomStoreReceiver&) = delete;
    CDicomStoreReceiver& operator=(const CDicomStoreReceiver&) = delete;

    // Listens and serves in a thread of its own; false when the port cannot
    // be listened on (or the receiver runs already).
    bool Start(const DicomReceiverConfig& config);
    // Stops listening and waits for the thread.
    void Stop();
    bool Running() const { return m_thread.joinable(); }
    // Objects written so far.
    int StoredCount() const { return m_stored.load(); }

private:
    void Serve();
    void ServeConnection(int socket);

    DicomReceiverConfig m_config;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};  // a pipe that ends the wait for connections
    std::thread m_thread;
    std::atomic<int> m_stored{0};
};

// Writes a data set as "tempDic.dic" in the folder: a temporary file of
// mode 0600 in that folder, renamed over the name when complete. False
// (and nothing left behind) when anything fails.
bool DicomWriteReceivedObject(const std::string& folder, const std::string& sopClassUid,
                              const std::string& sopInstanceUid, const class CDicomDataSet& dataSet);
