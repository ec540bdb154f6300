#pragma once
// The numbered files of a series: folder, name prefix, number and extension
// of its first and last file, and the name of each number between.
#include <string>

namespace pixutil {

class CTracerSeries {
public:
    virtual ~CTracerSeries() = default;

    // Takes the first file: false when its name does not end in a number.
    bool SetFirst(const char* path);
    // Takes the last file: false when its name does not end in a number or
    // its folder, prefix or extension differ from the first's (case aside).
    bool SetLast(const char* path);

    int First() const { return m_first; }
    int Last() const { return m_last; }
    // +1, or -1 when the series runs from a higher number to a lower.
    int Direction() const { return m_first > m_last ? -1 : 1; }
    // The file of number `n`: zero-padded to the first file's digits, or
    // unpadded when the first and last file's digit counts differ.
    std::string FileName(int n) const;

private:
    struct Parts {
        std::string folder, prefix, extension;
        int number = 0;
        int digits = 0;
    };
    static bool Split(const char* path, Parts& parts);

    std::string m_folder, m_prefix, m_extension;
    int m_first = 0;
    int m_last = 0;
    int m_digits = 0;  // -1: unpadded
};

}  // namespace pixutil
