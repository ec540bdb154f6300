#pragma once
// The library's shared state and the record of a diagram window: its data
// matrix, its settings, its tick lists and its text objects.
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "zyldiagr/zyldiagr.h"

namespace dgm {

// ---- the settings block (152 bytes in files) --------------------------------
struct Settings {
    WORD type = 3;
    WORD xyStyle = 1;
    double plotLeft = 0, plotBottom = 0, plotWidth = 0, plotHeight = 0;
    double yMin = 0, yMax = 1, xMin = 0, xMax = 1;
    double xOriginScreen = 0, xIntervalScreen = 1, yOriginScreen = 0, yIntervalScreen = 1;
    double xOriginPrint = 0, yOriginPrint = 0, xIntervalPrint = 1, yIntervalPrint = 1;
    WORD xTicksScreen = 1, yTicksScreen = 1, gridScreen = 0, axisScreen = 3;
    WORD xTicksPrint = 1, yTicksPrint = 1, gridPrint = 0, axisPrint = 3;
    WORD multipliers = 2;
    WORD labelFontSize = 100;
};
constexpr size_t kSettingsSize = 152;
void writeSettings(const Settings& settings, BYTE* out);
Settings readSettings(const BYTE* in);

// ---- text objects -------------------------------------------------------------
struct TextAttributes {
    WORD fontKind = 1;
    WORD size = 100;
    WORD alignment = 33;
    bool hasText = false;
    std::string text;  // UTF-8
};

struct DiagramObject {
    WORD id = 0;
    WORD kind = 1;
    double x = 0, y = 0;
    std::unique_ptr<TextAttributes> attributes;  // text objects only
};

// ---- the window record --------------------------------------------------------
enum Axis { kX = 0, kY = 1 };
enum Copy { kScreen = 0, kPrint = 1 };

// Pending bits of property 1036.
constexpr WORD kRemapX = 1, kRemapY = 2, kLabelsX = 4, kLabelsY = 8;

struct Record {
    DWORD modified = 0;
    DWORD named = 0;
    std::string path;  // the window title, the file after a save or load
    DWORD hasData = 0;
    DWORD arrangePending = 0;
    WORD intervalMode[2] = {1, 1};
    WORD labelConversion = 0;
    WORD pending = 0;
    DWORD printSettings = 0;
    WORD dataHidden = 0;
    DWORD graphReady = 0;
    int graph = -1;
    HWND graphWindow = nullptr;
    int currentObject = 0;
    double pageWidth = 0, pageHeight = 0;

    int sets = 0, points = 0;
    std::vector<std::vector<double>> amplitudes, xs;
    std::vector<DWORD> colours, outlines, symbols;
    WORD function[2] = {0, 0};                   // x and y axis functions
    std::vector<std::vector<double>> mapped[2];  // per set; an empty row is absent

    Settings settings;
    std::vector<double> labels[2][2];  // [copy][axis]

    WORD fixedObjects = 0;
    WORD lastObjectId = 0;
    std::vector<DiagramObject> objects;

    // A right click that the chart server reported, until the button is up.
    bool rightClick = false;
    POINT rightClickAt{0, 0};

    Copy copy() const { return printSettings ? kPrint : kScreen; }
};

// ---- the shared state ---------------------------------------------------------
struct Shared {
    HINSTANCE instance = nullptr;
    HWND selected = nullptr;
    DWORD baseColour = 2;
    WORD defaultType = 3;
    WORD defaultStyle = 1;
    WORD gridFlags = 0;
    WORD axisFlags = 3;
    WORD xTickCount = 1;
    WORD yTickCount = 1;
    DWORD serverStarted = 0;
    DWORD printing = 0;
    DWORD language = 1;

    DGMCREATEWINDOWPROC createWindow = nullptr;
    WORD untitledNumber = 1;
    int cascadeX = 0, cascadeY = 0;
    int cascadeStep = 0;
};
Shared& shared();

// The record of a diagram window; null for any other window.
Record* recordOf(HWND window);
// The selected diagram window and its record; null when there is none.
Record* selectedRecord();

// The window and record that the current chart-server calls draw; the
// graph is selected with the window's current object.
bool selectGraph(Record& record);

// ---- messages and resources --------------------------------------------------
// The id of a text or dialog for the application's language.
UINT languageId(UINT id);
// A string of the library by its fixed id; empty when missing.
std::string plainString(UINT id);
// A language-relative string.
std::string languageString(UINT id);
// A message box with a language-relative text; with an insert, "%s" in
// the text takes it, else it is appended in quotes.
int message(HWND owner, UINT id, const char* insert, UINT flags);

// Characters of a UTF-8 text (the limits of titles and texts count them).
size_t textLength(const std::string& text);

}  // namespace dgm
