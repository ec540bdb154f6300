#pragma once
// The PDF printer writes its files into TMPDIR: the test's folder while
// the scope lives, the folder before it afterwards.
#include <cstdlib>
#include <string>

#include "orvtest/orvtest.h"

class PrinterFolder {
public:
    PrinterFolder() {
        const char* old = std::getenv("TMPDIR");
        had_ = old != nullptr;
        saved_ = old ? old : "";
        setenv("TMPDIR", orvtest::tempDir().c_str(), 1);
    }
    ~PrinterFolder() {
        if (had_)
            setenv("TMPDIR", saved_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    PrinterFolder(const PrinterFolder&) = delete;
    PrinterFolder& operator=(const PrinterFolder&) = delete;

private:
    bool had_ = false;
    std::string saved_;
};
