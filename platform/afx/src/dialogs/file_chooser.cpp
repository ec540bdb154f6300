// The file dialog's own chooser window: a modal dialog made from an
// in-memory template with a row of places (home, recent folders, volumes),
// a folder edit, the folder's entries in a list view (folders first, then
// the files the chosen type takes, with sizes and dates), a name edit, a
// type combo box, OK and Cancel.
#include <fnmatch.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <strings.h>
#include <vector>

#include "afx/commdlg.h"
#include "afx/dialog.h"
#include "afx/file_places.h"
#include "chooser_template.h"
#include "file_dialog_extension.h"
#include "win/desktop_file_dialog.h"

namespace {

namespace fs = std::filesystem;
using namespace afx_dialogs;

// Lets the user pick files in a modal window and hands the choice back to the CFileDialog that
// opened it. ShowOwnChooser builds the template, runs the window and reads the result from the
// owner's m_fileBuffer, which OnOK fills. The folder edit holds the current folder: enterFolder
// writes it, and fillList reads it together with the chosen type to rebuild m_entries and the list
// rows. Selecting rows writes the name edit, and OnOK works from the edits. The extension is told
// about changes of selection and type after the controls have been updated.
constexpr int kFolderImage = 0, kFileImage = 1;

// Gives one part more than there are separators, empty ones included: "a||" gives "a", "" and "".
// Empty text gives one empty part, so the result is never an empty vector.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Whether a file name matches one of the ';'-separated patterns; "*.*"
// takes names without a dot too.
bool matchesPatterns(const std::string& name, const std::string& patterns) {
    for (const std::string& pattern : split(patterns, ';')) {
        // Tested before fnmatch, which would want a real dot in the name for "*.*".
        if (pattern == "*.*" || pattern == "*") return true;
        // Case is ignored, so "*.TXT" takes "a.txt". The empty pattern left by a trailing ';' is
        // skipped.
        if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    }
    return false;
}

// The names typed in the name edit: one name, or several in double quotes.
std::vector<std::string> typedNames(const std::string& text) {
    std::vector<std::string> names;
    // Without quotes the whole text is one name, so a name with spaces needs no quoting.
    if (text.find('"') == std::string::npos) {
        if (!text.empty()) names.push_back(text);
        return names;
    }
    std::vector<std::string> parts = split(text, '"');
    // The odd parts are those that stood between quotes: "a" "b" splits into an empty part, a, a
    // space, b and an empty part, so 1 and 3 are taken. Text outside the quotes is dropped.
    for (size_t i = 1; i < parts.size(); i += 2)
        if (!parts[i].empty()) names.push_back(parts[i]);
    return names;
}

// "1 byte", "812 bytes", "12 KB" (rounded up), "3.4 MB", "1.2 GB".
std::string sizeText(uintmax_t bytes) {
    char text[32];
    // Each limit belongs to the next unit: 1023 is still bytes and 1024 is "1 KB". KB rounds up,
    // so 1025 gives (1025 + 1023) / 1024 = 2, while MB and GB are rounded to one decimal.
    if (bytes < 1024)
        std::snprintf(text, sizeof text, bytes == 1 ? "%ju byte" : "%ju bytes", bytes);
    else if (bytes < 1024u * 1024u)
        std::snprintf(text, sizeof text, "%ju KB", (bytes + 1023) / 1024);
    else if (bytes < 1024ull * 1024u * 1024u)
        std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
    else
        std::snprintf(text, sizeof text, "%.1f GB", double(bytes) / (1024.0 * 1024.0 * 1024.0));
    return text;
}

// The last change in local time, "2024-05-01 14:03".
std::string dateText(fs::file_time_type when) {
    // The file clock may count from another starting point than the system clock, so the time is
    // carried over by its distance from now: a file changed one hour before the file clock's now
    // lands one hour before the system clock's now.
    auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        when - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    std::time_t t = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// The chooser's two small images: a folder and a page.
HIMAGELIST makeEntryImages() {
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0);
    HDC screen = ::GetDC(nullptr);
    // The order of this loop gives the images their indexes, so it has to follow kFolderImage and
    // kFileImage.
    for (int image : {kFolderImage, kFileImage}) {
        // Made from the screen DC, because a fresh memory DC holds a monochrome bitmap and would
        // give a bitmap without colours.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
        HDC dc = ::CreateCompatibleDC(screen);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        RECT all{0, 0, 16, 16};
        // The background colour must equal the one given to ImageList_AddMasked below, which turns
        // it transparent; no face or edge colour may use it.
        HBRUSH magenta = ::CreateSolidBrush(RGB(255, 0, 255));
        ::FillRect(dc, &all, magenta);
        ::DeleteObject(magenta);
        HBRUSH face = ::CreateSolidBrush(image == kFolderImage ? RGB(240, 200, 80) : RGB(255, 255, 255));
        HPEN edge = ::CreatePen(PS_SOLID, 1, image == kFolderImage ? RGB(160, 120, 20) : RGB(110, 110, 110));
        // The old brush and pen are kept so that they can be selected back before the new ones are
        // deleted; a GDI object must not be deleted while a DC holds it.
        HGDIOBJ oldBrush = ::SelectObject(dc, face), oldPen = ::SelectObject(dc, edge);
        if (image == kFolderImage) {
            ::Rectangle(dc, 1, 3, 8, 6);  // the tab
            ::Rectangle(dc, 1, 5, 15, 14);
        } else {
            ::Rectangle(dc, 3, 1, 13, 15);
            ::MoveToEx(dc, 5, 5, nullptr), ::LineTo(dc, 11, 5);
            ::MoveToEx(dc, 5, 8, nullptr), ::LineTo(dc, 11, 8);
            ::MoveToEx(dc, 5, 11, nullptr), ::LineTo(dc, 11, 11);
        }
        ::SelectObject(dc, oldBrush), ::SelectObject(dc, oldPen);
        ::DeleteObject(face), ::DeleteObject(edge);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        // The image list takes a copy of the pixels, so the bitmap can be deleted right after. It
        // is already out of the DC here, as it has to be.
        ImageList_AddMasked(images, bitmap, RGB(255, 0, 255));
        ::DeleteObject(bitmap);
    }
    ::ReleaseDC(nullptr, screen);
    return images;
}

// Serves one run of the chooser. It reads its settings from the CFileDialog it refers to and
// writes the outcome there, so the owner must outlive it.
class FileChooserWindow : public CDialog {
public:
    explicit FileChooserWindow(CFileDialog& owner) : m_owner(owner) {
        // Filter pairs "description|patterns|...", ended by "||".
        std::vector<std::string> parts = split(std::string(m_owner.m_strFilter.GetString()), '|');
        // "Text|*.txt|All|*.*||" gives two types, then stops at the empty part left by "||". The
        // bound on i + 1 drops a last description that has no patterns.
        for (size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) m_types.push_back({parts[i], parts[i + 1]});
    }
    ~FileChooserWindow() override {
        if (m_images) ImageList_Destroy(m_images);
    }

    // The order matters: the images exist before setUpLists hands them out, and the folder edit
    // and the type combo box are set before fillList reads them. The extension is attached last
    // and so meets a filled chooser.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (!m_owner.m_strTitle.IsEmpty()) SetWindowText(m_owner.m_strTitle);
        m_images = makeEntryImages();
        setUpLists();
        fs::path initial(m_owner.m_strFileName.GetString());
        std::string folder = m_owner.m_strInitialDir.GetString();
        // A given initial folder wins, then the folder part of the initial file name, then the
        // current directory. With "/home/a/x.txt" and no initial folder, the chooser opens in
        // "/home/a" with "x.txt" typed.
        if (folder.empty()) folder = initial.has_parent_path() ? initial.parent_path().string() : fs::current_path().string();
        SetDlgItemText(AFX_IDC_FILE_FOLDER, folder.c_str());
        SetDlgItemText(AFX_IDC_FILE_NAME, initial.filename().string().c_str());
        for (const FileType& type : m_types)
            SendDlgItemMessage(AFX_IDC_FILE_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.description.c_str()));
        // The owner counts filters from 1 and the combo box from 0. With three types, 0 and 1 both
        // choose the first, and 9 is held to index 2. The inner max keeps the range valid when
        // there are no types.
        int index = std::clamp(m_owner.m_nFilterIndex - 1, 0, std::max(0, int(m_types.size()) - 1));
        SendDlgItemMessage(AFX_IDC_FILE_TYPE, CB_SETCURSEL, WPARAM(index));
        fillList();
        fillPlaces();
        m_extension.attach(m_hWnd, m_owner);
        m_extension.initDone();
        // Typing starts in the name.
        ::SetFocus(::GetDlgItem(m_hWnd, AFX_IDC_FILE_NAME));
        // FALSE tells the dialog manager to leave the focus where it was just put.
        return FALSE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        UINT id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == AFX_IDC_FILE_TYPE && code == CBN_SELCHANGE) {
            // The list is refilled first, so the extension already finds the files of the new type
            // when it is told.
            fillList();
            m_extension.typeChanged(int(SendDlgItemMessage(AFX_IDC_FILE_TYPE, CB_GETCURSEL)));
        }
        if (id == pshHelp && code == BN_CLICKED) {
            m_extension.help();
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->idFrom == AFX_IDC_FILE_LIST && header->code == LVN_ITEMCHANGED) {
            auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
            // This notification also comes when only the focus moves. The XOR lets through just
            // those changes that flip the selected bit, in either direction.
            if ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) {
                nameFromListSelection();
                m_extension.selectionChanged();
            }
        } else if (header->idFrom == AFX_IDC_FILE_LIST && header->code == LVN_ITEMACTIVATE) {
            activate(reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem);
        } else if (header->idFrom == AFX_IDC_FILE_PLACES && header->code == LVN_ITEMCHANGED) {
            auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
            // Acts when a place becomes selected, not when it loses the selection. The item number
            // indexes m_places directly, so it is checked against both ends.
            if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED) && change->iItem >= 0 &&
                size_t(change->iItem) < m_places.size())
                enterFolder(m_places[size_t(change->iItem)].path);
        }
        return CDialog::OnNotify(wParam, lParam, result);
    }

    // The extension's questions: the selected file's path, and a control's
    // new text.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == CDM_GETFILEPATH) {
            std::string path = selectedFilePath();
            if (lParam && wParam > 0) {
                // Leaves room for the terminator: with a path of 10 characters and a buffer of 8,
                // 7 are copied and the zero goes to index 7.
                size_t copied = std::min(path.size(), size_t(wParam) - 1);
                std::memcpy(reinterpret_cast<char*>(lParam), path.data(), copied);
                reinterpret_cast<char*>(lParam)[copied] = '\0';
            }
            // The size needed with the terminator, whatever was copied, so a caller can ask with
            // no buffer first. With no file to report the path is empty and the answer is 1.
            return LRESULT(path.size() + 1);
        }
        if (message == CDM_SETCONTROLTEXT) {
            ::SetDlgItemText(m_hWnd, int(wParam), reinterpret_cast<LPCSTR>(lParam));
            return 0;
        }
        if (message == WM_DROPFILES) {
            dropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

    // Files dropped on the chooser (once its extension accepts drops): the
    // first file's folder is entered and the names of the dropped files in
    // it are typed, quoted when there are several, for OK to take.
    void dropFiles(HDROP drop) {
        std::vector<fs::path> paths;
        // This index asks for the number of dropped files instead of a name.
        const UINT count = ::DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char path[MAX_PATH] = "";
            if (::DragQueryFile(drop, i, path, sizeof path)) paths.emplace_back(path);
        }
        ::DragFinish(drop);
        // Nothing readable was dropped, so the folder and the typed name stay as they are. The
        // drop handle has been released by then.
        if (paths.empty()) return;
        const fs::path folder = paths.front().parent_path();
        std::vector<std::string> names;
        for (const fs::path& path : paths)
            if (path.parent_path() == folder) names.push_back(path.filename().string());
        // A chooser for one file keeps just the first name.
        if (names.size() > 1 && !(m_owner.m_dwFlags & OFN_ALLOWMULTISELECT)) names.resize(1);
        std::string typed = names.size() == 1 ? names.front() : std::string();
        // Two names become "a.txt" "b.txt" in quotes with a space between, the form typedNames
        // takes apart again. A single name was set above without quotes.
        for (size_t i = 0; names.size() > 1 && i < names.size(); ++i) typed += (i ? " \"" : "\"") + names[i] + "\"";
        // Must come before the name is typed, because enterFolder empties the name edit.
        enterFolder(folder.string());
        SetDlgItemText(AFX_IDC_FILE_NAME, typed.c_str());
    }

    // Either moves to another folder, refuses and leaves the chooser open, or fills the owner's
    // buffer and closes. The early returns all keep the dialog running; the base OnOK at the end
    // is the one way out with IDOK.
    void OnOK() override {
        // Enter in the folder edit goes there; on a folder of the list, into it.
        HWND focus = ::GetFocus();
        if (focus == ::GetDlgItem(m_hWnd, AFX_IDC_FILE_FOLDER)) {
            enterFolder(text(AFX_IDC_FILE_FOLDER));
            return;
        }
        if (focus == ::GetDlgItem(m_hWnd, AFX_IDC_FILE_LIST)) {
            // The row must be both focused and selected, so a focused row that has been deselected
            // does not count and the typed name is used.
            int item = int(SendDlgItemMessage(AFX_IDC_FILE_LIST, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED | LVNI_SELECTED));
            if (item >= 0 && entryOf(item).folder) {
                activate(item);
                return;
            }
        }
        std::vector<std::string> names = typedNames(text(AFX_IDC_FILE_NAME));
        if (names.empty()) return;
        fs::path folder(text(AFX_IDC_FILE_FOLDER));
        if (names.size() == 1) {
            fs::path chosen = folder / names[0];  // an absolute name replaces the folder
            // Typing a folder, ".." for example, moves there instead of choosing it.
            if (fs::is_directory(chosen)) {
                enterFolder(chosen.string());
                return;
            }
            if (!chosen.has_extension()) {
                const std::string extension = addedExtension();
                // With "txt" as the extension, "notes" becomes "notes.txt" while "notes.md" is
                // left alone. A name like ".profile" counts as having no extension, so it gets one
                // as well.
                if (!extension.empty()) chosen += "." + extension;
            }
            if (!acceptable(chosen)) return;
            // Together with the zero added below, the buffer holds the full path and two zeros.
            m_owner.m_fileBuffer = chosen.lexically_normal().string() + '\0';
            // An absolute or nested name can lie outside the folder shown; the folder remembered
            // below is the one the file is really in.
            folder = chosen.parent_path();
        } else {
            if (!(m_owner.m_dwFlags & OFN_ALLOWMULTISELECT)) return;
            // Several files are stored as the folder, then each bare name, every part ended by a
            // zero, with one more zero at the end: folder, 0, a, 0, b, 0, 0.
            std::string buffer = folder.lexically_normal().string() + '\0';
            for (const std::string& name : names) {
                // The names collect in a local buffer, so a refusal halfway leaves the owner's
                // buffer untouched.
                if (!acceptable(folder / name)) return;
                buffer += name + '\0';
            }
            m_owner.m_fileBuffer = buffer;
        }
        m_owner.m_fileBuffer += '\0';
        // Back to counting from 1. Without types the combo box reports -1, which is stored as 0.
        m_owner.m_nFilterIndex = int(SendDlgItemMessage(AFX_IDC_FILE_TYPE, CB_GETCURSEL)) + 1;
        AfxRememberFolder(folder.lexically_normal().string());
        CDialog::OnOK();
    }

private:
    // One filter choice. The combo box is filled in m_types order and does not sort, so its
    // selection index is also the index here.
    struct FileType {
        std::string description;
        // One or more patterns separated by ';', as matchesPatterns expects.
        std::string patterns;
    };
    // One row of the list. The size is read just for files that pass the filter, and the ".." row
    // has neither size nor date.
    struct Entry {
        std::string name;
        bool folder = false;
        uintmax_t size = 0;
        fs::file_time_type modified{};
    };

    std::string text(int id) const {
        CString value;
        GetDlgItemText(id, value);
        return value.GetString();
    }

    // Finds the entry behind a list row through the index that fillList stored in the row's
    // lParam. The item must be an existing row: when the query fails, lParam stays 0 and the first
    // entry would be returned. The reference lasts until fillList rebuilds m_entries.
    const Entry& entryOf(int item) const {
        LVITEM get{};
        get.mask = LVIF_PARAM;
        get.iItem = item;
        ::SendDlgItemMessage(m_hWnd, AFX_IDC_FILE_LIST, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&get));
        // The checked access throws when the index lies outside m_entries.
        return m_entries.at(size_t(get.lParam));
    }

    void setUpLists() {
        HWND list = ::GetDlgItem(m_hWnd, AFX_IDC_FILE_LIST);
        HWND places = ::GetDlgItem(m_hWnd, AFX_IDC_FILE_PLACES);
        ::SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_images));
        ::SendMessage(places, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_images));
        ::SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        RECT client;
        ::GetClientRect(list, &client);
        const int sizeWidth = 80, dateWidth = 120;
        struct {
            const char* title;
            int width;
            // The name column gets what the other two and a vertical scroll bar leave: with a
            // client width of 400 and a bar of 16, 400 - 80 - 120 - 16 = 184. It never gets
            // narrower than 80.
            int format;
        } columns[] = {{"Name", std::max<int>(80, client.right - sizeWidth - dateWidth - GetSystemMetrics(SM_CXVSCROLL)), LVCFMT_LEFT},
                       {"Size", sizeWidth, LVCFMT_RIGHT},
                       {"Modified", dateWidth, LVCFMT_LEFT}};
        // The column numbers set here are the subitem numbers fillList uses: 1 for the size and 2
        // for the date.
        for (int c = 0; c < 3; ++c) {
            LVCOLUMN column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.fmt = columns[c].format;
            column.cx = columns[c].width;
            column.pszText = const_cast<LPSTR>(columns[c].title);
            ::SendMessage(list, LVM_INSERTCOLUMN, WPARAM(c), reinterpret_cast<LPARAM>(&column));
        }
    }

    void fillPlaces() {
        // Kept in a member because OnNotify looks up the path by row number, so the rows must stay
        // in this order.
        m_places = AfxFilePlaces();
        HWND places = ::GetDlgItem(m_hWnd, AFX_IDC_FILE_PLACES);
        for (size_t i = 0; i < m_places.size(); ++i) {
            LVITEM item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            item.iItem = int(i);
            item.iImage = kFolderImage;
            item.pszText = const_cast<LPSTR>(m_places[i].label.c_str());
            ::SendMessage(places, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        }
    }

    // An open dialog takes existing files only when asked to; a save dialog
    // asks before overwriting when asked to.
    bool acceptable(const fs::path& path) {
        // OnOK asks this for each file before it writes the owner's buffer, so false keeps the
        // chooser open with the typed text in place.
        bool exists = fs::exists(path);
        if (m_owner.m_bOpenFileDialog && (m_owner.m_dwFlags & OFN_FILEMUSTEXIST) && !exists) {
            MessageBox((path.string() + "\nFile not found.").c_str(), nullptr, MB_OK | MB_ICONWARNING);
            return false;
        }
        if (!m_owner.m_bOpenFileDialog && (m_owner.m_dwFlags & OFN_OVERWRITEPROMPT) && exists)
            return MessageBox((path.string() + " already exists.\nDo you want to replace it?").c_str(), nullptr,
                              MB_YESNO | MB_ICONWARNING) == IDYES;
        // Without the matching flag a missing file can be opened by name, and an existing one is
        // accepted for saving with no question.
        return true;
    }

    // Makes a folder current and refreshes the list. It does not test whether the folder exists;
    // one that cannot be read shows no files.
    void enterFolder(const std::string& folder) {
        std::error_code error;
        fs::path path = fs::absolute(folder, error).lexically_normal();
        // Normalising can leave a slash at the end: "/home/a/.." becomes "/home/", which is cut to
        // "/home". The root has no relative part and keeps its slash.
        if (path.has_relative_path() && path.filename().empty()) path = path.parent_path();
        SetDlgItemText(AFX_IDC_FILE_FOLDER, path.string().c_str());
        // The old name belonged to the folder just left.
        SetDlgItemText(AFX_IDC_FILE_NAME, "");
        fillList();
    }

    void activate(int item) {
        if (item < 0) return;
        // For a folder, the new path is built from this reference before enterFolder runs and
        // rebuilds m_entries. For a file, OnOK relies on the name edit, which the selection has
        // already filled.
        const Entry& entry = entryOf(item);
        if (entry.folder)
            enterFolder((fs::path(text(AFX_IDC_FILE_FOLDER)) / entry.name).string());
        else
            OnOK();
    }

    // The extension a name typed without one gets: none without a default
    // extension (an empty one counts as given), else the chosen type's, else
    // the default one.
    std::string addedExtension() {
        if (m_owner.m_strDefExt.IsEmpty() && !m_owner.m_ofn.lpstrDefExt) return {};
        int typeIndex = int(SendDlgItemMessage(AFX_IDC_FILE_TYPE, CB_GETCURSEL));
        const std::string ofType =
            typeIndex >= 0 && typeIndex < int(m_types.size()) ? winFilterExtension(m_types[typeIndex].patterns) : "";
        // A type whose patterns yield no extension falls back to the default one.
        return ofType.empty() ? std::string(m_owner.m_strDefExt.GetString()) : ofType;
    }

    // Folders first, then the files the chosen type takes, each by name.
    void fillList() {
        int typeIndex = int(SendDlgItemMessage(AFX_IDC_FILE_TYPE, CB_GETCURSEL));
        // With no type selected every file is shown.
        std::string patterns = typeIndex >= 0 && typeIndex < int(m_types.size()) ? m_types[typeIndex].patterns : "*";
        std::vector<Entry> folders, files;
        std::error_code error;
        fs::path folder(text(AFX_IDC_FILE_FOLDER));
        // With the error argument a folder that cannot be opened gives an end iterator, so the
        // loop is skipped instead of throwing.
        for (const fs::directory_entry& found : fs::directory_iterator(folder, error)) {
            Entry entry{found.path().filename().string()};
            // Links are followed, so a link to a folder is listed among the folders and can be
            // entered.
            entry.folder = found.is_directory(error);
            entry.modified = found.last_write_time(error);
            if (entry.folder) {
                folders.push_back(entry);
            } else if (matchesPatterns(entry.name, patterns)) {
                entry.size = found.file_size(error);
                files.push_back(entry);
            }
        }
        // Ignores case, so "b" sorts before "C". Names that differ only in case compare equal and
        // have no fixed order between them.
        auto byName = [](const Entry& a, const Entry& b) { return strcasecmp(a.name.c_str(), b.name.c_str()) < 0; };
        std::sort(folders.begin(), folders.end(), byName);
        std::sort(files.begin(), files.end(), byName);
        // Added after sorting so that it stays on top whatever the other names are. The root has
        // no parent to go to and gets no such row.
        if (folder.has_relative_path()) folders.insert(folders.begin(), Entry{"..", true});
        m_entries = folders;
        m_entries.insert(m_entries.end(), files.begin(), files.end());

        // Drawing is switched off while the rows are replaced and a full repaint follows, so the
        // list does not flicker row by row.
        HWND list = ::GetDlgItem(m_hWnd, AFX_IDC_FILE_LIST);
        ::SendMessage(list, WM_SETREDRAW, FALSE, 0);
        ::SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
        for (size_t i = 0; i < m_entries.size(); ++i) {
            const Entry& entry = m_entries[i];
            LVITEM item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
            item.iItem = int(i);
            item.iImage = entry.folder ? kFolderImage : kFileImage;
            // entryOf reads this index back to get from a row to its entry.
            item.lParam = LPARAM(i);
            item.pszText = const_cast<LPSTR>(entry.name.c_str());
            ::SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
            std::string size = entry.folder ? std::string() : sizeText(entry.size);
            std::string date = entry.name == ".." ? std::string() : dateText(entry.modified);
            // The same item structure is reused for the other two columns, now carrying nothing
            // but text. The strings it points to must live until each message has returned.
            item.mask = LVIF_TEXT;
            item.iSubItem = 1;
            item.pszText = size.data();
            ::SendMessage(list, LVM_SETITEMTEXT, i, reinterpret_cast<LPARAM>(&item));
            item.iSubItem = 2;
            item.pszText = date.data();
            ::SendMessage(list, LVM_SETITEMTEXT, i, reinterpret_cast<LPARAM>(&item));
        }
        ::SendMessage(list, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(list, nullptr, TRUE);
    }

    // The file of the focused selected entry (the one last clicked), else of
    // the first selected; empty when no file is selected.
    std::string selectedFilePath() const {
        HWND list = ::GetDlgItem(m_hWnd, AFX_IDC_FILE_LIST);
        int item = int(::SendMessage(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED | LVNI_SELECTED));
        // Deselecting a row can leave the focus on it while others stay selected; then the first
        // selected row is used.
        if (item < 0) item = int(::SendMessage(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
        if (item < 0 || entryOf(item).folder) return {};
        return (fs::path(text(AFX_IDC_FILE_FOLDER)) / entryOf(item).name).lexically_normal().string();
    }

    // The selected files go to the name edit, quoted when there are several.
    void nameFromListSelection() {
        std::vector<std::string> names;
        HWND list = ::GetDlgItem(m_hWnd, AFX_IDC_FILE_LIST);
        // Starting at -1 includes row 0; each search goes on after the row found last and ends
        // when the list answers -1.
        for (int i = -1; (i = int(::SendMessage(list, LVM_GETNEXTITEM, WPARAM(i), LVNI_SELECTED))) >= 0;)
            if (!entryOf(i).folder) names.push_back(entryOf(i).name);
        // Selecting just a folder, or clearing the selection, keeps the name already typed, which
        // matters when saving.
        if (names.empty()) return;
        std::string value = names.size() == 1 ? names[0] : std::string();
        if (names.size() > 1)
            for (const std::string& name : names) value += (value.empty() ? "\"" : " \"") + name + "\"";
        SetDlgItemText(AFX_IDC_FILE_NAME, value.c_str());
    }

    CFileDialog& m_owner;
    std::vector<FileType> m_types;
    // The rows of the list in their order, folders before files; replaced as a whole by each
    // fillList.
    std::vector<Entry> m_entries;
    std::vector<AfxFilePlace> m_places;
    HIMAGELIST m_images = nullptr;
    FileDialogExtension m_extension;
};

}  // namespace

// Builds the template in memory, runs the chooser on it and turns the buffer into the dialog's
// result. The template object has to live until DoModal returns, because the window keeps just a
// pointer to its bytes.
INT_PTR CFileDialog::ShowOwnChooser() {
    DWORD listStyle = WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
                      ((m_dwFlags & OFN_ALLOWMULTISELECT) ? 0 : LVS_SINGLESEL);
    const bool help = (m_dwFlags & OFN_SHOWHELP) != 0;
    // The Help button needs a taller window and raises the item count from 9 to 10. The count must
    // agree with the item calls below.
    ChooserTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 300, help ? 223 : 205,
                      m_bOpenFileDialog ? "Open" : "Save As", help ? 10 : 9);
    // One row: small icons in columns of one, scrolling sideways.
    t.item(WC_LISTVIEW, AFX_IDC_FILE_PLACES, WS_BORDER | WS_TABSTOP | LVS_SMALLICON | LVS_ALIGNLEFT | LVS_SINGLESEL, 5, 5,
           290, 18);
    t.item(kEditClass, AFX_IDC_FILE_FOLDER, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 5, 27, 290, 12);
    t.item(WC_LISTVIEW, AFX_IDC_FILE_LIST, listStyle, 5, 43, 290, 118);
    // Each label comes right before its control, so its access key moves the focus there. The
    // order of the items is also the Tab order.
    t.item(kStaticClass, 0xFFFF, SS_LEFT, 5, 168, 55, 10, "File &name:");
    t.item(kEditClass, AFX_IDC_FILE_NAME, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 62, 166, 170, 12);
    t.item(kStaticClass, 0xFFFF, SS_LEFT, 5, 186, 55, 10, "Files of &type:");
    t.item(kComboBoxClass, AFX_IDC_FILE_TYPE, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 62, 184, 170, 80);
    // A caption set by the caller wins over the usual one for opening or saving.
    const char* okText = !m_strOkText.IsEmpty() ? m_strOkText.GetString() : m_bOpenFileDialog ? "&Open" : "&Save";
    t.item(kButtonClass, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 240, 166, 55, 14, okText);
    t.item(kButtonClass, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 240, 184, 55, 14, "Cancel");
    if (help) t.item(kButtonClass, pshHelp, BS_PUSHBUTTON | WS_TABSTOP, 240, 202, 55, 14, "&Help");
    FileChooserWindow window(*this);
    window.InitModalIndirect(t.bytes(), m_pParentWnd);
    // Emptied first so that no names from an earlier run remain.
    m_fileBuffer.clear();
    INT_PTR result = window.DoModal();
    // After Cancel or a failure to create the window, the earlier result is not replaced.
    if (result == IDOK) SetResultFromBuffer(m_fileBuffer);
    return result;
}
