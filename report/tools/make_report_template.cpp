// Makes the page template "Normal.zrt" that every new report copies: the
// tables and fields of a report database, one Settings row, no pages.
//
// Usage: make_report_template OUTPUT
#include <dao/constants.h>
#include <dao/dao.h>
#include <dao/errors.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace {

struct Column {
    const char* name;
    int type;
    int size = 0;
    bool counter = false;
};

CdbField fieldOf(const Column& c) {
    CdbField f;
    f.Name = c.name;
    f.Type = c.type;
    f.Size = c.size;
    if (c.counter) f.Attributes |= dao::dbAutoIncrField;
    f.AllowZeroLength = c.type == dao::dbText || c.type == dao::dbMemo;
    return f;
}

void addTable(CdbDatabase& db, const char* name, std::initializer_list<Column> columns) {
    CdbTableDef def;
    def.Name = name;
    for (const Column& c : columns) def.Fields.push_back(fieldOf(c));
    db.AppendTableDef(def);
}

constexpr int kLong = dao::dbLong;
constexpr int kText = dao::dbText;

void makeTables(CdbDatabase& db) {
    addTable(db, "Settings",
             {{"FileVersion", kText, 20}, {"ReportID", kText, 8}, {"ReportType", kText, 19},
              {"DefaultPageTemplate", kText, 100}, {"ExtFilesDir", kText, 259}, {"Location", kText, 255},
              {"Author", kText, 255}, {"Title", kText, 255}, {"Info1", kText, 255}, {"Info2", kText, 255},
              {"Info3", kText, 255}});
    addTable(db, "Pages",
             {{"PageID", kLong, 0, true}, {"PageNumber", kLong}, {"PageFile", kText, 259}, {"PageTemplateID", kLong},
              {"Deleted", kLong}, {"AutoNumberCount", kLong}});
    // A live page number is taken once in a page template; deleted pages
    // (number -1) differ in their deletion number, template pages
    // (0x80000062) in their page template, so any number of both coexist.
    db.AppendIndex("Pages", CdbIndex{"PrimaryKey", {"PageTemplateID", "PageNumber", "Deleted"}, true});
    addTable(db, "PageTemplates", {{"PageTemplateID", kLong}, {"TemplateName", kText, 50}, {"Deleted", kLong}});
    addTable(db, "CompTemplates",
             {{"TemplateID", kLong, 0, true}, {"TemplateName", kText, 50}, {"TemplateType", kLong}, {"Deleted", kLong}});
    addTable(db, "Images",
             {{"ImageID", kLong, 0, true}, {"ImageFile", kText, 255}, {"ImagePath", kText, 259}, {"ImageFrame", kLong},
              {"LinkType", kLong}, {"DatabaseLinkID", kLong}, {"ThumbnailFile", kText, 255},
              {"ThumbnailPath", kText, 259}, {"Deleted", kLong}});
    addTable(db, "PageImage", {{"PageID", kLong}, {"ImageID", kLong}});
    addTable(db, "DatabaseLinks", {{"DatabaseLinkID", kLong, 0, true}, {"DatabaseID", kLong}, {"RecordID", kLong}});
    addTable(db, "Databases", {{"DatabaseID", kLong, 0, true}, {"DBID", kText, 50}, {"DatabaseFile", kText, 259}});
    addTable(db, "Variables", {{"VariableName", kText, 50}, {"VariableText", dao::dbMemo}});
}

void addSettingsRow(CdbDatabase& db) {
    auto settings = db.OpenRecordset("Settings", dao::dbOpenDynaset, 0);
    settings->AddNew();
    const std::pair<const char*, const char*> values[] = {
        {"FileVersion", "1.01.113"}, {"ReportID", "00300800"}, {"ReportType", "Template"},
        {"DefaultPageTemplate", "empty"}, {"ExtFilesDir", ""}, {"Location", ""}, {"Author", ""},
        {"Title", ""}, {"Info1", ""}, {"Info2", ""}, {"Info3", ""}};
    for (const auto& [name, value] : values) settings->SetField(name, dao::Value::text(value));
    settings->Update();
    settings->Close();
}

// Pages made without a template name the empty one; its row lets their
// rows join their template like all others.
void addEmptyTemplateRow(CdbDatabase& db) {
    auto templates = db.OpenRecordset("PageTemplates", dao::dbOpenDynaset, 0);
    templates->AddNew();
    templates->SetField("PageTemplateID", dao::Value::longValue(0));
    templates->SetField("TemplateName", dao::Value::text("empty"));
    templates->SetField("Deleted", dao::Value::longValue(0));
    templates->Update();
    templates->Close();
}

// The engine keeps its files in a write-ahead log; the shipped file goes
// back to a plain rollback journal so that a copy opens read-only from a
// folder where no log can be made.
bool useRollbackJournal(const std::string& path) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "PRAGMA journal_mode = DELETE; VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_report_template OUTPUT\n");
        return 2;
    }
    const std::string path = argv[1];
    std::filesystem::remove(path);
    try {
        CdbDBEngine engine(dao::dbUseJet, true);
        engine.SetSystemDB("system.mdw");
        engine.Start();
        auto workspace = engine.CreateWorkspace("template", "admin", "");
        auto db = workspace->CreateDatabase(path, dao::dbLangGeneral, 0);
        makeTables(*db);
        addSettingsRow(*db);
        addEmptyTemplateRow(*db);
        db->Close();
    } catch (const CdbException& e) {
        std::fprintf(stderr, "make_report_template: %s\n", e.what());
        return 1;
    }
    std::filesystem::remove(path + "-lock");
    return useRollbackJournal(path) ? 0 : 1;
}
