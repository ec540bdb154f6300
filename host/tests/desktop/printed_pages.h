#pragma once
// The pages the PDF printer wrote into a file, once it wrote them: the
// text of each page (empty when no file came).
#include <filesystem>
#include <string>
#include <vector>

#include <orvtest/orvtest.h>
#include <orvtest/pdf_pages.h>

#include "desktop_session.h"

namespace desktop {

inline std::vector<std::string> printedPages(const std::filesystem::path& pdf) {
    std::string info;
    waitFor([&] {
        info = std::filesystem::exists(pdf) ? orvtest::runTool("/usr/bin/pdfinfo", {pdf.string()}).out : "";
        return info.find("Pages:") != std::string::npos;
    });
    return info.empty() ? std::vector<std::string>{} : orvtest::pdfPages(pdf);
}

}  // namespace desktop
