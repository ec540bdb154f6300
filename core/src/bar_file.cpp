// Bar files: which file is active, opening one for saving or loading (with
// a temporary copy for files on remote or removable media), and reading and
// writing their sections.
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <afx/winapp.h>
#include <zylbase/debuglog.h>
#include <zylutil/profile.h>
#include <zylutil/system.h>

#include "bar_states_internal.h"

namespace {

// Failure numbers of the debug log line.
constexpr unsigned kNoActiveFile = 2;
constexpr unsigned kNoTemporaryName = 7;
constexpr unsigned kCopyFailed = 8;

std::string& activeFile() {
    static std::string file;
    return file;
}
bool activeFileSet = false;

std::string withPath(const char* pattern, const std::string& path) {
    const int length = std::snprintf(nullptr, 0, pattern, path.c_str());
    std::string text(size_t(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, path.c_str());
    return text;
}

bool sameFolder(const std::string& a, const std::string& b) {
    char one[PATH_MAX], two[PATH_MAX];
    return ::realpath(a.c_str(), one) && ::realpath(b.c_str(), two) && std::strcmp(one, two) == 0;
}

// The folder a bar file's temporary copy goes to: the temporary folder, or
// the configuration folder (standing in for the Windows folder) when the
// current folder is the temporary folder.
std::string copyFolder() {
    char temp[MAX_PATH] = "";
    ::GetTempPath(sizeof temp, temp);
    char current[PATH_MAX] = "";
    if (::getcwd(current, sizeof current) && sameFolder(current, temp)) return winConfigFolder();
    return temp;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

namespace zylmain {

std::string profileWithExtension(const char* extension) {
    std::string profile = appGetUserProfile() ? appGetUserProfile() : "";
    if (profile.size() < 4 || strcasecmp(profile.c_str() + profile.size() - 4, ".ini") != 0) return {};
    return profile.substr(0, profile.size() - 4) + extension;
}

std::string activeBarProfile() { return activeFileSet ? activeFile() : profileWithExtension(".bar"); }

void forgetActiveBarProfile() {
    activeFile().clear();
    activeFileSet = false;
}

void setActiveBarProfile(const std::string& file) {
    activeFile() = file;
    activeFileSet = true;
}

// ---- a bar file in use ----------------------------------------------------------------

BarFileSession::BarFileSession(const char* file, bool writing) : m_writing(writing) {
    m_app = AfxGetApp();
    m_previousProfileName = m_app ? m_app->m_pszProfileName : nullptr;
    m_ok = open(file);
}

bool BarFileSession::open(const char* file) {
    m_file = file && *file ? file : activeBarProfile();
    if (m_file.empty()) {
        failNumber(kNoActiveFile, file);
        return false;
    }
    if (file && *file) {
        m_previousActive = activeBarProfile();
        m_activeSwitched = true;
        setActiveBarProfile(m_file);
    }
    const char* path = m_file.c_str();
    // The default bar files lie beside the user profile, in the
    // configuration folder, which the first write of a profile makes.
    if (m_writing && folderOf(m_file) == winConfigFolder()) {
        std::error_code ignored;  // a folder that cannot be made fails the write below
        std::filesystem::create_directories(winConfigFolder(), ignored);
    }
    if (m_writing) {
        const DWORD attributes = ::GetFileAttributes(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            (attributes & FILE_ATTRIBUTE_READONLY) && !sysIsReservedFileName(path)) {
            fail(withPath("Bar file '%s' is write protected.", m_file));
            return false;
        }
        if (!::WritePrivateProfileString("ProfileTest", "ProfileTest", "1", path)) {
            fail(withPath(sysExistsPath(path) ? "Cannot write to bar file '%s'." : "Invalid path specified for bar file '%s'.",
                        m_file));
            return false;
        }
    }
    const UINT drive = ::GetDriveType(folderOf(m_file).c_str());
    if (drive == DRIVE_FIXED || drive == DRIVE_RAMDISK) {
        m_inUse = m_file;
    } else {
        // Created exclusively under a fresh name, so nobody else's file is used.
        char name[MAX_PATH] = "";
        if (!::GetTempFileName(copyFolder().c_str(), "bar", 0, name)) {
            failNumber(kNoTemporaryName, file);
            return false;
        }
        m_copy = name;
        if (sysExistsFile(path, 1)) {
            if (!::CopyFile(path, m_copy.c_str(), FALSE)) {
                failNumber(kCopyFailed, file);
                return false;
            }
            const DWORD attributes = ::GetFileAttributes(m_copy.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
                ::SetFileAttributes(m_copy.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
        }
        m_inUse = m_copy;
    }
    if (m_app) m_app->m_pszProfileName = m_inUse.c_str();
    return true;
}

void BarFileSession::failNumber(unsigned number, const char* file) {
    char line[64 + PATH_MAX];
    std::snprintf(line, sizeof line, "Error %u when setting up bar file '%s' for %d", number, file ? file : "",
                  m_writing ? 1 : 0);
    fail(line);
}

void BarFileSession::fail(const std::string& message) {
    if (m_app) m_app->m_pszProfileName = m_previousProfileName;
    if (m_activeSwitched) setActiveBarProfile(m_previousActive);
    m_activeSwitched = false;
    if (!m_copy.empty()) ::DeleteFile(m_copy.c_str());
    m_copy.clear();
    dbgPrintLog(0, "%s", message.c_str());
}

BarFileSession::~BarFileSession() {
    if (!m_ok) return;
    if (m_app) m_app->m_pszProfileName = m_previousProfileName;
    if (m_activeSwitched) setActiveBarProfile(m_previousActive);
    // The profile functions write through: there is no cache to flush.
    if (!m_copy.empty()) {
        if (m_writing && m_commit && !::CopyFile(m_copy.c_str(), m_file.c_str(), FALSE))
            dbgPrintLog(0, "Cannot write to bar file '%s'.", m_file.c_str());
        ::DeleteFile(m_copy.c_str());
    }
}

// ---- sections ---------------------------------------------------------------------------

SectionLines readSection(const char* file, const char* section) {
    // A section that fills the buffer may have been cut: read again larger.
    std::vector<char> buffer(30000);
    DWORD length = 0;
    for (;;) {
        length = ::GetPrivateProfileSection(section, buffer.data(), DWORD(buffer.size()), file);
        if (length + 2 < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    SectionLines lines;
    for (const char* line = buffer.data(); *line && line < buffer.data() + length; line += std::strlen(line) + 1)
        lines.emplace_back(line);
    return lines;
}

namespace {

const std::string* findLine(const SectionLines& lines, const char* key) {
    const size_t keyLength = std::strlen(key);
    for (const std::string& line : lines) {
        const size_t equals = line.find('=');
        if (equals == keyLength && strncasecmp(line.c_str(), key, keyLength) == 0) return &line;
    }
    return nullptr;
}

}  // namespace

int sectionInt(const SectionLines& lines, const char* key, int defaultValue) {
    const std::string* line = findLine(lines, key);
    if (!line) return defaultValue;
    const char* text = line->c_str() + std::strlen(key) + 1;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text) return 0;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

std::string sectionValue(const SectionLines& lines, const char* key) {
    const std::string* line = findLine(lines, key);
    return line ? line->substr(std::strlen(key) + 1) : std::string();
}

void addLine(SectionLines& lines, const char* key, int value) { lines.push_back(std::string(key) + "=" + std::to_string(value)); }

void addLine(SectionLines& lines, const char* key, const char* value) {
    // A line break would start another line of the file.
    std::string text = value ? value : "";
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    lines.push_back(std::string(key) + "=" + text);
}

bool writeSection(const char* file, const char* section, const SectionLines& lines) {
    // Every line goes in: the section is as long as its lines need.
    std::string block;
    for (const std::string& line : lines) {
        block += line;
        block += '\0';
    }
    block += '\0';
    return ::WritePrivateProfileSection(section, block.data(), file) != FALSE;
}

std::string barFileKey(CControlBar* bar) {
    if (auto* toolBar = DYNAMIC_DOWNCAST(CZylToolBar, bar)) {
        CString key;
        toolBar->GetBarKey(&key);
        return key.GetString();
    }
    return std::to_string(UINT(bar->GetDlgCtrlID()));
}

std::string barSection(const std::string& key, int index) { return key + "-Bar" + std::to_string(index); }

}  // namespace zylmain
