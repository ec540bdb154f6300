/*
 * Builds the surroundings the spectrum module needs and takes them down again. SetUp registers
 * stub answers for host events and makes the application and main frame, but leaves the module
 * unstarted, so a test can write profile values first and then call start. The slot, load and save
 * helpers take slot numbers from 1 and turn them into the module's indexes from 0. TearDown leaves
 * the module before its graph page, main window and application go.
 */
#include "spectra_fixture.h"

#include <fstream>
#include <sstream>

#include "commands.h"
#include "hosa/hooks.h"
#include "hosa/host.h"
#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylbase/file_types.h"
#include "zylgal/tab_container.h"
#include "zylutil/recorder.h"

namespace {

LRESULT CALLBACK answerDone(LPARAM) { return 1; }
LRESULT CALLBACK answerNone(LPARAM) { return 0; }

constexpr UINT kDoneEvents[] = {14005, 14006, 14014, 14019, 14008, 14024};
constexpr UINT kNoneEvents[] = {14041, 14058};

// The address of this function finds the binary the test is built into, which the module is then
// started with.
HINSTANCE self() { return winModuleFromAddress(reinterpret_cast<const void*>(&self)); }

}  // namespace

void SpectraFixture::SetUp() {
    for (UINT e : kDoneEvents) menuInitHook(e, &answerDone);
    for (UINT e : kNoneEvents) menuInitHook(e, &answerNone);
    app = new CWinApp("SpectraTest");
    app->m_pDocManager = new CDocManager;
    mainFrame = new CMDIFrameWnd;
    ASSERT_TRUE(mainFrame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700)));
    app->m_pMainWnd = mainFrame;
    hosa::setMainWindow(mainFrame->m_hWnd);
}

void SpectraFixture::start(WORD slotCount, bool window, bool manager) {
    // Made before the module starts; without a manager page stays null and activate fails its
    // check.
    if (manager) page = std::make_unique<zylgaltest::TestPage>(TBTYPE_GRAPH, slotCount);
    ASSERT_TRUE(vurModuleInit(self()));
    // Set only after a successful start, so TearDown does not leave a module that never came up.
    started = true;
    if (window) {
        ASSERT_TRUE(menuCallFirstHook(14014, 0));
        drainQueue();
    }
}

void SpectraFixture::TearDown() {
    if (started) vurModuleExit();
    page.reset();
    zylgal::destroyContainer();
    if (mainFrame) mainFrame->DestroyWindow();
    drainQueue();
    delete app;
    for (UINT e : kDoneEvents) menuExitHook(e);
    for (UINT e : kNoneEvents) menuExitHook(e);
    recEnable(FALSE);
}

void SpectraFixture::recordMessages() {
    answerByText = [this](const std::string& text) {
        messages.push_back(text);
        return IDOK;
    };
}

void SpectraFixture::fill(WORD number, const std::vector<double>& values, double xStart, double xStep,
                          const char* title) {
    // The end of 0 does not count because a given step settles it; step 0 with start 0 would be
    // refused.
    ASSERT_TRUE(vurSetSpectrum(number, xStart, 0, xStep, static_cast<DWORD>(values.size()), title, "eV", "counts", "",
                               "", values.data()));
}

// The number must be at least 1, since 0 would wrap to index 65535.
tagSPCSLOT& SpectraFixture::slot(WORD number) { return *vurSlot(static_cast<WORD>(number - 1)); }

void SpectraFixture::activate(WORD number) {
    ASSERT_TRUE(page);
    page->setRole(TBROLE_CURRENT, number);
}

std::string SpectraFixture::path(const std::string& name) const { return (orvtest::tempDir() / name).string(); }

void SpectraFixture::write(const std::string& file, const std::string& bytes) { orvtest::writeFile(file, bytes); }

std::string SpectraFixture::read(const std::string& file) { return orvtest::readFile(file); }

BOOL SpectraFixture::load(BOOL (*reader)(CFile&, WORD), const std::string& file, WORD number) {
    CFile f;
    if (!f.Open(file.c_str(), CFile::modeRead | CFile::typeBinary)) return FALSE;
    return reader(f, static_cast<WORD>(number - 1));
}

BOOL SpectraFixture::save(BOOL (*writer)(CFile&, WORD), const std::string& file, WORD number) {
    CFile f;
    if (!f.Open(file.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return FALSE;
    const BOOL done = writer(f, static_cast<WORD>(number - 1));
    f.Close();
    return done;
}
