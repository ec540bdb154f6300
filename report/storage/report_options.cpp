// The report options: defaults, the profile section "Report", folders,
// paper and margins.
#include "report_options.h"

#include "paper_sizes.h"
#include "rep_util.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_strings.h"

#include <afx/winapp.h>
#include <drawkit/measure.h>
#include <zylutil/paths.h>
#include <zylutil/profile.h>
#include <zylutil/system.h>

#include <cmath>
#include <cstdio>
#include <utility>

// Changing what is serialized calls for a higher schema number, which lets the reading code tell
// older data apart.
IMPLEMENT_SERIAL(CZylReportOptions, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

constexpr const char* kSection = "Report";
// The default that tells a missing path key from a set one.
constexpr const char* kUnsetMarker = "\\\\\\";
constexpr const char* kDefaultFolder = "Report";
constexpr const char* kDefaultTemplate = "Report/General/Normal.zrt";
// Profile values go to the user profile and are read from it first.
constexpr int kProfile = 0;

// The current value is the default, so a missing key leaves the option unchanged.
int readInt(const char* key, int current) { return appGetProfileInt(kSection, key, current, kProfile); }
void writeInt(const char* key, int value) { appWriteProfileInt(kSection, key, value, kProfile); }

// A number text of the profile; a text that does not parse to a finite
// number leaves the value as it was.
template <typename T>
void readNumber(const char* key, const char* fallback, const char* format, T& value) {
    // `format` must match T, "%lf" for double and "%f" for float, because sscanf writes through
    // the pointer unchecked. A missing key is read as `fallback`, not as the current value. Texts
    // such as "nan" or "inf" are parsed but then rejected.
    char text[49] = "";
    appGetProfileString(kSection, key, fallback, text, sizeof text, kProfile);
    T parsed{};
    if (std::sscanf(text, format, &parsed) == 1 && std::isfinite(parsed)) value = parsed;
}

void writeNumber(const char* key, const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    appWriteProfileString(kSection, key, text, kProfile);
}

CString absolutePath(const char* path) {
    char buffer[MAX_PATH] = "";
    sysCvtToAbsPath(path, buffer, sizeof buffer);
    return CString(buffer);
}

// Both tests are needed, since a plain file of that name exists too but is no folder.
bool folderExists(const CString& folder) { return sysExistsPath(folder) && !sysExistsFile(folder, 1); }

}  // namespace

CZylReportOptions::CZylReportOptions() = default;

// Reads the numbers and switches; the folders and the template file are left out because their
// getters look them up on first use.
void CZylReportOptions::LoadProfile() {
    DocumentUnit = WORD(readInt("DocumentUnit", DocumentUnit));
    DocumentAutoZ = UINT(readInt("DocumentAutoZ", int(DocumentAutoZ)));
    PageOrientation = UINT(readInt("PageOrientation", int(PageOrientation)));
    PageSize = UINT(readInt("PageSize", int(PageSize)));
    PageUnit = UINT(readInt("PageUnit", int(PageUnit)));
    const int anchor = readInt("DefaultAnchorMode", int(DefaultAnchorMode));
    // Only modes 1 and 2 exist, so a stored 0 or 3 becomes 1.
    DefaultAnchorMode = anchor < 1 || anchor > 2 ? 1 : UINT(anchor);
    double left = 0, right = 0, top = 0, bottom = 0;
    // Profile margins count from the paper edge, while the members leave out the printer's border.
    // Starting from the current edge values lets a margin text that does not parse keep its
    // setting.
    GetPrintMargins(&left, &right, &top, &bottom);
    readNumber("LeftMargin", "10.0", "%lf", left);
    readNumber("RightMargin", "10.0", "%lf", right);
    readNumber("TopMargin", "10.0", "%lf", top);
    readNumber("BottomMargin", "10.0", "%lf", bottom);
    readNumber("Zoom", "1.0", "%lf", Zoom);
    ShowBorder = UINT(readInt("ShowBorder", int(ShowBorder)));
    // Called once all four margins are read, because it replaces them together and takes the
    // printer's borders off again.
    SetMargins(left, right, top, bottom);
    readNumber("GridDistanceX", "5", "%f", GridDistanceX);
    readNumber("GridDistanceY", "5", "%f", GridDistanceY);
    ShowGrid = UINT(readInt("ShowGrid", int(ShowGrid)));
    SnapToGrid = UINT(readInt("SnapToGrid", int(SnapToGrid)));
    AngleSnap = UINT(readInt("AngleSnap", int(AngleSnap)));
    GridUnit = UINT(readInt("GridUnit", int(GridUnit)));
    ShowHRuler = UINT(readInt("ShowHRuler", int(ShowHRuler)));
    ShowVRuler = UINT(readInt("ShowVRuler", int(ShowVRuler)));
    CopyImageOnInsert = UINT(readInt("CopyImageOnInsert", int(CopyImageOnInsert)));
    DirectImageDrop = UINT(readInt("DirectImageDrop", int(DirectImageDrop)));
    // Unlike the other switches this one falls back to 0, so a missing key turns it off whatever
    // its current value.
    PagetemplateEdit = UINT(readInt("PagetemplateEdit", 0));
    DisplayThumbnails = UINT(readInt("DisplayThumbnails", int(DisplayThumbnails)));
    ScaleDecimals = readInt("ScaleDecimals", ScaleDecimals);
    ZScaleDecimals = readInt("ZScaleDecimals", ZScaleDecimals);
}

void CZylReportOptions::SaveProfile() {
    const std::pair<const char*, const CString*> paths[] = {{"DocumentDirectory", &DocumentDirectory},
                                                            {"UserTemplateDirectory", &UserTemplateDirectory},
                                                            {"WorkgroupTemplateDirectory", &WorkgroupTemplateDirectory},
                                                            {"TemplateFile", &TemplateFile}};
    // An empty path has not been looked up or set yet; skipping it keeps the profile's entry from
    // being overwritten with nothing.
    for (const auto& [key, value] : paths)
        if (!value->IsEmpty()) appWriteProfilePaths(kSection, key, *value, kProfile);
    writeInt("DocumentUnit", DocumentUnit);
    writeInt("DocumentAutoZ", int(DocumentAutoZ));
    writeInt("PageOrientation", int(PageOrientation));
    writeInt("PageSize", int(PageSize));
    writeInt("PageUnit", int(PageUnit));
    double left = 0, right = 0, top = 0, bottom = 0;
    // Written as LoadProfile expects them, from the paper edge: a margin of 7.5 with a border of
    // 2.5 is saved as 10.0000 and loads as 7.5 again while the border stays the same.
    GetPrintMargins(&left, &right, &top, &bottom);
    writeNumber("LeftMargin", "%.4lf", left);
    writeNumber("RightMargin", "%.4lf", right);
    writeNumber("TopMargin", "%.4lf", top);
    writeNumber("BottomMargin", "%.4lf", bottom);
    writeNumber("Zoom", "%.4lf", Zoom);
    writeInt("ShowBorder", int(ShowBorder));
    writeNumber("GridDistanceX", "%.4f", GridDistanceX);
    writeNumber("GridDistanceY", "%.4f", GridDistanceY);
    const std::pair<const char*, int> switches[] = {
        {"ShowGrid", int(ShowGrid)},           {"SnapToGrid", int(SnapToGrid)},
        {"AngleSnap", int(AngleSnap)},         {"GridUnit", int(GridUnit)},
        {"ShowHRuler", int(ShowHRuler)},       {"ShowVRuler", int(ShowVRuler)},
        {"CopyImageOnInsert", int(CopyImageOnInsert)}, {"DirectImageDrop", int(DirectImageDrop)},
        {"PagetemplateEdit", int(PagetemplateEdit)},   {"DisplayThumbnails", int(DisplayThumbnails)},
        {"ScaleDecimals", ScaleDecimals},      {"ZScaleDecimals", ZScaleDecimals}};
    for (const auto& [key, value] : switches) writeInt(key, value);
}

namespace {

// A folder of the options: the configured one, or the default folder
// "Report" beside the program, made when the key is not set. A configured
// folder that does not exist is error 1028 and is not made.
void resolveFolder(const char* key, CString& cache, LONG location, CString* out) {
    // A folder found once is returned without another look at the disk or the profile.
    if (cache.IsEmpty()) {
        char configured[MAX_PATH] = "";
        appGetProfilePaths(kSection, key, kUnsetMarker, configured, sizeof configured, kProfile);
        CString folder = configured;
        // The marker sets a key that is missing apart from one that is set but empty; only the
        // missing key gets the default folder.
        if (folder == kUnsetMarker) {
            folder = absolutePath(kDefaultFolder);
            appWriteProfilePaths(kSection, key, folder, kProfile);
            // The result is not needed here, because the check that follows raises error 1028 if
            // the folder still does not exist.
            if (!folderExists(folder)) CRepUtil::CreateFolderPath(static_cast<LPCSTR>(folder));
        }
        if (!folderExists(folder)) {
            // The caller learns the folder's name even though the call throws.
            if (out) *out = folder;
            repThrowError(1028, location, nullptr, static_cast<LPCSTR>(folder));
        }
        // Cached only after the check, so a folder that was missing is looked up afresh on the
        // next call.
        cache = folder;
    }
    if (out) *out = cache;
}

}  // namespace

int CZylReportOptions::GetDocumentDirectory(CString* out) {
    resolveFolder("DocumentDirectory", DocumentDirectory, 5180021, out);
    return 0;
}

int CZylReportOptions::GetTemplateDirectory(CString* out, int which) {
    // Any value other than 1 means the workgroup folder. Both cases report the same location, so
    // the folder named in the error is what tells them apart.
    if (which == 1) resolveFolder("UserTemplateDirectory", UserTemplateDirectory, 5180041, out);
    else resolveFolder("WorkgroupTemplateDirectory", WorkgroupTemplateDirectory, 5180041, out);
    return 0;
}

int CZylReportOptions::GetTemplateFile(CString* out) {
    // Unlike the folders, a cached template file is checked again on each call, since it may have
    // been deleted in the meantime.
    if (TemplateFile.IsEmpty() || !sysExistsFile(TemplateFile, 1)) {
        char configured[MAX_PATH] = "";
        appGetProfileString(kSection, "TemplateFile", kUnsetMarker, configured, sizeof configured, kProfile);
        CString file;
        if (CString(configured) != kUnsetMarker) file = absolutePath(configured);
        if (file.IsEmpty() || !sysExistsFile(file, 1)) {
            // A configured template that no longer exists is replaced by the default in the
            // profile as well. The profile gets the relative path, the cache the absolute one.
            appWriteProfilePaths(kSection, "TemplateFile", kDefaultTemplate, kProfile);
            file = absolutePath(kDefaultTemplate);
        }
        // Reached with a missing file only when the default template is absent too; the cache then
        // keeps its old value.
        if (!sysExistsFile(file, 1)) repThrowFileError(CFileException::fileNotFound, 5180062, file);
        TemplateFile = file;
    }
    if (out) *out = TemplateFile;
    return 0;
}

int CZylReportOptions::SetTemplateFile(LPCSTR file) {
    if (!file || !*file) repThrowError(1001, 5180081);
    // Existence is not checked here; GetTemplateFile does that on its next call and falls back to
    // the profile if the file is missing. The profile itself changes only with SaveProfile.
    TemplateFile = file;
    return 0;
}

// Returns the previous unit, so a caller can restore it later; SetDocumentUnit and SetZoom do the
// same for their values.
UINT CZylReportOptions::SetGridUnit(UINT unit) { return std::exchange(GridUnit, unit); }

// The viewport's unit converter follows once report views exist.
WORD CZylReportOptions::SetDocumentUnit(WORD unit) {
    // The grid follows the document unit, and its former unit is not returned. A caller that wants
    // a different grid unit must call SetGridUnit afterwards.
    GridUnit = unit;
    return std::exchange(DocumentUnit, unit);
}

double CZylReportOptions::SetZoom(double zoom) { return std::exchange(Zoom, zoom); }

// Either pointer may be null when only one switch is wanted.
int CZylReportOptions::GetRulers(UINT* horizontal, UINT* vertical) const {
    if (horizontal) *horizontal = ShowHRuler;
    if (vertical) *vertical = ShowVRuler;
    return 1;
}

// Without a report view only the switches change.
int CZylReportOptions::SetRulers(UINT horizontal, UINT vertical) {
    ShowHRuler = horizontal;
    ShowVRuler = vertical;
    return 0;
}

int CZylReportOptions::GetGridUnitName(LPSTR buffer, int size) const { return repGetUnitName(int(GridUnit), buffer, size); }

int repGetUnitName(int unit, LPSTR buffer, int size) {
    // Units 0 to 8 have consecutive strings. Anything else takes the string of unit 4, so the id
    // never leaves the block: both 9 and -1 give kStrUnitNames + 4.
    const UINT id = unit >= 0 && unit <= 8 ? kStrUnitNames + UINT(unit) : kStrUnitNames + 4;
    return LoadString(repGetModule().GetResourceHandle(), id, buffer, size);
}

// PageSize is an index into the paper table, whose sizes are in tenths of a millimetre. An index
// beyond the table gives 0 by 0.
void CZylReportOptions::GetPaperSize(int32_t& width, int32_t& height) const {
    width = height = 0;
    if (PageSize >= UINT(repPaperSizeCount)) return;
    width = repPaperSizes[PageSize].width;
    height = repPaperSizes[PageSize].height;
    // The table holds the sizes for orientation 1; any other value swaps them, so 2100 by 2970
    // becomes 2970 by 2100.
    if (PageOrientation != 1) std::swap(width, height);
}

double CZylReportOptions::GetPageWidth(WORD unit) const {
    int32_t width = 0, height = 0;
    GetPaperSize(width, height);
    // The factor 0.1 turns the table's tenths into millimetres, 2100 into 210.0, before any
    // conversion to another unit.
    return unit == OD_MILLIMETER ? width * 0.1 : CRepUtil::ConvertUnits(OD_MILLIMETER, unit, width * 0.1);
}

double CZylReportOptions::GetPageHeight(WORD unit) const {
    int32_t width = 0, height = 0;
    GetPaperSize(width, height);
    return unit == OD_MILLIMETER ? height * 0.1 : CRepUtil::ConvertUnits(OD_MILLIMETER, unit, height * 0.1);
}

namespace {

// The value in `toUnit`, plus `sign` times the margin (millimetres) for
// anchor mode 2.
double shiftByMargin(UINT anchor, WORD fromUnit, WORD toUnit, double value, double margin, int sign) {
    // Value and margin are each brought to `toUnit` before they are added, as the margin is in
    // millimetres whatever unit the value came in. With anchor 2, a value of 50 mm, a margin of 10
    // and sign -1 the result is 40; with anchor 1 it stays 50.
    const double converted = fromUnit == toUnit ? value : CRepUtil::ConvertUnits(fromUnit, toUnit, value);
    if (anchor != 2) return converted;
    return converted +
           sign * (toUnit == OD_MILLIMETER ? margin : CRepUtil::ConvertUnits(OD_MILLIMETER, toUnit, margin));
}

}  // namespace

// Takes the margin off, and FromMarginX adds it back, so the two undo each other when called with
// the same anchor and swapped units. Both use the stored margin, without the printer's border.
double CZylReportOptions::ToMarginX(UINT anchor, WORD fromUnit, WORD toUnit, double value) const {
    return shiftByMargin(anchor, fromUnit, toUnit, value, LeftMargin, -1);
}

double CZylReportOptions::ToMarginY(UINT anchor, WORD fromUnit, WORD toUnit, double value) const {
    return shiftByMargin(anchor, fromUnit, toUnit, value, TopMargin, -1);
}

double CZylReportOptions::FromMarginX(UINT anchor, WORD fromUnit, WORD toUnit, double value) const {
    return shiftByMargin(anchor, fromUnit, toUnit, value, LeftMargin, 1);
}

double CZylReportOptions::FromMarginY(UINT anchor, WORD fromUnit, WORD toUnit, double value) const {
    return shiftByMargin(anchor, fromUnit, toUnit, value, TopMargin, 1);
}

// Gives the margins from the paper edge in millimetres, the stored margin plus the printer's
// border. The borders are in hundredths of a millimetre, so 423 adds 4.23, and they are read anew
// on each call. Null pointers are skipped.
void CZylReportOptions::GetPrintMargins(double* left, double* right, double* top, double* bottom) const {
    int32_t borders[4] = {0, 0, 0, 0};  // left, top, right, bottom
    // Without valid printer margins the borders stay 0, and the stored margins are returned as
    // they are.
    if (PrinterMarginsValid) CRepUtil::GetPrinterMargins(AfxGetApp(), borders, 8);
    if (left) *left = LeftMargin + borders[0] * 0.01;
    if (top) *top = TopMargin + borders[1] * 0.01;
    if (right) *right = RightMargin + borders[2] * 0.01;
    if (bottom) *bottom = BottomMargin + borders[3] * 0.01;
}

// Full-page mode and the page setup of the open report follow with the
// report views and the page model.
void CZylReportOptions::SetMargins(double left, double right, double top, double bottom) {
    int32_t borders[4] = {0, 0, 0, 0};
    // The flag is kept so that GetPrintMargins adds borders back only if they could be read here.
    PrinterMarginsValid = UINT(CRepUtil::GetPrinterMargins(AfxGetApp(), borders, 8));
    const auto stored = [](double given, int32_t border) {
        // A negative margin stands for 5 mm from the paper edge.
        const double fromEdge = given < 0 ? 5.0 : given;
        // The border comes off because the members count from the printable area: 10 with a border
        // of 423 is stored as 5.77. A margin inside the border is stored as 0, so a given 3 comes
        // back from GetPrintMargins as 4.23.
        const double margin = fromEdge - border * 0.01;
        return margin < 0 ? 0.0 : margin;
    };
    LeftMargin = stored(left, borders[0]);
    TopMargin = stored(top, borders[1]);
    RightMargin = stored(right, borders[2]);
    BottomMargin = stored(bottom, borders[3]);
}
