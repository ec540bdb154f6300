// C-STORE of 200 images of 512 x 512 x 16 bits to dcmtk's storescp on
// 127.0.0.1, once by our client and once by dcmtk's storescu, in the same
// run; prints images per second of each and their ratio.
#include "data/DicomFile.h"
#include "dimse/DicomServices.h"
#include "net/DicomAssociation.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kImages = 200;
constexpr int kSide = 512;
const char* kSecondaryCapture = "1.2.840.10008.5.1.4.1.1.7";

std::filesystem::path g_folder;
std::vector<std::string> g_files;
std::string g_port;
// Images stored and seconds taken, over all iterations.
struct Rate {
    double images = 0;
    double seconds = 0;
    double PerSecond() const { return seconds > 0 ? images / seconds : 0; }
};
Rate g_ours;
Rate g_dcmtk;

std::string FreePort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(s);
    return std::to_string(ntohs(address.sin_port));
}

pid_t Spawn(const std::vector<std::string>& args) {
    pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

void WriteImages() {
    g_folder = std::filesystem::temp_directory_path() / ("orvantix-dicom-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_folder);
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 2);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 31);
    for (int n = 0; n < kImages; ++n) {
        std::string instance = "1.2.826.0.1.3680043.2.1125.88.1.1." + std::to_string(n + 1);
        CDicomDataSet set;
        set.InsertString(0x00080016, dicomvr::UI, kSecondaryCapture);
        set.InsertString(0x00080018, dicomvr::UI, instance);
        set.InsertString(0x00080060, dicomvr::CS, "OT");
        set.InsertString(0x00100010, dicomvr::PN, "Bench^Mark");
        set.InsertString(0x00100020, dicomvr::LO, "BENCH");
        set.InsertString(0x0020000D, dicomvr::UI, "1.2.826.0.1.3680043.2.1125.88.1");
        set.InsertString(0x0020000E, dicomvr::UI, "1.2.826.0.1.3680043.2.1125.88.1.1");
        set.InsertString(0x00200013, dicomvr::IS, std::to_string(n + 1));
        set.InsertUS(0x00280002, 1);
        set.InsertString(0x00280004, dicomvr::CS, "MONOCHROME2");
        set.InsertUS(0x00280010, kSide);
        set.InsertUS(0x00280011, kSide);
        set.InsertUS(0x00280100, 16);
        set.InsertUS(0x00280101, 16);
        set.InsertUS(0x00280102, 15);
        set.InsertUS(0x00280103, 0);
        set.InsertValue(0x7FE00010, dicomvr::OW, uint32_t(pixels.size()), pixels);
        auto path = g_folder / ("image" + std::to_string(n + 1) + ".dcm");
        CDicomFileStream file(kSecondaryCapture, instance, tsImplicitLittle);
        file.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
        file.WriteDataSet(set);
        g_files.push_back(path.string());
    }
}

// One association, every image read from its file and stored.
bool StoreWithOurClient() {
    CDicomAssociation association;
    association.SetCallingAeTitle("ORVANTIX");
    association.SetCalledAeTitle("STORESCP");
    association.SetApplicationContext("1.2.840.10008.3.1.1.1");
    association.AddAbstractSyntax("1.2.840.10008.1.1");
    association.AddAbstractSyntax(kSecondaryCapture);
    if (!association.Connect("127.0.0.1", g_port.c_str())) return false;
    CStoreService store(kSecondaryCapture);
    for (const auto& path : g_files) {
        CDicomFileStream file;
        file.open(path, std::ios::in | std::ios::binary);
        CDicomDataSet set;
        uint16_t status = 0xFFFF;
        if (!file.ReadDataSet(set) ||
            !store.SendRequest(association, set.GetString(0x00080018, dicomvr::UI), set, 0) ||
            !store.ReceiveResponse(status, association) || status != 0)
            return false;
    }
    association.Release();
    return true;
}

bool StoreWithStorescu() {
    std::vector<std::string> args = {"storescu", "-aet", "DCMTK", "-aec", "STORESCP", "127.0.0.1", g_port};
    args.insert(args.end(), g_files.begin(), g_files.end());
    pid_t pid = Spawn(args);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Run(benchmark::State& state, bool (*store)(), Rate* rate) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!store()) state.SkipWithError("the store failed");
        rate->seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rate->images += kImages;
    }
    state.counters["images_per_second"] = benchmark::Counter(double(kImages) * double(state.iterations()),
                                                            benchmark::Counter::kIsRate);
}

void BM_StoreOurClient(benchmark::State& state) { Run(state, StoreWithOurClient, &g_ours); }
void BM_StoreDcmtkStorescu(benchmark::State& state) { Run(state, StoreWithStorescu, &g_dcmtk); }

BENCHMARK(BM_StoreOurClient)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreDcmtkStorescu)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    WriteImages();
    // dcmtk's tools switch Nagle's algorithm off only when asked to; our
    // client always does. Without it every response waits for a delayed ACK.
    ::setenv("TCP_NODELAY", "1", 1);
    g_port = FreePort();
    pid_t server = Spawn({"storescp", "--ignore", "-aet", "STORESCP", g_port});
    ::usleep(500000);
    benchmark::RunSpecifiedBenchmarks();
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    std::filesystem::remove_all(g_folder);
    std::printf("our client: %.1f images/s, storescu: %.1f images/s, ratio (ours / storescu): %.2f\n",
                g_ours.PerSecond(), g_dcmtk.PerSecond(),
                g_dcmtk.PerSecond() > 0 ? g_ours.PerSecond() / g_dcmtk.PerSecond() : 0.0);
    benchmark::Shutdown();
    return 0;
}
