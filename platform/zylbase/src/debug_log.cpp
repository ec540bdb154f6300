// The debug log in the configuration folder.
#include <cstdarg>
#include <cstdio>
#include <string>

#include <zylutil/profile.h>

#include "zylbase/debuglog.h"

// Formats a message, then sends it as one line to the debugger and appends it to the log file,
// which is reopened for each message.
void dbgPrintLog(int level, LPCSTR format, ...) {
    if (!format) return;
    // Levels of 0 or less always pass; with a setting of 3, levels 1 and 2 pass too.
    if (level > 0 && level >= appGetProfileInt("System", "DebugLogLevel", 0, 1)) return;
    va_list arguments;
    va_start(arguments, format);
    // Measuring the length uses up an argument list, so it runs on a copy.
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, arguments);
    va_end(arguments);
    line += '\n';
    OutputDebugString(line.c_str());
    const std::string path = std::string(winConfigFolder()) + "/" DBG_LOG_FILE;
    ::CreateDirectory(winConfigFolder(), nullptr);
    if (std::FILE* log = std::fopen(path.c_str(), "a")) {
        std::fputs(line.c_str(), log);
        std::fclose(log);
    }
}
