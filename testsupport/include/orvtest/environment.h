#pragma once
// An environment variable set for the life of a test's object and restored
// (or removed) after it: the folder the PDF printer writes into (TMPDIR),
// for one, also for the programs the test starts.
#include <cstdlib>
#include <string>

namespace orvtest {

class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* previous = std::getenv(name)) previous_ = previous, had_ = true;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (had_)
            ::setenv(name_.c_str(), previous_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_, previous_;
    bool had_ = false;
};

}  // namespace orvtest
