// The movie options dialog (101, and 142 without a file to write), the
// options-only entry points and the progress window.
#include "option_dialogs.h"

#include <afx/commdlg.h>
#include <afx/dialog.h>
#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <windows.h>
#include <zylutil/messages.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/progress_man.h>
#include <zylutil/property_sheets.h>
#include <zylutil/system.h>
#include <wem_format.h>
#include <zylbase/application.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

namespace avimaker {
namespace {

// Runs the movie options dialog and the entry points around it. The dialog copies the caller's
// records into working members, lets its controls and the two sub-dialogs change those, and on OK
// checks the file name, stores the settings and writes the values back into the records. The entry
// points load the records, run this dialog or the compression dialog alone, and turn the outcome
// into their own result codes. The last function opens the progress window that the frame writer
// then updates.
constexpr int kFileName = 1000, kBrowse = 1036, kStartPlayer = 1050, kFrameRate = 1095, kBlending = 1096,
              kCompressorName = 1068, kChange = 1055, kTotalFrames = 1057, kLength = 1059, kSize = 1058,
              kChangeSize = 1079, kHelp = 9;
constexpr DWORD kWaveletCode = mmioFOURCC('i', 'v', '5', '0');
constexpr DWORD kRunLength = mmioFOURCC('m', 'r', 'l', 'e');

// Compares the last four characters without regard to case, so "CLIP.AVI" passes. A bare ".avi"
// passes as well; OnOK refuses it later by its length.
bool hasAviExtension(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".avi";
}

// The failure codes of the common dialogs with their names.
struct CommonDialogError {
    DWORD code;
    const char* name;
};
constexpr CommonDialogError kCommonDialogErrors[] = {
    {0x0001, "STRUCTSIZE"},      {0x0002, "INITIALIZATION"},  {0x0003, "NOTEMPLATE"},
    {0x0004, "NOHINSTANCE"},     {0x0005, "LOADSTRFAILURE"},  {0x0006, "FINDRESFAILURE"},
    {0x0007, "LOADRESFAILURE"},  {0x0008, "LOCKRESFAILURE"},  {0x0009, "MEMALLOCFAILURE"},
    {0x000A, "MEMLOCKFAILURE"},  {0x000B, "NOHOOK"},          {0x3001, "SUBCLASSFAILURE"},
    {0x3002, "INVALIDFILENAME"}, {0x3003, "BUFFERTOOSMALL"},  {0xFFFF, "DIALOGFAILURE"},
};

// Rounded to the nearest multiple of 4 (a remainder of 2 rounds up).
DWORD roundTo4(DWORD value) { return (value + 2) / 4 * 4; }

// Holds references to the caller's two records, so both must outlive the dialog. When writing is
// false the template has no file to ask for, and OnInitDialog and the OK path test writing_ before
// they use the file name or the player box.
class CAmvInfoDialog final : public CDialog {
public:
    CAmvInfoDialog(tagAMV_INFO& info, tagAMV_DLGINFO& dialogInfo, bool writing)
        : CDialog(dialogId(writing ? 101 : 142)), info_(info), dlg_(dialogInfo), writing_(writing),
          list_(info.bytesPerPixel, info.imageType) {
        choice_.compressor = info.compressor;
        choice_.quality = info.quality;
        choice_.keyFrameEvery = info.keyFrameEvery;
        choice_.keyFrames = (info.flags & AMV_KEYFRAMES) != 0;
        customSize_ = (dialogInfo.flags & AMV_DLG_CUSTOM_SIZE) != 0;
        zoom_ = dialogInfo.zoom;
        rate_ = info.frameRate;
        blending_ = dialogInfo.blendingFrames;
        // The record may carry no name buffer; the name then starts empty and fillRecords skips
        // copying it back.
        if (dialogInfo.fileName) fileName_ = dialogInfo.fileName;
    }

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (dlg_.title[0]) ::SetWindowText(m_hWnd, dlg_.title);
        if (writing_) {
            ::SetDlgItemText(m_hWnd, kFileName, fileName_.c_str());
            ::CheckDlgButton(m_hWnd, kStartPlayer, (dlg_.flags & AMV_DLG_START_PLAYER) ? BST_CHECKED : BST_UNCHECKED);
            ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !fileName_.empty());
        }
        // Numeric fields stepping by 1 with the arrow keys, by 5 a page.
        rateField_ = WORD(std::clamp<DWORD>(rate_, 1, 0xFFFF));
        // The numeric fields work on 16-bit values, so the DWORD settings are capped at 65535 for
        // them.
        blendingField_ = WORD(std::min<DWORD>(blending_, 0xFFFF));
        // The upper rate limit is raised to at least 1, so the maximum cannot fall below the
        // minimum of 1.
        const struct {
            int id;
            WORD* value;
            WORD minimum, maximum;
        } fields[] = {{kFrameRate, &rateField_, 1, WORD(std::clamp<DWORD>(dlg_.maxFrameRate, 1, 0xFFFF))},
                      {kBlending, &blendingField_, 0, WORD(std::min<DWORD>(dlg_.maxBlendingFrames, 0xFFFF))}};
        for (const auto& f : fields) {
            HWND field = ::GetDlgItem(m_hWnd, f.id);
            nedInit(field, f.value, f.minimum, f.maximum);
            nedSetPropDouble(field, NED_PROP_INCREMENT, 1);
            nedSetPropDouble(field, NED_PROP_PAGE, 5);
        }
        ::SetDlgItemInt(m_hWnd, kFrameRate, rate_, FALSE);
        ::SetDlgItemInt(m_hWnd, kBlending, blending_, FALSE);
        showCompressor();
        // Comes after the controls are filled, because it reads the rate and the blending count
        // back from them.
        showProperties();
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        switch (id) {
            case kFileName:
                // OK can be pressed only while a name is present; whether the name is usable is
                // checked in OnOK.
                if (code == EN_CHANGE) ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), ::GetWindowTextLength(::GetDlgItem(m_hWnd, kFileName)) > 0);
                return TRUE;
            case kFrameRate:
            case kBlending:
                // Each edit recalculates the frame total and the length at once.
                if (code == EN_CHANGE) showProperties();
                return TRUE;
            case kBrowse: browse(); return TRUE;
            case kChange: {
                // The sub-dialog edits a copy, so leaving it by any way other than OK keeps the
                // current choice.
                CompressionChoice changed = choice_;
                if (runCompressionDialog(info_.bytesPerPixel, info_.imageType, changed, this) == IDOK) choice_ = changed;
                showCompressor();
                return TRUE;
            }
            case kChangeSize: {
                // Size and zoom are edited as copies too and taken over together, since the custom
                // flag decides which size in the zoom record counts.
                bool custom = customSize_;
                tagBMPX_ZOOMINFO zoom = zoom_;
                if (runSizeDialog(custom, zoom, this) == IDOK) {
                    customSize_ = custom;
                    zoom_ = zoom;
                }
                showProperties();
                return TRUE;
            }
            case kHelp: ShowHelp(1, languageId(101)); return TRUE;
            default: return CDialog::OnCommand(wParam, lParam);
        }
    }

    void OnOK() override {
        readNumbers();
        const bool paletteConversion = (info_.flags & AMV_PALETTE_TO_RGB) != 0;
        if (writing_) {
            // With the conversion on, palette frames are written with 3 bytes per pixel, which the
            // codec table marks run-length as unable to take. The pair is refused here, before a
            // movie is begun.
            if (info_.imageType == 1536 && choice_.compressor == kRunLength && paletteConversion) {
                stop(428);
                return;
            }
            char typed[MAX_PATH] = "";
            ::GetDlgItemText(m_hWnd, kFileName, typed, sizeof typed);
            std::string name = typed;
            // "clip" becomes "clip.avi", and "clip.mov" becomes "clip.mov.avi", since another
            // extension is not replaced.
            if (!hasAviExtension(name)) name += ".avi";
            const std::filesystem::path path(name);
            // A name without a folder is checked against the current directory.
            const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
            if (!sysExistsPath(folder.c_str())) {
                stop(436);
                return;
            }
            const std::string stem = path.filename().string();
            // stem still includes the extension, so a length of 4 means nothing but ".avi". The
            // full name must stay below MAX_PATH because fillRecords copies it with its terminator
            // into a buffer of that size, and the added extension can push a long name past it.
            if (stem.size() <= 4 || name.size() >= MAX_PATH) {
                stop(437);
                return;
            }
            // Taken over only after all the checks, so a refused name does not replace the
            // previous one.
            fileName_ = name;
        }
        // The settings are saved first because fillRecords may round the size for one codec; what
        // is remembered is the size the user chose. Both run before the base class ends the
        // dialog, as they read its controls.
        saveSettings();
        fillRecords();
        CDialog::OnOK();
    }

private:
    void stop(UINT textId) { utlWarningEx(0, m_hWnd, text(textId).c_str(), nullptr, MB_OK | MB_ICONSTOP, 0); }

    // A field that does not hold a number leaves the previous value in place. The inner max keeps
    // the bounds of clamp in order when the record's limit is 0, and a rate read here is at least
    // 1, which matters because showProperties divides by it.
    void readNumbers() {
        BOOL ok = FALSE;
        const UINT rate = ::GetDlgItemInt(m_hWnd, kFrameRate, &ok, FALSE);
        if (ok) rate_ = std::clamp<DWORD>(rate, 1, std::max<DWORD>(1, dlg_.maxFrameRate));
        const UINT blending = ::GetDlgItemInt(m_hWnd, kBlending, &ok, FALSE);
        if (ok) blending_ = std::min<DWORD>(blending, dlg_.maxBlendingFrames);
    }

    void showCompressor() { setItemText(this, kCompressorName, list_.descriptionOf(choice_.compressor)); }

    void showProperties() {
        readNumbers();
        // Blending frames go between neighbouring images: 5 images with 3 blending frames give 5 +
        // 4 * 3 = 17. The test for 0 images keeps the unsigned subtraction from wrapping round.
        const DWORD frames = info_.sourceImages + (info_.sourceImages ? info_.sourceImages - 1 : 0) * blending_;
        setItemText(this, kTotalFrames, std::to_string(frames));
        // The length is frames divided by rate, computed as double: 17 frames at 12 a second show
        // as 1.42.
        char line[120];
        // German writes the length with a decimal comma.
        if ((appGetLanguage() & 0xFFFF) == 0)
            WEM_sprintf(line, sizeof line, "%,0.2f %s", double(frames) / rate_, text(706).c_str());
        else
            std::snprintf(line, sizeof line, "%.2f %s", double(frames) / rate_, text(706).c_str());
        setItemText(this, kLength, line);
        // The destination size counts only when a custom size is on; otherwise the source size is
        // shown, whatever the destination fields hold.
        const DWORD w = customSize_ ? zoom_.destinationWidth : zoom_.sourceWidth;
        const DWORD h = customSize_ ? zoom_.destinationHeight : zoom_.sourceHeight;
        std::snprintf(line, sizeof line, "%u x %u %s", unsigned(w), unsigned(h), text(707).c_str());
        setItemText(this, kSize, line);
    }

    void browse() {
        const std::string filter = text(715);
        CFileDialog save(FALSE, "avi", fileName_.c_str(), OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                         filter.c_str(), this);
        const std::string title = text(716);
        save.m_strTitle = title.c_str();
        if (save.DoModal() != IDOK) {
            // After a plain Cancel the extended error is 0, which has no name in the table, so
            // nothing is shown. A code that the table lacks is passed over in the same way.
            const std::string failure = commonDialogErrorName(CommDlgExtendedError());
            if (!failure.empty()) utlWarningEx(0, m_hWnd, failure.c_str(), nullptr, MB_OK | MB_ICONSTOP, 0);
            return;
        }
        fileName_ = static_cast<LPCSTR>(save.GetPathName());
        ::SetDlgItemText(m_hWnd, kFileName, fileName_.c_str());
        // The save dialog asked about replacing the file already.
        dlg_.flags &= ~DWORD(AMV_DLG_CHECK_FILE);
    }

    void saveSettings() {
        if (writing_) writeSettingText("SaveFileName", fileName_.c_str());
        writeSetting("Quality", int(choice_.quality));
        writeSetting("Zoom", customSize_ ? 1 : 0);
        writeSetting("SizeX", int(zoom_.destinationWidth));
        writeSetting("SizeY", int(zoom_.destinationHeight));
        writeSetting("Interpolation", int(zoom_.interpolation));
        writeSetting("RespectRatio", zoom_.keepRatio == 1 ? 1 : 0);
        writeSetting("BlendingFrames", int(blending_));
        writeSetting("MaxBlendingFrames", int(dlg_.maxBlendingFrames));
        writeSetting("FrameRate", int(rate_));
        writeSetting("MaxFrameRate", int(dlg_.maxFrameRate));
        // The flag's own bit value is stored rather than 1; the palette conversion and player
        // settings below follow the same pattern.
        writeSetting("KeyFramesOn", choice_.keyFrames ? AMV_KEYFRAMES : 0);
        writeSetting("KeyFrameEvery", int(choice_.keyFrameEvery));
        writeSetting("Compressor", int(choice_.compressor));
        writeSetting("ConvPalToRGB", int(info_.flags & AMV_PALETTE_TO_RGB));
        if (writing_) writeSetting("StartPlayer", ::IsDlgButtonChecked(m_hWnd, kStartPlayer) == BST_CHECKED ? AMV_DLG_START_PLAYER : 0);
        // Besides the general setting, the codec is remembered under a key for this pixel size and
        // image type, if there is one, so different kinds of images can keep different choices.
        if (const char* key = compressorKeyOf(info_.bytesPerPixel, info_.imageType))
            writeSetting(key, int(choice_.compressor));
    }

    void fillRecords() {
        info_.quality = choice_.quality;
        info_.frameRate = rate_;
        info_.keyFrameEvery = choice_.keyFrameEvery;
        info_.compressor = choice_.compressor;
        // This codec gets sizes in multiples of 4. A source of 321 x 240 without a custom size has
        // a custom size turned on and set to 320 x 240, as (321 + 2) / 4 * 4 = 320; a width of 322
        // would become 324.
        if (choice_.compressor == kWaveletCode) {
            if (!customSize_ && (zoom_.sourceWidth % 4 || zoom_.sourceHeight % 4)) {
                customSize_ = true;
                zoom_.destinationWidth = zoom_.sourceWidth;
                zoom_.destinationHeight = zoom_.sourceHeight;
            }
            if (customSize_) {
                zoom_.destinationWidth = roundTo4(zoom_.destinationWidth);
                zoom_.destinationHeight = roundTo4(zoom_.destinationHeight);
            }
        }
        // Must follow the rounding, so that the movie's size equals the size the images are zoomed
        // to.
        info_.width = customSize_ ? zoom_.destinationWidth : zoom_.sourceWidth;
        info_.height = customSize_ ? zoom_.destinationHeight : zoom_.sourceHeight;
        // The flags are rebuilt: the palette conversion bit is carried over, key frames follow the
        // choice, and other bits are dropped.
        info_.flags = (info_.flags & AMV_PALETTE_TO_RGB) | (choice_.keyFrames ? AMV_KEYFRAMES : 0);
        // The caller's buffer must hold MAX_PATH characters.
        if (writing_ && dlg_.fileName) std::snprintf(dlg_.fileName, MAX_PATH, "%s", fileName_.c_str());
        dlg_.zoom = zoom_;
        dlg_.blendingFrames = blending_;
        // The file check bit is kept as it stands, since browse clears it once the save dialog has
        // asked about replacing. The player and custom size bits are set afresh from the dialog.
        DWORD flags = dlg_.flags & AMV_DLG_CHECK_FILE;
        if (writing_ && ::IsDlgButtonChecked(m_hWnd, kStartPlayer) == BST_CHECKED) flags |= AMV_DLG_START_PLAYER;
        if (customSize_) flags |= AMV_DLG_CUSTOM_SIZE;
        dlg_.flags = flags;
    }

    tagAMV_INFO& info_;
    tagAMV_DLGINFO& dlg_;
    bool writing_;
    CompressorList list_;
    CompressionChoice choice_;
    bool customSize_ = false;
    tagBMPX_ZOOMINFO zoom_{};
    DWORD rate_ = 12, blending_ = 0;
    WORD rateField_ = 12, blendingField_ = 0;
    std::string fileName_;
};

DWORD runInfoDialog(tagAMV_INFO& info, tagAMV_DLGINFO& dialogInfo, bool writing) {
    // Declared before the dialog so that it lasts until the dialog has been deleted.
    ResourceScope resources;
    auto* dialog = new (std::nothrow) CAmvInfoDialog(info, dialogInfo, writing);
    if (!dialog) return AMV_ERR_DIALOG_OBJECT;
    const INT_PTR result = dialog->DoModal();
    delete dialog;
    // DoModal gives -1 when the window could not be created, which is reported apart from a
    // cancel.
    if (result == -1) return AMV_ERR_DIALOG_CREATE;
    return result == IDOK ? AMV_OK : AMV_CANCELLED;
}

}  // namespace

// A code that is not in the table gives an empty string, which browse takes as nothing to report.
std::string commonDialogErrorName(DWORD code) {
    for (const CommonDialogError& e : kCommonDialogErrors)
        if (e.code == code) return e.name;
    return {};
}

}  // namespace avimaker

extern "C" DWORD amvUserFillInfoDialog(tagAMV_INFO* info, tagAMV_DLGINFO* dialogInfo) {
    if (!info || !dialogInfo) return AMV_ERR_ARGUMENTS;
    return avimaker::runInfoDialog(*info, *dialogInfo, true);
}

extern "C" DWORD amvSaveOptionsDialog(WORD buffer) {
    using namespace avimaker;
    if (!bmpIsStack(buffer)) amvShowError(AMV_ERR_NO_STACK, FALSE);
    WORD w = 0, h = 0;
    const DWORD bytes = DWORD(bmpGetDimension(buffer, &w, &h));
    tagAMV_INFO info{};
    tagAMV_DLGINFO dialogInfo{};
    amvLoadAmvInfo(&info, bytes, w, h, DWORD(bmpGetType(buffer)), DWORD(bmpGetFrameCount(buffer)));
    DWORD result = amvLoadDlgInfo(&dialogInfo, w, h, text(717).c_str());
    if (result == AMV_OK) result = runInfoDialog(info, dialogInfo, false);
    // Runs whether loading failed, the dialog was cancelled or it ended with OK.
    amvCleanUpDlgInfo(&dialogInfo);
    return result;
}

extern "C" int aviGetSaveOptions(LPCSTR title, DWORD width, DWORD height, DWORD bytesPerPixel, DWORD imageType,
                                 DWORD images) {
    tagAMV_INFO info{};
    tagAMV_DLGINFO dialogInfo{};
    amvLoadAmvInfo(&info, bytesPerPixel, width, height, imageType, images);
    DWORD result = amvLoadDlgInfo(&dialogInfo, width, height, title);
    // Both records are local, so what the user chose outlives this call only through the settings
    // that OnOK saves.
    if (result == AMV_OK) result = avimaker::runInfoDialog(info, dialogInfo, true);
    amvCleanUpDlgInfo(&dialogInfo);
    return result == AMV_OK;
}

extern "C" int aviOptions(DWORD bytesPerPixel, DWORD imageType) {
    using namespace avimaker;
    tagAMV_INFO info{};
    // No image is involved here: the 1 x 1 size and the single image only fill the arguments,
    // while pixel size and type decide which codecs fit.
    amvLoadAmvInfo(&info, bytesPerPixel, 1, 1, imageType, 1);
    CompressionChoice choice{info.compressor, info.quality, info.keyFrameEvery, (info.flags & AMV_KEYFRAMES) != 0};
    INT_PTR result = IDCANCEL;
    {
        // The inner block ends the resource scope as soon as the dialog closes, before the
        // settings are written.
        ResourceScope resources;
        result = runCompressionDialog(bytesPerPixel, imageType, choice, nullptr);
    }
    if (result == IDOK) {
        writeSetting("Quality", int(choice.quality));
        writeSetting("KeyFramesOn", choice.keyFrames ? AMV_KEYFRAMES : 0);
        writeSetting("KeyFrameEvery", int(choice.keyFrameEvery));
        writeSetting("Compressor", int(choice.compressor));
        if (const char* key = compressorKeyOf(bytesPerPixel, imageType)) writeSetting(key, int(choice.compressor));
    }
    // Passes on the dialog's own result, not the plain success value that aviGetSaveOptions
    // returns.
    return int(result);
}

extern "C" DWORD amvGetProgressDlgResId(void) { return avimaker::dialogId(102); }

extern "C" DWORD amvInitProgressDlg(CZylProgressMan* progress, LPCSTR path, int totalFrames) {
    using namespace avimaker;
    if (!progress || !path) return AMV_ERR_ARGUMENTS;
    ResourceScope resources;
    if (!progress->BeginProgressDialog()) return AMV_ERR_DIALOG_CREATE;
    // Moves past each separator, so "movies/clip.avi" leaves "clip.avi"; a path without one is
    // used whole.
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/') name = c + 1;
    progress->SetCaption((text(710) + name).c_str());
    // 1016 and 1028 are the controls that amvDIBIntoStream updates. It sets the position to the
    // frame index plus 1, so the last of totalFrames fills the bar.
    progress->SetRange(1016, 0, totalFrames);
    progress->SetAnimationCtrl(1017, 128);
    progress->SetPos(1016, 0);
    progress->SetText(1028, text(711).c_str());
    return AMV_OK;
}
