// C-STORE to dcmtk's storescp on 127.0.0.1, by our client and by dcmtk's
// storescu alternately, in the same run: 200 images of 512 x 512 x 16 bits,
// and 1,000 images of 256 x 256 x 8 bits (the cost per message). Each case
// runs at least five times per side; the medians of images per second and
// their ratio are printed.
#include "data/DicomFile.h"
#include "dimse/DicomServices.h"
#include "net/DicomAssociation.h"
#include "runs.h"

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

// Measures how fast two DICOM clients send the same files to one storescp process over the
// loopback interface. main writes the files, picks the port and starts the server before the
// benchmarks run, because both clients take their input from g_cases and g_port. BM_Store adds a
// rate per client and iteration to g_rates, and main prints the medians once the server has ended.
// Reading the files counts for both sides, and for storescu so does starting its process.
const char* kSecondaryCapture = "1.2.840.10008.5.1.4.1.1.7";

// One set of images to store.
struct Case {
    // Also the key under which the rates are added to g_rates and looked up again.
    const char* name;
    int images;
    int side;
    int bits;
    // Empty until WriteImages fills it with the paths that both clients send.
    std::vector<std::string> files;
};

// A position in this array is the benchmark's argument and also the case number in file names and
// UIDs, so a new entry needs its own Arg on BM_Store.
Case g_cases[] = {
    {"512 x 512 x 16 bits, 200 images", 200, 512, 16, {}},
    {"256 x 256 x 8 bits, 1000 images", 1000, 256, 8, {}},
};

std::filesystem::path g_folder;
std::string g_port;
benchruns::Figures g_rates;  // images per second, by case and side

// Binding to port 0 lets the system choose a free port, which getsockname then reads back. The
// socket is closed so that storescp can bind the number itself.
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

// Returns at once with the child's process id; the caller has to wait for it. If the program
// cannot be started, the child exits with 127, which StoreWithStorescu sees as a failure.
pid_t Spawn(const std::vector<std::string>& args) {
    pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // Runs in the child only, so the tools' messages vanish while the benchmark's own output
        // stays.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

void WriteImages(Case& c, int caseNumber) {
    const size_t bytesPerPixel = size_t(c.bits / 8);
    std::vector<uint8_t> pixels(size_t(c.side) * c.side * bytesPerPixel);
    // The product is cut to a byte, so the values run 0, 31, 62 up to 248 and then wrap to 23; the
    // pattern repeats after 256 bytes.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 31);
    // Despite its name this text is stored as the study UID (0020,000D); the series UID appends .1
    // and the instance UID a further number. The fifth image of the second case thus ends in
    // 88.2.1.5.
    const std::string series = "1.2.826.0.1.3680043.2.1125.88." + std::to_string(caseNumber + 1);
    for (int n = 0; n < c.images; ++n) {
        std::string instance = series + ".1." + std::to_string(n + 1);
        CDicomDataSet set;
        // The elements are inserted in ascending tag order, the order a DICOM data set must have.
        set.InsertString(0x00080016, dicomvr::UI, kSecondaryCapture);
        set.InsertString(0x00080018, dicomvr::UI, instance);
        set.InsertString(0x00080060, dicomvr::CS, "OT");
        set.InsertString(0x00100010, dicomvr::PN, "Bench^Mark");
        set.InsertString(0x00100020, dicomvr::LO, "BENCH");
        set.InsertString(0x0020000D, dicomvr::UI, series);
        set.InsertString(0x0020000E, dicomvr::UI, series + ".1");
        set.InsertString(0x00200013, dicomvr::IS, std::to_string(n + 1));
        set.InsertUS(0x00280002, 1);
        set.InsertString(0x00280004, dicomvr::CS, "MONOCHROME2");
        set.InsertUS(0x00280010, uint16_t(c.side));
        set.InsertUS(0x00280011, uint16_t(c.side));
        set.InsertUS(0x00280100, uint16_t(c.bits));
        set.InsertUS(0x00280101, uint16_t(c.bits));
        // The high bit counts from 0, so it is 15 for 16-bit pixels and 7 for 8-bit ones.
        set.InsertUS(0x00280102, uint16_t(c.bits - 1));
        set.InsertUS(0x00280103, 0);
        // All images of a case share the same pixels: 524,288 bytes each for 512 x 512 x 16 bits,
        // 65,536 for 256 x 256 x 8 bits.
        set.InsertValue(0x7FE00010, c.bits == 8 ? dicomvr::OB : dicomvr::OW, uint32_t(pixels.size()), pixels);
        auto path = g_folder / ("case" + std::to_string(caseNumber) + "-image" + std::to_string(n + 1) + ".dcm");
        // The stream gets the same class and instance UIDs as the data set; the two must stay
        // equal.
        CDicomFileStream file(kSecondaryCapture, instance, tsImplicitLittle);
        file.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
        file.WriteDataSet(set);
        c.files.push_back(path.string());
    }
}

// One association, every image read from its file and stored.
bool StoreWithOurClient(const Case& c) {
    CDicomAssociation association;
    association.SetCallingAeTitle("ORVANTIX");
    association.SetCalledAeTitle("STORESCP");
    association.SetApplicationContext("1.2.840.10008.3.1.1.1");
    association.AddAbstractSyntax("1.2.840.10008.1.1");
    association.AddAbstractSyntax(kSecondaryCapture);
    if (!association.Connect("127.0.0.1", g_port.c_str())) return false;
    CStoreService store(kSecondaryCapture);
    for (const auto& path : c.files) {
        CDicomFileStream file;
        file.open(path, std::ios::in | std::ios::binary);
        CDicomDataSet set;
        // Starts at a value other than 0, so a status that was never filled in cannot pass for
        // success.
        uint16_t status = 0xFFFF;
        // The steps run in order and stop at the first failure. The next image is sent only after
        // the response to this one, so each image costs a full round trip, which dominates with
        // many small images.
        if (!file.ReadDataSet(set) ||
            !store.SendRequest(association, set.GetString(0x00080018, dicomvr::UI), set, 0) ||
            !store.ReceiveResponse(status, association) || status != 0)
            return false;
    }
    association.Release();
    return true;
}

bool StoreWithStorescu(const Case& c) {
    std::vector<std::string> args = {"storescu", "-aet", "DCMTK", "-aec", "STORESCP", "127.0.0.1", g_port};
    args.insert(args.end(), c.files.begin(), c.files.end());
    pid_t pid = Spawn(args);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // True only for a normal exit with code 0; death by a signal counts as a failed store.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Images per second of one store, or 0 when it failed.
double Rate(const Case& c, bool (*store)(const Case&)) {
    auto start = std::chrono::steady_clock::now();
    if (!store(c)) return 0;
    // 200 images stored in 4 seconds give 50.
    return c.images / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration stores the case once with each client, ours first.
void BM_Store(benchmark::State& state) {
    const Case& c = g_cases[state.range(0)];
    for (auto _ : state) {
        // The two initialisers are evaluated from left to right, so our client always finishes
        // before storescu starts and they never compete for the server.
        const double ours = Rate(c, StoreWithOurClient), theirs = Rate(c, StoreWithStorescu);
        if (ours == 0 || theirs == 0) state.SkipWithError("a store failed");
        g_rates.Add(c.name, "ours", ours);
        g_rates.Add(c.name, "storescu", theirs);
    }
    state.SetLabel(c.name);
}

// The fixed iteration count keeps the library from choosing its own, so one iteration is exactly
// one run per side.
BENCHMARK(BM_Store)->Arg(0)->Arg(1)->Iterations(benchruns::RunCount())->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    g_folder = std::filesystem::temp_directory_path() / ("orvantix-dicom-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_folder);
    for (int n = 0; n < int(std::size(g_cases)); ++n) WriteImages(g_cases[n], n);
    // dcmtk's tools switch Nagle's algorithm off only when asked to; our
    // client always does. Without it every response waits for a delayed ACK.
    ::setenv("TCP_NODELAY", "1", 1);
    g_port = FreePort();
    // Started after TCP_NODELAY is set, since a child inherits the environment of that moment.
    // With --ignore the server receives the images but does not store them. The pause that follows
    // gives it time to listen before the first connection.
    pid_t server = Spawn({"storescp", "--ignore", "-aet", "STORESCP", g_port});
    ::usleep(500000);
    benchmark::RunSpecifiedBenchmarks();
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    std::filesystem::remove_all(g_folder);
    for (const Case& c : g_cases) {
        const double ours = g_rates.Median(c.name, "ours"), theirs = g_rates.Median(c.name, "storescu");
        // A case left out by a benchmark filter has no runs and gets no line.
        if (g_rates.Runs(c.name, "ours") == 0) continue;
        // These are rates, not times, so a ratio above 1 means that our client is faster.
        std::printf("%s, medians of %zu runs: our client %.1f images/s, storescu %.1f images/s, "
                    "ratio (ours / storescu) %.2f\n",
                    c.name, g_rates.Runs(c.name, "ours"), ours, theirs, theirs > 0 ? ours / theirs : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
