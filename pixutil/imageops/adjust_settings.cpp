// The adjustments' settings files: the file body, and loading and saving
// by name through the utility library's file dialog.
#include <pixutil/adjust.h>

#include <zylutil/file_io.h>
#include <zylutil/file_layer.h>
#include <zylutil/windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "file_words.h"
#include "parameter_file_start.h"

namespace adjust_settings {

// Keeps an adjustment's parameters in a settings file made of a version word, a count word and
// that many 32-bit values. SettingsFileDialog passes the engine itself through the file dialog's
// record, and settingsFile hands the opened file to ReadSettings or WriteSettings. On success both
// make the saved copy equal to the current parameters, so StoreSettings can later tell whether the
// values still match the file that was named.
constexpr DWORD kAdjustFileIdentifier = 0xFFFFFFFF;
constexpr char kSettingsSubfolder[] = "Oper";
constexpr char kDefaultName[] = "default";

// Returns the number of bytes handled, or a negative code on failure. The identifier is compared
// for reading only; a mismatch gives -2, the code ReadSettings also uses for a wrong version or
// too large a count.
int CALLBACK settingsFile(DWORD operation, tagDLGFILEIO* record)
{
    auto* engine = static_cast<CBmpxAdjustBase*>(record->pData);
    if (operation & DLGFIO_READ)
        return record->dwIdentifier == kAdjustFileIdentifier ? engine->ReadSettings(record->hFile) : -2;
    if (operation & DLGFIO_WRITE) return engine->WriteSettings(record->hFile);
    return 0;
}

}  // namespace adjust_settings

int CBmpxAdjustBase::ReadSettings(int file)
{
    uint32_t version = 0, count = 0;
    if (!pixutil::readFileWord(file, &version) || version != BMPX_ADJUST_FILE_VERSION) return -2;
    if (!pixutil::readFileWord(file, &count)) return -1;
    // The count comes from the file: no more than the arrays hold, nor than
    // the file holds after the two fields read.
    if (count > BMPX_ADJUST_MAX_PARAMETERS) return -2;
    const LONG size = fileGetSize(file);
    // The test for 8 comes first because the subtraction is unsigned and would wrap for a shorter
    // file. A count of 5 needs 20 more bytes, so a file of 28 bytes or longer passes.
    if (size < 8 || uint32_t(size) - 8 < 4 * count) return -1;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t value = 0;
        if (!pixutil::readFileWord(file, &value)) return -1;
        m_parameters[i] = int32_t(value);
    }
    m_parameterCount = int(count);
    std::memcpy(m_savedParameters, m_parameters, sizeof m_parameters);
    m_savedValid = TRUE;
    return int(8 + 4 * count);
}

int CBmpxAdjustBase::WriteSettings(int file)
{
    if (!pixutil::writeFileWord(file, BMPX_ADJUST_FILE_VERSION) || !pixutil::writeFileWord(file, uint32_t(m_parameterCount))) return -1;
    for (int i = 0; i < m_parameterCount; ++i)
        if (!pixutil::writeFileWord(file, uint32_t(m_parameters[i]))) return -1;
    std::memcpy(m_savedParameters, m_parameters, sizeof m_parameters);
    m_savedValid = TRUE;
    return 8 + 4 * m_parameterCount;
}

// Returns 1 after a load, 0 after a save and -1 for everything else. A null name starts from the
// last settings name, which is replaced only on success.
int CBmpxAdjustBase::SettingsFileDialog(const char* name, HWND /*parent*/, unsigned flags)
{
    tagDLGFILEIO record{};
    record.dwIdentifier = adjust_settings::kAdjustFileIdentifier;
    record.wVersion = 1;
    record.wFlags = WORD(flags);
    record.pData = this;
    record.pszDefExt = m_extension;
    pixutil::setStartFile(record, name != nullptr ? name : m_settingsName, adjust_settings::kSettingsSubfolder);
    const int done = dlgDoFileIO(utlGetActiveFrameChild(), &record, &adjust_settings::settingsFile);
    if (done != DLGFIO_LOADED && done != DLGFIO_SAVED) return -1;
    std::snprintf(m_settingsName, sizeof m_settingsName, "%s", record.szFileName);
    return done == DLGFIO_LOADED ? 1 : 0;
}

BOOL CBmpxAdjustBase::LoadSettings()
{
    if (m_settingsName[0] == '\0') std::snprintf(m_settingsName, sizeof m_settingsName, "%s", adjust_settings::kDefaultName);
    const int loaded = SettingsFileDialog(nullptr, nullptr, BMPX_SETTINGS_READ_NAMED);
    // ReadSettings has just set this flag. Clearing it makes StoreSettings report the default name
    // until a load or save through the dialog sets the flag again.
    m_savedValid = FALSE;
    return loaded != -1;
}

void CBmpxAdjustBase::StoreSettings(char* nameOut)
{
    if (!m_interactive) return;
    char kept[MAX_PATH];
    // SettingsFileDialog puts the default file's name into m_settingsName, so the user's name is
    // kept here and put back at the end.
    std::memcpy(kept, m_settingsName, sizeof kept);
    // The default file is no file of the user's choice: what was loaded or
    // saved in the dialog stays the reference.
    int saved[BMPX_ADJUST_MAX_PARAMETERS];
    std::memcpy(saved, m_savedParameters, sizeof saved);
    const BOOL savedValid = m_savedValid;
    SettingsFileDialog(adjust_settings::kDefaultName, nullptr, BMPX_SETTINGS_WRITE_NAMED);
    // WriteSettings has made the saved copy equal to the current values. Without this restore
    // before the comparison below, changed values would pass as unchanged.
    std::memcpy(m_savedParameters, saved, sizeof saved);
    m_savedValid = savedValid;
    if (nameOut != nullptr) {
        const bool asSaved =
            m_savedValid && std::memcmp(m_parameters, m_savedParameters, sizeof(int) * size_t(m_parameterCount)) == 0;
        std::snprintf(nameOut, MAX_PATH, "%s", asSaved ? kept : adjust_settings::kDefaultName);
    }
    std::memcpy(m_settingsName, kept, sizeof kept);
}
