#pragma once
// A report for the tests that fill image frames: its first page holds the
// image frame "Micrograph" (on the page itself, not in a group), made
// through the page model from a page template.
#include "image_frame.h"
#include "report_database.h"
#include "report_model.h"

#include <filesystem>
#include <memory>
#include <string>

namespace reptest {

// Made in the folder `work` from `pageTemplate`, closed, and copied with its
// companion folder as `name`.zrd into `target`; the copy's path, empty when
// the frame did not go onto the page.
inline std::string makeFramedReport(const std::string& pageTemplate, const std::filesystem::path& work,
                                    const std::filesystem::path& target, const std::string& name) {
    CZylReportModel model;
    CZylReportDatabase& database = model.GetDatabase();
    std::filesystem::create_directories(work);
    database.CreateDocumentFile("2M38L8C1", pageTemplate.c_str(), work.string());
    const std::string working = database.GetPath();
    database.Open(working.c_str(), 1);
    model.SetReportType("Document");
    model.SetReportID("2M38L8C1");
    model.OpenReport(TRUE);
    auto frame = std::make_unique<CZylReportImage>();
    frame->CreateParts(1000, 1000, 9000, 7000);
    frame->SetName("Micrograph");
    if (!model.InsertComponent(static_cast<CODComponent*>(frame.release()))) return std::string();
    model.SetModified(TRUE);
    model.SaveReport();
    model.CloseDatabase();
    database.CopyReportTo(working.c_str(), target.string().c_str(), name.c_str(), 0);
    return (target / (name + ".zrd")).string();
}

}  // namespace reptest
