#pragma once
// Reports for the tests: copies of the shipped page template in the test's
// own folder, looked at with SQLite's own shell.
#include "orvtest/environment.h"
#include "orvtest/orvtest.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"

#include <afx/archive.h>
#include <afx/file.h>
#include <win/modal_answers.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

namespace reptest {

// The C library's time zone for the life of the object.
class Zone {
public:
    explicit Zone(const char* name) {
        variable_.emplace("TZ", name);
        tzset();
    }
    ~Zone() {
        variable_.reset();
        tzset();
    }

private:
    std::optional<orvtest::ScopedVariable> variable_;
};

inline std::filesystem::path shippedTemplate() { return orvtest::binDir() / "Report" / "General" / "Normal.zrt"; }

// A copy of the shipped template as `name` in `folder` (below the test's
// folder), made writable.
inline std::string copyTemplate(const std::string& name, const std::string& folder = "reports") {
    const std::filesystem::path dir = orvtest::tempDir() / folder;
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / name;
    std::filesystem::copy_file(shippedTemplate(), file, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    return file.string();
}

// The shell's output of the statements, run read-only.
inline std::string sqlite(const std::string& file, const std::string& sql) {
    const orvtest::ToolResult r = orvtest::runTool("sqlite3", {"-readonly", file, sql});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

inline void sqliteWrite(const std::string& file, const std::string& sql) {
    const orvtest::ToolResult r = orvtest::runTool("sqlite3", {file, sql});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// The error and location of the report exception that `work` throws; error
// 0 when it throws none.
struct Raised {
    int error = 0;
    long location = 0;
    std::string text;
};

inline Raised raisedBy(const std::function<void()>& work) {
    Raised r;
    try {
        work();
    } catch (CZylException* e) {
        r.error = repErrorNumber(e);
        r.location = e->GetErrorLocation();
        r.text = static_cast<const char*>(e->GetErrorText());
        e->Delete();
    }
    return r;
}

// The user profile, read and written with crudini; a missing key reads
// "<missing>".
inline std::string profilePath() { return (orvtest::homeDir() / "orvantix.ini").string(); }

inline std::string profileValue(const char* key, const char* section = "Report") {
    const orvtest::ToolResult r = orvtest::runTool("crudini", {"--get", profilePath(), section, key});
    return r.exitCode == 0 ? r.out.substr(0, r.out.find('\n')) : "<missing>";
}

inline void setProfileValue(const char* key, const std::string& value, const char* section = "Report") {
    std::filesystem::create_directories(orvtest::homeDir());
    const orvtest::ToolResult r = orvtest::runTool("crudini", {"--set", profilePath(), section, key, value});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// Runs a modal dialog (a CDialog or a common dialog); `step` looks at the
// window the user sees, drives it and names the button to press (0 leaves
// the dialog to end by itself). A second dialog fails the test.
template <class Dialog>
INT_PTR runModal(Dialog& dialog, const std::function<int(HWND)>& step) {
    struct Script {
        std::function<int(HWND)> step;
        int shown = 0;
    } script{step, 0};
    winSetModalDialogHandler(
        [](HWND shown, void* context) {
            auto* self = static_cast<Script*>(context);
            if (self->shown++ == 0) return self->step(shown);
            ADD_FAILURE() << "a second dialog showed";
            return int(IDCANCEL);
        },
        &script);
    const INT_PTR answer = dialog.DoModal();
    winSetModalDialogHandler(nullptr, nullptr);
    EXPECT_EQ(script.shown, 1);
    return answer;
}

// A file of that name in the test's folder.
inline std::string scratchPath(const std::string& name) { return (orvtest::tempDir() / name).string(); }

// Python's output of the script.
inline std::string runPython(const std::string& script) {
    const orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, {"-c", script});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

// Serialises the object into a new file.
inline void storeObject(CObject& object, const std::string& path) {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
}

// Loads the object from the file; how many bytes of it were read.
inline uint64_t loadObject(CObject& object, const std::string& path) {
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
    ar.Flush();
    return file.GetPosition();
}

// The bytes an archive stores through `write`.
inline std::vector<BYTE> archivedBytes(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const auto length = size_t(file.GetLength());
    BYTE* bytes = file.Detach();
    std::vector<BYTE> out(bytes, bytes + length);
    free(bytes);
    return out;
}

// The bytes of the page as the page model stores it.
inline std::vector<BYTE> storedPage(CZylReportModel& page) {
    return archivedBytes([&](CArchive& ar) { page.WritePageArchive(ar); });
}

// Writes the page as the page model stores it into a new file.
inline void storePage(CZylReportModel& page, const std::string& path) {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    page.WritePageArchive(ar);
    ar.Close();
}

// Reads the file as page 1; the report error it raised, if any.
inline Raised loadPage(CZylReportModel& page, const std::string& path) {
    return raisedBy([&] {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        page.ReadPageArchive(ar, CZylPageRecord(1), REP_READ_PAGE);
    });
}

// A new document from the shipped template in its own folder, open.
inline std::string openNewDocument(CZylReportModel& model, const std::string& folderName) {
    const std::string folder = (orvtest::tempDir() / folderName).string();
    std::filesystem::create_directories(folder);
    CZylReportDatabase& database = model.GetDatabase();
    database.CreateDocumentFile("2M38L8C1", shippedTemplate().string().c_str(), folder);
    const std::string path = database.GetPath();
    database.Open(path.c_str(), 1);
    model.SetReportType("Document");
    model.SetReportID("2M38L8C1");
    model.OpenReport(TRUE);
    return path;
}

// The report options as a test sets them, put back afterwards.
struct SavedOptions {
    SavedOptions() : saved(repGetModule().m_options.DocumentAutoZ) {
        CZylReportOptions& o = repGetModule().m_options;
        kept = {o.PageOrientation, o.PageSize, o.ShowGrid, o.ShowBorder, o.ShowHRuler, o.ShowVRuler, o.GridUnit,
                o.PrinterMarginsValid, o.DocumentUnit};
        keptMargins = {o.LeftMargin, o.RightMargin, o.TopMargin, o.BottomMargin};
        keptGrid = {o.GridDistanceX, o.GridDistanceY};
        keptZoom = o.Zoom;
    }
    ~SavedOptions() {
        CZylReportOptions& o = repGetModule().m_options;
        o.DocumentAutoZ = saved;
        std::tie(o.PageOrientation, o.PageSize, o.ShowGrid, o.ShowBorder, o.ShowHRuler, o.ShowVRuler, o.GridUnit,
                 o.PrinterMarginsValid, o.DocumentUnit) = kept;
        std::tie(o.LeftMargin, o.RightMargin, o.TopMargin, o.BottomMargin) = keptMargins;
        std::tie(o.GridDistanceX, o.GridDistanceY) = keptGrid;
        o.Zoom = keptZoom;
    }
    UINT saved;
    std::tuple<UINT, UINT, UINT, UINT, UINT, UINT, UINT, UINT, WORD> kept;
    std::tuple<double, double, double, double> keptMargins;
    std::tuple<float, float> keptGrid;
    double keptZoom;
};

}  // namespace reptest
