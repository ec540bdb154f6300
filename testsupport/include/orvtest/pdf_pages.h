#pragma once
// Reading back what a test printed to the PDF printer: the text of each page
// as pdftotext lays it out (-layout), its page count checked against
// pdfinfo's.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"

namespace orvtest {

inline std::vector<std::string> pdfPages(const std::filesystem::path& pdf) {
    const std::string info = runTool("/usr/bin/pdfinfo", {pdf.string()}).out;
    std::smatch count;
    const bool counted = std::regex_search(info, count, std::regex("Pages:\\s+(\\d+)"));
    EXPECT_TRUE(counted) << pdf << ": " << info;
    const std::string text = runTool("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}).out;
    std::vector<std::string> pages;
    size_t start = 0;
    for (size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
        pages.push_back(text.substr(start, end - start));
    if (counted) {
        EXPECT_EQ(std::to_string(pages.size()), count[1].str()) << pdf;
    }
    return pages;
}

}  // namespace orvtest
