// The script verb `cell ROW COLUMN`: prints a cell of the active sheet
// document (a result sheet of a measurement, for instance): a number with
// ten significant digits, a text as the sheet shows it, an empty cell as
// nothing after the colon.
#include <windows.h>
#include <zylmain/documents.h>
#include <zylsheet/zylsheet.h>

#include <cstdio>
#include <string>

#include "script_runner.h"
#include "script_verbs.h"

namespace host {
namespace {

constexpr WORD kSheetDocument = 2;

std::string checkCell(const ScriptCommand& command) {
    for (const std::string& number : command.args)
        if (!parseScriptNumber(number, 0, 65535)) return "'" + number + "' is not a row or column number";
    return {};
}

bool runCell(ScriptRunner& runner, const ScriptCommand& command) {
    HWND sheet = docGetActive(nullptr);
    if (sheet == nullptr || docGetType(sheet) != kSheetDocument) return runner.Fail("the active document is no sheet");
    const int row = int(*parseScriptNumber(command.args[0], 0, 65535));
    const int column = int(*parseScriptNumber(command.args[1], 0, 65535));
    char text[256] = "";
    double number = 0.0;
    if (shGetDbl(sheet, row, column, &number))
        std::snprintf(text, sizeof text, "%.10g", number);
    else
        shGetStr(sheet, row, column, text, sizeof text);
    runner.Out() << command.text << ": " << text << "\n";
    return true;
}

const bool kSheetVerbsRegistered = addScriptVerbs({
    {"cell", 2, 2, false, &checkCell, &runCell},
});

}  // namespace
}  // namespace host
