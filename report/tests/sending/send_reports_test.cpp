// Sending reports: the host's send event raised as the host raises it, and
// what the module answers: its report windows as send entries, the format
// text, and a copy of the report (RTF or container, opened with olefile) in
// a folder of the user's alone that the next send and the module's end
// remove. A copy that failed reaches the host as no file.
#include "report_app_fixture.h"
#include "send_reports.h"
#include "send_settings.h"

#include <hosa/hooks.h>
#include <hosa/send.h>
#include <zylmain/documents.h>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace reptest;
namespace fs = std::filesystem;

namespace {

// What the exporter of a test was asked, and what it does.
struct ExporterCalls {
    // The window and the target path of each call, in order.
    std::vector<std::pair<HWND, std::string>> calls;
    // Its result becomes the exporter's result, so a test can play success or failure by replacing
    // it.
    std::function<int(const std::string&)> write;
};
// The exporter callback carries no context, so it reaches the fixture's record through this
// pointer, which is valid only between SetUp and TearDown.
ExporterCalls* g_calls = nullptr;

// The host's own handler at the end of the chain: counts the requests that
// the module passed on.
int g_passedOn = 0;
LRESULT CALLBACK hostEnd(LPARAM) {
    ++g_passedOn;
    return 1;
}

// The call is noted before the writer runs, so a failed export counts as well.
int recordingExporter(HWND window, LPCSTR path) {
    g_calls->calls.emplace_back(window, path);
    return g_calls->write(path);
}

class Sending : public ReportDocuments {
protected:
    // The chain is set up with the host's handler before the module joins, which leaves that
    // handler at the end, where it sees what the module passes on. The counter is global and is
    // reset for each test.
    void SetUp() override {
        ReportDocuments::SetUp();
        g_passedOn = 0;
        menuInitHook(MH_SENDFILES, &hostEnd);
        ASSERT_TRUE(repJoinSendHook());
        g_calls = &calls;
        calls.write = [](const std::string& path) {
            std::ofstream(path) << "{\\rtf1 copy}";
            return 1;
        };
        previous = repSetSendExporter(&recordingExporter);
    }
    // Some tests have already left the hook by themselves, so repLeaveSendHook has to bear a
    // second call here.
    void TearDown() override {
        repSetSendExporter(previous);
        repLeaveSendHook();
        menuExitHook(MH_SENDFILES);
        g_calls = nullptr;
        ReportDocuments::TearDown();
    }

    // Reads the settings first and changes one field, so that the other send settings keep their
    // values.
    static void setFormat(int containers) {
        RepSendSettings settings = repReadSendSettings();
        settings.containers = containers;
        repWriteSendSettings(settings);
    }

    // The host's listing: the entries the modules appended.
    std::vector<tagHOSASENDENTRY> list(DWORD flags, int* row, const char** format = nullptr) {
        tagHOSASENDLIST entries{};
        tagHOSASENDREQ request{};
        request.nFlags = flags;
        request.pEntries = &entries;
        request.pRow = row;
        menuCallFirstHook(MH_SENDFILES, reinterpret_cast<LPARAM>(&request));
        // The entries are copied out before HOSASendFreeList releases the module's block. With
        // nothing listed the range is empty.
        std::vector<tagHOSASENDENTRY> listed(entries.pEntries, entries.pEntries + entries.nCount);
        HOSASendFreeList(&entries);
        // Callers read this text after the list has been freed, so it must not live inside the
        // entries.
        if (format) *format = request.pszFormat;
        return listed;
    }

    // The host's preparing of one entry: the files the module handed back.
    std::vector<std::string> prepare(tagHOSASENDENTRY entry, DWORD flags) {
        // The entry is taken by value because the request wants a pointer it may write through;
        // the caller's entry stays as listed and can be used for a second send.
        UINT count = 0;
        tagHOSASENDREQ request{};
        request.nFlags = HOSASEND_PREPARE | flags;
        request.pCurrent = &entry;
        request.pFileCount = &count;
        menuCallFirstHook(MH_SENDFILES, reinterpret_cast<LPARAM>(&request));
        std::vector<std::string> files;
        // The names lie in one block of slots of MAX_PATH bytes each: the file with index 1 starts
        // at byte MAX_PATH, however short the first name is.
        for (UINT i = 0; request.pFileNames && i < count; ++i) files.emplace_back(request.pFileNames + i * MAX_PATH);
        // Pointer and count must agree: no file means a null pointer and not an empty block.
        EXPECT_EQ(request.pFileNames != nullptr, count > 0);
        HOSASendFreeFileNames(request.pFileNames);
        return files;
    }

    // An open report saved as Week 12.zrd, listed for sending.
    tagHOSASENDENTRY listedReport() {
        // The checks are EXPECT because an ASSERT can't be used in a function that returns a
        // value. If nothing was listed the caller gets a zeroed entry.
        const std::string path = savedReport("Week 12.zrd");
        EXPECT_TRUE(repOpenDocument(path.c_str()));
        int row = 0;
        const std::vector<tagHOSASENDENTRY> entries = list(kListing, &row);
        EXPECT_EQ(entries.size(), 1u);
        return entries.empty() ? tagHOSASENDENTRY{} : entries[0];
    }

    // A full listing by a host that takes documents and RTF. Without HOSASEND_DOCUMENTS the module
    // lists nothing; without HOSASEND_RTF it falls back to a container.
    static constexpr DWORD kListing = HOSASEND_LIST | HOSASEND_ALLWINDOWS | HOSASEND_DOCUMENTS | HOSASEND_RTF;
    ExporterCalls calls;
    REPSENDEXPORTER previous = nullptr;
};

// lstat does not follow links, so a symbolic link to a folder fails the directory test. The folder
// must also belong to the effective user and have exactly the permissions 0700.
bool isPrivateFolder(const std::string& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0777) == 0700;
}

}  // namespace

TEST_F(Sending, TheOpenReportIsListedAsAnEntryOfTheModuleWithItsFormat) {
    const std::string path = savedReport("Week 12.zrd");
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    const HWND window = docGetFirstWindow(DOCTYPE_REPORT);
    ASSERT_NE(window, nullptr);
    const struct {
        int containers;
        DWORD flags;
        const char* details;
    } cases[] = {{1, kListing, "Report Container (*.zrc)"},
                 {0, kListing, "Rich Text Files (*.rtf)"},
                 // Documents not wanted: the module lists nothing.
                 {1, HOSASEND_LIST | HOSASEND_ALLWINDOWS, nullptr}};
    for (const auto& c : cases) {
        setFormat(c.containers);
        // The row is the host's running position: the entry takes 4 and the module moves it on to
        // 5. When nothing is listed it must stay 4.
        int row = 4;
        const char* format = nullptr;
        const std::vector<tagHOSASENDENTRY> entries = list(c.flags, &row, &format);
        // Null details mark the case in which no entry is expected.
        if (!c.details) {
            EXPECT_TRUE(entries.empty());
            EXPECT_EQ(row, 4);
            continue;
        }
        ASSERT_EQ(entries.size(), 1u) << c.details;
        EXPECT_EQ(entries[0].hWindow, window);
        EXPECT_STREQ(entries[0].szTitle, "Week 12");
        EXPECT_STREQ(entries[0].szDetails, c.details);
        EXPECT_EQ(entries[0].wFlags, HOSASENDENTRY_BYMODULE | HOSASENDENTRY_REPORT);
        EXPECT_EQ(entries[0].nRow, 4);
        EXPECT_EQ(row, 5);
        ASSERT_NE(format, nullptr);
        EXPECT_STREQ(format, c.details);
    }
    // Each request went on to the rest of the chain.
    EXPECT_EQ(g_passedOn, 3);
}

TEST_F(Sending, TheFormatIsDescribedByTheSettingTheHostAndTheKindOfReport) {
    const std::string path = savedReport("Week 12.zrd");
    ASSERT_TRUE(repOpenDocument(path.c_str()));
    // RTF needs both sides: the setting must be 0 and the host must pass HOSASEND_RTF. If either
    // is missing the text names the container.
    const struct {
        int containers;
        DWORD flags;
        const char* format;
    } cases[] = {{0, HOSASEND_DESCRIBE | HOSASEND_DOCUMENTS | HOSASEND_RTF, "Rich Text Files (*.rtf)"},
                 {0, HOSASEND_DESCRIBE | HOSASEND_DOCUMENTS, "Report Container (*.zrc)"},
                 {1, HOSASEND_DESCRIBE | HOSASEND_DOCUMENTS | HOSASEND_RTF, "Report Container (*.zrc)"}};
    for (const auto& c : cases) {
        setFormat(c.containers);
        // Describing needs neither a list nor a row, so the request carries only its flags.
        tagHOSASENDREQ request{};
        request.nFlags = c.flags;
        menuCallFirstHook(MH_SENDFILES, reinterpret_cast<LPARAM>(&request));
        ASSERT_NE(request.pszFormat, nullptr) << c.format;
        EXPECT_STREQ(request.pszFormat, c.format);
    }
}

TEST_F(Sending, AnRtfCopyIsWrittenIntoAPrivateFolderThatTheNextSendRemoves) {
    setFormat(0);
    const tagHOSASENDENTRY entry = listedReport();
    const std::vector<std::string> files = prepare(entry, HOSASEND_RTF);
    ASSERT_EQ(files.size(), 1u);
    // Kept as a copy, since the folder is looked for again after the next listing has removed it.
    const std::string folder = repSendFolder();
    // The copy is named after the report, with the ending of the format in place of ".zrd".
    EXPECT_EQ(files[0], folder + "/Week 12.rtf");
    EXPECT_TRUE(isPrivateFolder(folder));
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(calls.calls[0].first, entry.hWindow);
    EXPECT_EQ(readFile(files[0]), "{\\rtf1 copy}");
    // The next send starts with a listing: the copies of this one go.
    int row = 0;
    list(kListing, &row);
    EXPECT_FALSE(fs::exists(folder));
    // Without the host's taking RTF the copy is a container, whatever the setting.
    const std::vector<std::string> container = prepare(entry, 0);
    ASSERT_EQ(container.size(), 1u);
    EXPECT_EQ(fs::path(container[0]).filename(), "Week 12.zrc");
    // The module's end removes them too.
    repLeaveSendHook();
    // Looks at the parent, because the folder itself has to go and not just the copy in it.
    EXPECT_FALSE(fs::exists(fs::path(container[0]).parent_path()));
}

TEST_F(Sending, AContainerCopyOpensInOlefile) {
    setFormat(1);
    // The module's own step: the report packed as it is on disk.
    repSetSendExporter(nullptr);
    const tagHOSASENDENTRY entry = listedReport();
    const std::vector<std::string> files = prepare(entry, HOSASEND_RTF);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::path(files[0]).filename(), "Week 12.zrc");
    EXPECT_TRUE(isPrivateFolder(fs::path(files[0]).parent_path()));
    // Looks for the report under its own file name and for its companion folder, in whose name the
    // dot has become an underscore: "Week 12.zrd" gives "Week 12_zrd_files". It has to run before
    // the hook is left, which deletes the container.
    const std::string entries =
        runPython("import olefile\n"
                  "ole = olefile.OleFileIO(r'" + files[0] + "')\n"
                  "print(ole.exists('Week 12.zrd'), ole.exists('Week 12_zrd_files/globals.bin'))\n");
    EXPECT_EQ(entries, "True True\n");
    repLeaveSendHook();
    EXPECT_FALSE(fs::exists(files[0]));
}

TEST_F(Sending, APageTemplateReportGoesAsATemplateContainer) {
    setFormat(1);
    // The first argument selects the kind of report: 1 gives the page template, where the export
    // tests pass 0 for an ordinary report.
    ASSERT_EQ(repNewDocument(1, nullptr), 0);
    const std::string path = (docs / "Plates.zrt").string();
    ASSERT_TRUE(repSaveDocument(path.c_str()));
    int row = 0;
    const char* format = nullptr;
    const std::vector<tagHOSASENDENTRY> entries = list(kListing, &row, &format);
    ASSERT_EQ(entries.size(), 1u);
    // This request names no entry, so the template format can come only from the report that is
    // open.
    tagHOSASENDREQ describe{};
    describe.nFlags = HOSASEND_DESCRIBE | HOSASEND_DOCUMENTS | HOSASEND_RTF;
    menuCallFirstHook(MH_SENDFILES, reinterpret_cast<LPARAM>(&describe));
    EXPECT_STREQ(describe.pszFormat, "Template Container (*.ztc)");
    const std::vector<std::string> files = prepare(entries[0], HOSASEND_RTF);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::path(files[0]).filename(), "Plates.ztc");
}

TEST_F(Sending, TheRtfExportWritesTheRtfCopy) {
    setFormat(0);
    // Null puts the module's own exporter back in place of the recorder, so this copy is really
    // exported.
    repSetSendExporter(nullptr);
    const tagHOSASENDENTRY entry = listedReport();
    const std::vector<std::string> files = prepare(entry, HOSASEND_RTF);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::path(files[0]).filename(), "Week 12.rtf");
    // rfind with position 0 can match only at the start, so this checks that the file begins with
    // the RTF header and leaves the rest open.
    EXPECT_EQ(readFile(files[0]).rfind("{\\rtf1", 0), 0u);
}

TEST_F(Sending, AFailedCopyReachesTheHostAsNoFile) {
    setFormat(0);
    const tagHOSASENDENTRY entry = listedReport();
    // The second case leaves a part of a file behind, which must be deleted. The third returns
    // success without a file, so the module can't rely on the result alone and has to look for the
    // file.
    const struct {
        const char* what;
        std::function<int(const std::string&)> write;
    } cases[] = {{"failed", [](const std::string&) { return 0; }},
                 {"failed after a part", [](const std::string& path) {
                      std::ofstream(path) << "{\\rtf1 par";
                      return 0;
                  }},
                 {"no file though it said done", [](const std::string&) { return 1; }}};
    for (const auto& c : cases) {
        calls.write = c.write;
        EXPECT_TRUE(prepare(entry, HOSASEND_RTF).empty()) << c.what;
        // is_empty throws for a missing path, so the folder has to outlast a failed copy, with
        // nothing in it.
        EXPECT_TRUE(fs::is_empty(repSendFolder())) << c.what;
    }
}

TEST_F(Sending, EntriesOfOtherModulesAndOtherWindowsAreLeftAlone) {
    setFormat(0);
    tagHOSASENDENTRY entry = listedReport();
    tagHOSASENDENTRY foreign = entry;
    // Without HOSASENDENTRY_REPORT the entry is not the module's, even though its window is the
    // report's.
    foreign.wFlags = HOSASENDENTRY_BYMODULE;
    EXPECT_TRUE(prepare(foreign, HOSASEND_RTF).empty());
    tagHOSASENDENTRY notReport = entry;
    // The opposite case: the flags are right, but the window is the main frame and not a report.
    notReport.hWindow = app->m_pMainWnd->m_hWnd;
    EXPECT_TRUE(prepare(notReport, HOSASEND_RTF).empty());
    // Both entries have to be turned away before the exporter is reached, not merely yield no
    // file.
    EXPECT_TRUE(calls.calls.empty());
}
