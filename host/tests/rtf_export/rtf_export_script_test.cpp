// The RTF export driven through the workbench's script: a landscape report
// of two pages (a text with braces, a backslash, two lines and letters
// beyond ASCII, a hatched rectangle, a turned caption, an arrow drawn from
// right to left; two image frames filled from an image buffer and a
// diagram) is exported once with JPEG pictures and once with resampled
// ones. LibreOffice turns each document into PDF; pdftotext finds the texts
// on their pages and the pages' pictures (pdftoppm) show the shapes where
// the report puts them. The word processor shows neither pattern fills nor
// arrow heads; those are checked in the documents themselves.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "diagram_component.h"
#include "framed_report.h"
#include "image_frame.h"
#include "line_component.h"
#include "orvtest/orvtest.h"
#include "report_fixture.h"
#include "report_module.h"
#include "report_script.h"
#include "text_attributes.h"
#include "text_component.h"

namespace {

using namespace reportscript;

constexpr const char* kPages = "host/tests/rtf_export/rtf_export_pages.py";
constexpr int kDpi = 50;
const std::vector<int> kRed{220, 30, 30}, kBlue{30, 30, 220}, kGreen{20, 170, 20};

// Millimetres on the page in pixels of the page's picture.
int px(double mm) { return int(mm * kDpi / 25.4 + 0.5); }

HENHMETAFILE greenPicture() {
    const RECT frame{0, 0, 10000, 7000};
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    HBRUSH green = CreateSolidBrush(RGB(kGreen[0], kGreen[1], kGreen[2]));
    SelectObject(dc, green);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 378, 265);
    DeleteObject(green);
    return CloseEnhMetaFile(dc);
}

CZylReportTextComponent* text(const CRect& rect, const char* content) {
    auto* t = new CZylReportTextComponent;
    t->SetRect(rect);
    t->SetText(content);
    repSetTextFace(*t, "DejaVu Sans");
    repSetTextAttribute(*t, REP_TEXT_POINT_SIZE, 14);
    repSetTextAttribute(*t, REP_TEXT_FONT_COLOR, 0);
    repSetTextAttribute(*t, REP_TEXT_MULTILINE, 1);
    return t;
}

void fillFirstPage(CZylReportModel& model) {
    model.InsertComponent(text(CRect(200, 200, 1500, 600), "Braces {x} and back\\slash\r\n\xC3\x84rger \xC3\xBC"
                                                            "ber \xC3\x96l"));
    auto* hatched = new CODRectComponent(CRect(200, 700, 1000, 1300));
    auto* fill = new CODFillProperties;
    fill->m_color = RGB(kRed[0], kRed[1], kRed[2]);
    hatched->AddProperty(fill);
    hatched->SetValue(REP_TEXT_FILL_STYLE, 2);
    hatched->SetValue(REP_TEXT_FILL_HATCH, 4);
    hatched->SetValue(REP_TEXT_FILL_BK_MODE, OPAQUE);
    hatched->SetValue(REP_TEXT_FILL_BK_COLOR, int(RGB(255, 255, 0)));
    model.InsertComponent(hatched);
    CZylReportTextComponent* caption = text(CRect(2000, 400, 2800, 560), "Turned caption");
    caption->Rotate(900);
    model.InsertComponent(caption);
    auto* arrow = new CZylReportLineComponent;
    arrow->Create({CPoint(2500, 1600), CPoint(1200, 1600)});
    arrow->SetEndArrow(1);
    auto* pen = new CODLineProperties;
    pen->m_color = RGB(kBlue[0], kBlue[1], kBlue[2]);
    pen->m_width = 8;
    arrow->AddProperty(pen);
    model.InsertComponent(arrow);
}

void fillSecondPage(CZylReportModel& model) {
    for (const auto& [name, left] : {std::pair<const char*, int>{"PhotoA", 200}, {"PhotoB", 1500}}) {
        auto frame = std::make_unique<CZylReportImage>();
        frame->CreateParts(left, 200, left + 1100, 1000);
        frame->SetName(name);
        model.InsertComponent(static_cast<CODComponent*>(frame.release()));
    }
    auto* diagram = new CZylReportDiagramComponent;
    diagram->Create(CRect(200, 1200, 1200, 1900));
    diagram->SetMetafile(greenPicture());
    model.InsertComponent(diagram);
}

class RtfExportScript : public ReportScript {
protected:
    std::string pages(const std::vector<std::string>& args) const { return python(args, kPages); }

    // Pixels of the colour (within 60 a channel) on the page picture, in the
    // box in millimetres and outside it.
    struct Found {
        int inside = 0, outside = 0;
        int left = -1, top = -1, right = -1, bottom = -1;
    };
    Found colour(const std::string& png, const std::vector<int>& rgb, double l, double t, double r, double b) const {
        std::vector<std::string> args{"colour", png};
        for (int v : rgb) args.push_back(std::to_string(v));
        args.push_back("60");
        for (double mm : {l, t, r, b}) args.push_back(std::to_string(px(mm)));
        Found f;
        const std::string out = pages(args);
        std::sscanf(out.c_str(), "inside %d outside %d\nbox %d %d %d %d", &f.inside, &f.outside, &f.left, &f.top, &f.right,
                    &f.bottom);
        return f;
    }
};

}  // namespace

TEST_F(RtfExportScript, ALandscapeReportOfTwoPagesReadsBackInAWordProcessor) {
    writeProfile("PageSize=9\nPageOrientation=2\nLeftMargin=10\nRightMargin=10\nTopMargin=10\nBottomMargin=10\n");
    CZylReportOptions& options = repGetModule().m_options;
    options.PageSize = 9;
    options.PageOrientation = 2;
    const std::string report =
        reptest::makeReport(reptest::shippedTemplate().string(), dir / "making", dir, "export", [](CZylReportModel& model) {
            fillFirstPage(model);
            if (model.AppendPage(FALSE, -2) != 0) return false;
            fillSecondPage(model);
            return true;
        });
    ASSERT_FALSE(report.empty());
    const fs::path photo = dir / "photo.png";
    ASSERT_EQ(orvtest::runTool(orvtest::kPython,
                               {"-c",
                                "import sys\nfrom PIL import Image\nim = Image.new('RGB', (120, 90), (220, 30, 30))\n"
                                "im.paste((30, 30, 220), (60, 0, 120, 90))\nim.save(sys.argv[1])\n",
                                photo.string()})
                  .exitCode,
              0);

    const fs::path jpeg = dir / "out" / "jpeg.rtf", resampled = dir / "out" / "resampled.rtf";
    fs::create_directories(jpeg.parent_path());
    const auto r = run("open " + photo.string() + "\nopen " + report +
                       "\ncall Report repInsImgFromFramebuffer \"PhotoA\" 1"
                       "\ncall Report repInsImgFromFramebuffer \"PhotoB\" 1"
                       "\ncall Report repExportRtf \"" + jpeg.string() + "\" 0 1 0 75 75"
                       "\ncall Report repExportRtf \"" + resampled.string() + "\" 0 0 1 30 75"
                       "\nanswer no\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("call repInsImgFromFramebuffer = 1\ncall repInsImgFromFramebuffer = 1\n"
                         "call repExportRtf = 1\ncall repExportRtf = 1\n"),
              std::string::npos)
        << r.out;
    const std::string jpegRtf = orvtest::readFile(jpeg), resampledRtf = orvtest::readFile(resampled);
    const std::regex jpegBlip(R"(\\jpegblip\\bin)");
    EXPECT_EQ(std::distance(std::sregex_iterator(jpegRtf.begin(), jpegRtf.end(), jpegBlip), std::sregex_iterator()), 2);
    // 110 mm frames at 30 pixels an inch: pictures of at most 130 pixels.
    const std::regex dib(R"(\\dibitmap0\\bin(\d+) )");
    int dibs = 0;
    for (auto it = std::sregex_iterator(resampledRtf.begin(), resampledRtf.end(), dib); it != std::sregex_iterator(); ++it) {
        ++dibs;
        EXPECT_LT(std::stoi((*it)[1]), 40 + 132 * 3 * 100) << (*it)[0];
    }
    EXPECT_EQ(dibs, 2);
    for (const std::string* rtf : {&jpegRtf, &resampledRtf}) {
        // The hatch (cross) as a pattern fill; the arrow drawn from right to
        // left has its head at the start of the line shape, which runs from
        // its left end.
        EXPECT_NE(rtf->find("{\\sp{\\sn fillType}{\\sv 2}}\r\n{\\sp{\\sn pibFlags}{\\sv 0}}\r\n"
                            "{\\sp{\\sn fillBlip}{\\sv {\\pict\\pngblip\\bin"),
                  std::string::npos);
        EXPECT_NE(rtf->find("{\\sp{\\sn lineStartArrowhead}{\\sv 1}}\r\n{\\sp{\\sn lineEndArrowhead}{\\sv 0}}"),
                  std::string::npos);
        EXPECT_NE(rtf->find("{\\sp{\\sn txflTextFlow}{\\sv 2}}"), std::string::npos) << "the turned caption";
    }

    const fs::path profile = dir / "office";
    const auto converted = orvtest::runTool("soffice", {"--headless", "-env:UserInstallation=file://" + profile.string(),
                                                        "--convert-to", "pdf", "--outdir", (dir / "pdf").string(),
                                                        jpeg.string(), resampled.string()});
    ASSERT_EQ(converted.exitCode, 0) << converted.out << converted.err;
    for (const char* name : {"jpeg", "resampled"}) {
        SCOPED_TRACE(name);
        const std::string pdf = (dir / "pdf" / (std::string(name) + ".pdf")).string();
        ASSERT_EQ(pages({"pages", pdf}), "2\n");
        const std::string first = pages({"text", pdf, "1"}), second = pages({"text", pdf, "2"});
        for (const char* line : {"Braces {x} and back\\slash", "\xC3\x84rger \xC3\xBC" "ber \xC3\x96l", "Turned caption"})
            EXPECT_NE(first.find(line), std::string::npos) << line << "\n" << first;
        EXPECT_EQ(second.find("Braces"), std::string::npos) << second;
        ASSERT_EQ(orvtest::runTool("pdftoppm", {"-r", std::to_string(kDpi), "-png", pdf, (dir / name).string()}).exitCode, 0);
        const std::string page1 = (dir / (std::string(name) + "-1.png")).string();
        const std::string page2 = (dir / (std::string(name) + "-2.png")).string();

        // The hatched rectangle's outline at 20-100 mm by 70-130 mm (the
        // word processor shows no pattern fills: the pattern is checked in
        // the document).
        const Found outline = colour(page1, {0, 0, 0}, 19, 69, 101, 131);
        EXPECT_NEAR(outline.left, px(20), 2);
        EXPECT_NEAR(outline.top, px(70), 2);
        EXPECT_NEAR(outline.right, px(100), 2);
        EXPECT_NEAR(outline.bottom, px(130), 2);
        // The arrow along 160 mm from 120 to 250 mm.
        const Found line = colour(page1, kBlue, 115, 150, 255, 170);
        EXPECT_LT(line.outside, 10);
        EXPECT_NEAR(line.left, px(120), 3);
        EXPECT_NEAR(line.right, px(250), 3);
        EXPECT_NEAR(line.top, px(160), 2);
        // The turned caption stands upright: taller than wide.
        const Found caption = colour(page1, {0, 0, 0}, 190, 0, 290, 100);
        EXPECT_GT(caption.bottom - caption.top, 2 * (caption.right - caption.left)) << caption.left << " " << caption.top;

        // Page 2: each frame's picture red on the left, blue on the right;
        // the diagram green in its place.
        for (double left : {20.0, 150.0}) {
            const Found r2 = colour(page2, kRed, left, 20, left + 110, 100);
            const Found b2 = colour(page2, kBlue, left, 20, left + 110, 100);
            EXPECT_GT(r2.inside, 300) << left;
            EXPECT_GT(b2.inside, 300) << left;
            EXPECT_LT(r2.right, b2.left + 2) << left;
        }
        const Found green = colour(page2, kGreen, 19, 119, 121, 191);
        EXPECT_GT(green.inside, px(90) * px(60)) << "the diagram fills its place";
        EXPECT_LT(green.outside, 20);
    }
}
