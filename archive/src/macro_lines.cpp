/*
 * Formats a command and its arguments as one line of macro text and hands it to the recorder.
 */
#include "macro_lines.h"

#include "zylutil/macro_recording.h"

std::string arcMacroLine(UINT command, std::initializer_list<ArcMacroArg> args) {
    std::string line = "ApiCommand(" + std::to_string(command);
    for (const ArcMacroArg& arg : args) {
        line += ", ";
        if (const long* number = std::get_if<long>(&arg)) {
            line += std::to_string(*number);
            continue;
        }
        line += '"';
        for (char c : std::get<std::string>(arg)) {
            // A quote inside the text would otherwise end it early: a"b is written as a\"b.
            if (c == '"' || c == '\\') line += '\\';
            line += c;
        }
        line += '"';
    }
    return line + ");\r\n";
}

BOOL arcRecordCommand(UINT command, std::initializer_list<ArcMacroArg> args) {
    if (!recIsEnabled()) return FALSE;
    // Passed through "%s" because the texts may contain percent signs.
    recPrintf("%s", arcMacroLine(command, args).c_str());
    recMarkAsRecorded(TRUE);
    return TRUE;
}
