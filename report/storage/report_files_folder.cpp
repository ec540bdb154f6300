// The companion folder of a report: its name, its sub-folders, the path
// stored in the report and the paths of the image copies and thumbnails
// inside it, found again when the report moved with its folder.
#include "report_database.h"

#include "other_report.h"
#include "rep_util.h"
#include "report_errors.h"
#include "report_strings.h"

#include <zylutil/paths.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kSubFolders[] = {"Pages", "Images", "Thumbnails", "CompTpts"};
constexpr int kErrorNoFolder = 1061;
constexpr int kErrorFolderNotMade = 1030;

// A link to a folder counts as a folder, because stat follows links; an empty or missing path does
// not.
bool isFolder(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Derives the companion folder from the report's path alone, without touching the disk: "/a/Week
// 12.ZRD" gives "/a/Week 12_zrd_files". The path needs a folder part; a bare file name is error
// 1001.
int CZylReportDatabase::MakeFilesFolderPath(std::string& folder, const std::string& reportPath) {
    if (reportPath.empty()) repThrowError(1001, 5000722);
    const std::string parent = CRepUtil::GetFolderPart(reportPath.c_str());
    if (parent.empty()) repThrowError(1001, 5000724);
    const std::string file = reportPath.substr(parent.size() + 1);
    const size_t dot = file.rfind('.');
    std::string name;
    // A name such as ".zrd" or "Week." has no usable base or extension, and the result is then the
    // parent folder itself.
    if (dot != std::string::npos && dot > 0 && file.size() - dot >= 2) {
        std::string extension = file.substr(dot + 1);
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        name = file.substr(0, dot) + "_" + extension + "_files";
    }
    folder = name.empty() ? parent : CRepUtil::JoinPath(parent, name.c_str());
    return 0;
}

int CZylReportDatabase::GetFilesFolder(std::string& folder) const {
    folder = m_filesFolder;
    return 0;
}

// Changes only the member; the report keeps its stored path until WriteFilesFolder runs.
int CZylReportDatabase::ResetFilesFolder() { return MakeFilesFolderPath(m_filesFolder, m_path); }

int CZylReportDatabase::WriteFilesFolder() {
    if (m_filesFolder.empty()) repThrowError(1001, 5000741);
    WriteSettingsText("ExtFilesDir", m_filesFolder.c_str(), 5000742);
    return 0;
}

int CZylReportDatabase::StoreFilesFolder() {
    // The reset must come first, since WriteFilesFolder stores whatever m_filesFolder holds.
    ResetFilesFolder();
    return WriteFilesFolder();
}

int CZylReportDatabase::ReadFilesFolder() {
    m_filesFolder = ReadSettingsText("ExtFilesDir", 260, 5000761);
    return 0;
}

int CZylReportDatabase::ReadFilesFolderOf(LPCSTR reportPath, std::string& folder) {
    COtherReport other(reportPath, false, true, 5000882);
    char text[260] = "";
    if (dbGetField(other.settings, "ExtFilesDir", text, int(sizeof text)) != 0) repThrowDatabaseError(5000886);
    folder = text;
    return 0;
}

// Looks only at the derived place beside the report, not at the path stored in it. A path without
// a folder part throws instead of giving false.
bool CZylReportDatabase::FilesFolderExists(LPCSTR reportPath) const {
    if (!reportPath || !*reportPath) return false;
    std::string folder;
    MakeFilesFolderPath(folder, reportPath);
    return isFolder(folder);
}

int CZylReportDatabase::CreateFilesFolders(LPCSTR folder) {
    std::string base;
    if (folder) {
        base = folder;
    } else {
        // Without a folder the open report's own is used, and m_filesFolder is recomputed from
        // m_path on the way.
        ResetFilesFolder();
        base = m_filesFolder;
    }
    if (!CRepUtil::CreateFolderPath(base)) repThrowError(kErrorFolderNotMade, 5000861);
    // The location counts along with the sub-folders, so the error tells which one failed: 5000862
    // for Pages up to 5000865 for CompTpts.
    LONG location = 5000862;
    for (const char* sub : kSubFolders) {
        if (!CRepUtil::CreateFolderPath(CRepUtil::JoinPath(base, sub))) repThrowError(kErrorFolderNotMade, location);
        ++location;
    }
    return 0;
}

// Decides between the folder expected beside the report and the stored one. An existing folder
// beside the report wins, so a report moved from /a to /b together with its folder finds /b again;
// otherwise the stored folder is kept if it exists. When neither exists, error 1061 is raised.
int CZylReportDatabase::SyncFilesFolder(LPCSTR reportPath, LPCSTR stored, std::string* out) {
    const bool other = reportPath && m_path != reportPath;
    if (out && stored) *out = stored;
    std::string expected;
    MakeFilesFolderPath(expected, other ? std::string(reportPath) : m_path);
    std::string candidate;
    if (stored) {
        // An empty stored path means that the other report keeps no companion folder, which is no
        // error; `out` is then empty too.
        if (other && !*stored) return 0;
        candidate = stored;
    } else {
        // The stored path of another report is not known here, so the caller gets 1000 and no
        // search is made.
        if (other) return 1000;
        candidate = m_filesFolder;
    }
    if (expected == candidate) {
        if (!isFolder(expected)) repThrowError(kErrorNoFolder, 5000781, MAKEINTRESOURCE(kStrNoFilesFolder));
        return 0;
    }
    if (isFolder(expected)) {
        if (other) {
            if (out) *out = expected;
        } else {
            // The report is written before the member changes, so a write that throws leaves
            // m_filesFolder as it was. A read-only report gets the new folder in memory only.
            if (!m_readOnly) WriteFilesFolderOf(m_path.c_str(), expected.c_str());
            m_filesFolder = expected;
        }
        return 0;
    }
    if (!isFolder(candidate)) repThrowError(kErrorNoFolder, 5000782, MAKEINTRESOURCE(kStrNoFilesFolder));
    return 0;
}

int CZylReportDatabase::WriteFilesFolderOf(LPCSTR reportPath, LPCSTR folder) {
    if (!reportPath || !folder) repThrowError(1001, 5001121);
    // The open report is written through its own database handle; another report is opened just
    // for this call. Either way the image paths are rebased with the folder, so that both keep
    // naming the same place.
    if (m_path == reportPath && m_database && m_settings) {
        WriteSettingsText("ExtFilesDir", folder, 5001126);
        return RebaseImagePaths(m_database, folder);
    }
    COtherReport other(reportPath, false, false, 5001122);
    if (dbSetFields(other.settings, 0, "ExtFilesDir", folder, nullptr) != 0) repThrowDatabaseError(5001126);
    return RebaseImagePaths(other.database, folder);
}

// The paths are built from the stored file names only where these are bare
// names; a name that reaches into other folders leaves no path behind.
int CZylReportDatabase::RebaseImagePaths(HDBDATABASE database, const std::string& folder) {
    if (!database) repThrowError(1001, 5001141);
    // Runs two updates on the chosen rows: the first builds the path from folder and file name,
    // the second sets it to Null where the name is not bare. "a.png" under Images becomes
    // "<folder>/Images/a.png", while "../a.png" gets Null.
    const auto rebase = [&](const char* pathField, const char* fileField, const char* sub, const char* rows,
                            LONG location) {
        const std::string bare = std::string("[") + fileField + "] NOT LIKE '*/*' AND [" + fileField +
                                 "] NOT LIKE '*\\*' AND [" + fileField + "] <> '..' AND [" + fileField + "] <> '.'";
        // The file name is appended directly by the SQL, so the prefix has to end with a
        // separator; that is what the empty last part is for.
        const std::string prefix = repQuoteSqlText(CRepUtil::JoinPath(CRepUtil::JoinPath(folder, sub), ""));
        const std::string set = "UPDATE [Images] SET [" + std::string(pathField) + "] = ";
        if (dbExecSQL(database, (set + prefix + " & [" + fileField + "] WHERE " + rows + " AND " + bare).c_str()) != 0 ||
            dbExecSQL(database, (set + "Null WHERE " + rows + " AND NOT (" + bare + ")").c_str()) != 0)
            repThrowDatabaseError(location);
    };
    // Image rows with another LinkType keep their ImagePath, whereas thumbnails are rebased
    // whatever the LinkType.
    rebase("ImagePath", "ImageFile", "Images", "[LinkType] = 0", 5001142);
    rebase("ThumbnailPath", "ThumbnailFile", "Thumbnails", "[ThumbnailFile] Is Not Null", 5001143);
    return 0;
}

// Only builds the path; whether the file exists is left to the caller.
int CZylReportDatabase::GetDefaultTemplateFile(std::string& path) {
    char buffer[MAX_PATH] = "";
    sysCvtToAbsPath("Report/General/Normal.zrt", buffer, sizeof buffer);
    path = buffer;
    return 0;
}
