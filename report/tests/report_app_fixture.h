#pragma once
// A test application with an MDI main frame and the report module's
// document template, for the tests of the report document's life. Its
// questions are answered by script; the module's folders lie in the
// test's own folder.
#include "exports_documents.h"
#include "rep_doc_template.h"
#include "rep_util.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_fixture.h"
#include "report_module.h"

#include <afx/mdi.h>
#include <afx/winapp.h>
#include <orvtest/message_boxes.h>
#include <zylutil/messages.h>
#include <zylutil/profile.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <afx/commdlg.h>
#include <map>
#include <sstream>

namespace reptest {

namespace fs = std::filesystem;

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("ReportDocumentTest") {}
    // The path the report file dialog answers with; empty cancels.
    CString m_promptAnswer;
    // What each file dialog proposed: its folder and name.
    std::vector<CString> m_prompted;
    static INT_PTR answerFileDialog(CCommonDialog* dialog, void* context) {
        auto* file = static_cast<CFileDialog*>(dialog);
        auto* app = static_cast<TestApp*>(context);
        app->m_prompted.push_back(file->m_strInitialDir + "/" + file->m_strFileName);
        if (app->m_promptAnswer.IsEmpty()) return IDCANCEL;
        file->SetResult(app->m_promptAnswer);
        return IDOK;
    }
};

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool isEngineFile(const fs::path& path) {
    const std::string name = path.filename().string();
    for (const char* suffix : {"-wal", "-shm", "-lock"})
        if (name.size() > 4 && name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) == 0) return true;
    return false;
}

// Every file below the folder by its relative path, with its bytes; the
// database engine's own log and lock files aside.
inline std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !isEngineFile(entry.path()))
            files[fs::relative(entry.path(), folder).string()] = readFile(entry.path());
    return files;
}

inline std::string companionOf(const std::string& report) {
    std::string folder;
    CZylReportDatabase::MakeFilesFolderPath(folder, report);
    return folder;
}

// Names below the folder that the document must never leave behind.
inline std::vector<std::string> leftovers(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == "Temp" || (name.rfind("~$", 0) == 0 && !isEngineFile(entry.path())) || name.rfind("A1234567", 0) == 0 ||
            name.find(".restore") != std::string::npos || name.find(".replaced") != std::string::npos)
            found.push_back(entry.path().string());
    }
    return found;
}

class ReportDocuments : public ::testing::Test, protected orvtest::MessageBoxScript {
protected:
    void SetUp() override {
        app = new TestApp;
        AfxSetCommonDialogChooser(&TestApp::answerFileDialog, app);
        auto* frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main"));
        app->m_pMainWnd = frame;
        module().m_docTemplate = repMakeDocTemplate();
        app->AddDocTemplate(module().m_docTemplate);
        docs = orvtest::tempDir() / "docs";
        fs::create_directories(docs);
        fs::create_directories(orvtest::tempDir() / "templates");
        CZylReportOptions& options = module().m_options;
        options.DocumentDirectory = docs.string().c_str();
        options.UserTemplateDirectory = (orvtest::tempDir() / "templates").string().c_str();
        options.TemplateFile = shippedTemplate().string().c_str();
        module().m_readOnlyRequest = -1;
    }

    void TearDown() override {
        if (repGetCurrentDoc(TRUE)) {
            answerWhenEmpty = IDNO;
            repCloseDocument();
        }
        winSetKeyDown(VK_SHIFT, false);
        AfxSetCommonDialogChooser(nullptr, nullptr);
        app->m_pMainWnd->DestroyWindow();
        orvtest::drainQueue();
        module().m_docTemplate = nullptr;
        CZylReportOptions& options = module().m_options;
        options.DocumentDirectory = options.UserTemplateDirectory = options.TemplateFile = "";
        delete app;
    }

    static CZylReportModule& module() { return repGetModule(); }
    static CZylReportDoc& doc() { return *repGetCurrentDoc(FALSE); }
    static CZylReportModel& model() { return doc().GetModel(); }

    // A report with three pages, saved as `name` in the document folder and
    // closed.
    std::string savedReport(const std::string& name) {
        EXPECT_EQ(repNewDocument(0, nullptr), 0);
        model().AppendPage(FALSE, -2);
        model().AppendPage(FALSE, -2);
        const std::string path = (docs / name).string();
        EXPECT_TRUE(repSaveDocument(path.c_str()));
        EXPECT_TRUE(repCloseDocument());
        return path;
    }

    TestApp* app = nullptr;
    fs::path docs;
};

}  // namespace reptest
