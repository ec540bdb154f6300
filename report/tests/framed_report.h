#pragma once
// Reports for the tests that fill components: their first page holds one
// component (on the page itself, not in a group), made through the page
// model from a page template.
#include "image_frame.h"
#include "report_database.h"
#include "report_model.h"

#include <filesystem>
#include <memory>
#include <string>

namespace reptest {

// A report made in the folder `work` from `pageTemplate` with `component`
// on its first page, closed, and copied with its companion folder as
// `name`.zrd into `target`; the copy's path, empty when the component did
// not go onto the page.
inline std::string makeReportHolding(std::unique_ptr<CODComponent> component, const std::string& pageTemplate,
                                     const std::filesystem::path& work, const std::filesystem::path& target,
                                     const std::string& name) {
    CZylReportModel model;
    CZylReportDatabase& database = model.GetDatabase();
    std::filesystem::create_directories(work);
    database.CreateDocumentFile("2M38L8C1", pageTemplate.c_str(), work.string());
    const std::string working = database.GetPath();
    database.Open(working.c_str(), 1);
    model.SetReportType("Document");
    model.SetReportID("2M38L8C1");
    model.OpenReport(TRUE);
    if (!model.InsertComponent(component.release())) return std::string();
    model.SetModified(TRUE);
    model.SaveReport();
    model.CloseDatabase();
    database.CopyReportTo(working.c_str(), target.string().c_str(), name.c_str(), 0);
    return (target / (name + ".zrd")).string();
}

// The report with the image frame "Micrograph" on its first page.
inline std::string makeFramedReport(const std::string& pageTemplate, const std::filesystem::path& work,
                                    const std::filesystem::path& target, const std::string& name) {
    auto frame = std::make_unique<CZylReportImage>();
    frame->CreateParts(1000, 1000, 9000, 7000);
    frame->SetName("Micrograph");
    return makeReportHolding(std::move(frame), pageTemplate, work, target, name);
}

}  // namespace reptest
