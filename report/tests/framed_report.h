#pragma once
// Reports for the desktop tests, made through the page model from a page
// template; the one for the tests that fill image frames holds the image
// frame "Micrograph" on its first page (on the page itself, not in a group),
// the one for the tests that set texts a named text inside a group.
#include "image_frame.h"
#include "report_database.h"
#include "report_model.h"
#include "text_attributes.h"
#include "text_component.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace reptest {

// A report made in the folder `work` from `pageTemplate`, its first page
// given its components by `fill`, closed, and copied with its companion
// folder as `name`.zrd into `target`; the copy's path, empty when `fill`
// answered false.
inline std::string makeReport(const std::string& pageTemplate, const std::filesystem::path& work,
                              const std::filesystem::path& target, const std::string& name,
                              const std::function<bool(CZylReportModel&)>& fill) {
    CZylReportModel model;
    CZylReportDatabase& database = model.GetDatabase();
    std::filesystem::create_directories(work);
    database.CreateDocumentFile("2M38L8C1", pageTemplate.c_str(), work.string());
    const std::string working = database.GetPath();
    database.Open(working.c_str(), 1);
    model.SetReportType("Document");
    model.SetReportID("2M38L8C1");
    model.OpenReport(TRUE);
    if (!fill(model)) return std::string();
    model.SetModified(TRUE);
    model.SaveReport();
    model.CloseDatabase();
    database.CopyReportTo(working.c_str(), target.string().c_str(), name.c_str(), 0);
    return (target / (name + ".zrd")).string();
}

// Two glyphs "I" (36 pt, in `colour`) 150 mm apart near the page's top
// left: the desktop tests find the page on the screen by them.
inline void insertMarkerGlyphs(CZylReportModel& model, COLORREF colour) {
    for (const CRect& at : {CRect(100, 100, 600, 400), CRect(1600, 100, 2000, 400)}) {
        auto* text = new CZylReportTextComponent;
        text->SetRect(at);
        text->SetText("I");
        repSetTextFace(*text, "DejaVu Sans");
        repSetTextAttribute(*text, REP_TEXT_POINT_SIZE, 36);
        repSetTextAttribute(*text, REP_TEXT_FONT_COLOR, int(colour));
        model.InsertComponent(text);
    }
}

// The report with the frame "Micrograph" on its first page.
inline std::string makeFramedReport(const std::string& pageTemplate, const std::filesystem::path& work,
                                    const std::filesystem::path& target, const std::string& name) {
    return makeReport(pageTemplate, work, target, name, [](CZylReportModel& model) {
        auto frame = std::make_unique<CZylReportImage>();
        frame->CreateParts(1000, 1000, 9000, 7000);
        frame->SetName("Micrograph");
        return model.InsertComponent(static_cast<CODComponent*>(frame.release())) != 0;
    });
}

// The colour of the text of the captioned report.
inline constexpr COLORREF kCaptionColour = RGB(220, 40, 160);

// The report whose first page holds a group of a rectangle and the text
// "Caption" ("I", 36 pt, in the colour above).
inline std::string makeCaptionedReport(const std::string& pageTemplate, const std::filesystem::path& work,
                                       const std::filesystem::path& target, const std::string& name) {
    return makeReport(pageTemplate, work, target, name, [](CZylReportModel& model) {
        auto* text = new CZylReportTextComponent;
        text->SetRect(CRect(100, 100, 1500, 250));
        text->SetText("I");
        text->SetName("Caption");
        repSetTextFace(*text, "DejaVu Sans");
        repSetTextAttribute(*text, REP_TEXT_POINT_SIZE, 36);
        repSetTextAttribute(*text, REP_TEXT_FONT_COLOR, int(kCaptionColour));
        repSetTextAttribute(*text, REP_TEXT_MULTILINE, 1);
        // The rectangle first: it is filled, and the text is drawn over it.
        auto* box = new CODRectComponent(CRect(80, 80, 1520, 270));
        box->SetName("Box");
        model.InsertComponent(box);
        model.InsertComponent(text);
        CODComponentSet grouped;
        grouped.Add(box);
        grouped.Add(text);
        return model.GroupComponents(grouped) != nullptr;
    });
}

}  // namespace reptest
