// The compression, compressor settings and movie size dialogs.
#include "option_dialogs.h"

#include <afx/dialog.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace avimaker {
namespace {

// Lets the user pick a compressor, its quality and key frames, and the movie's size in three modal
// dialogs. CompressionDialog and the CodecSettingsDialog it opens share one CompressionChoice by
// reference. The compressor in it changes as soon as the user picks one, while quality, key frames
// and the size are written back in OnOK; a caller that wants to undo on IDCANCEL must pass a copy.
// show, showKeyFrames and enableGroup bring the controls up to date, so they run on opening and
// again after a change.
constexpr int kQuality = 1021, kKeyFramesOn = 1040, kKeyFrameEvery = 1022, kEveryLabel = 1041, kFramesLabel = 1043,
              kAbout = 1038;
constexpr int kCompress = 1056, kCompressorBox = 1042, kSettings = 1006, kDescription = 1035;
constexpr int kCustomSize = 1077, kOriginalSize = 1070, kWidth = 1071, kHeight = 1073, kInterpolation = 1075,
              kKeepRatio = 1081, kSizeGroup = 1078;
constexpr DWORD kRunLengthCode = mmioFOURCC('m', 'r', 'l', 'e');

// -1 stands for an empty box or one without a valid number. 0 is a proper reading, so callers set
// their own lower bound.
int itemInt(CWnd* dialog, int id) {
    BOOL ok = FALSE;
    const UINT value = ::GetDlgItemInt(dialog->m_hWnd, id, &ok, FALSE);
    return ok ? int(value) : -1;
}

bool checked(CWnd* dialog, int id) { return ::IsDlgButtonChecked(dialog->m_hWnd, id) == BST_CHECKED; }

// "Compressor Settings" (103): quality in percent and key frames.
class CodecSettingsDialog final : public CDialog {
public:
    CodecSettingsDialog(HIC compressor, CompressionChoice& choice, CWnd* parent)
        : CDialog(dialogId(103), parent), compressor_(compressor), choice_(choice) {}

    // Quality is kept in hundredths of a percent and shown in whole percent: 7550 appears as 75,
    // and OK then stores 7500. About is enabled only if there is a compressor and it answers the
    // query with ICERR_OK, which is why OnCommand uses the handle without a null test.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        ::SetDlgItemInt(m_hWnd, kQuality, choice_.quality / 100, FALSE);
        ::CheckDlgButton(m_hWnd, kKeyFramesOn, choice_.keyFrames ? BST_CHECKED : BST_UNCHECKED);
        ::SetDlgItemInt(m_hWnd, kKeyFrameEvery, choice_.keyFrameEvery, FALSE);
        ::EnableWindow(::GetDlgItem(m_hWnd, kAbout),
                     compressor_ && ICSendMessage(compressor_, ICM_ABOUT, DWORD_PTR(ICQUERY), 0) == ICERR_OK);
        showKeyFrames();
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        switch (LOWORD(wParam)) {
            case kKeyFramesOn: showKeyFrames(); return TRUE;
            case kAbout: ICSendMessage(compressor_, ICM_ABOUT, DWORD_PTR(m_hWnd), 0); return TRUE;
            default: return CDialog::OnCommand(wParam, lParam);
        }
    }

    void OnOK() override {
        const int quality = itemInt(this, kQuality);
        // An unreadable entry keeps the old quality; 150 is capped to 100 and stored as 10000.
        if (quality >= 0) choice_.quality = DWORD(std::min(quality, 100)) * 100;
        choice_.keyFrames = checked(this, kKeyFramesOn);
        const int every = itemInt(this, kKeyFrameEvery);
        // An interval of 0 or an empty box leaves the old one.
        if (every > 0) choice_.keyFrameEvery = DWORD(every);
        CDialog::OnOK();
    }

private:
    void showKeyFrames() {
        const BOOL on = checked(this, kKeyFramesOn);
        // A disabled box keeps its number and OnOK still reads it, so the interval survives
        // switching key frames off.
        for (int id : {kKeyFrameEvery, kEveryLabel, kFramesLabel}) ::EnableWindow(::GetDlgItem(m_hWnd, id), on);
    }

    HIC compressor_;
    CompressionChoice& choice_;
};

// "Change Compression" (122).
class CompressionDialog final : public CDialog {
public:
    CompressionDialog(DWORD bytesPerPixel, DWORD imageType, CompressionChoice& choice, CWnd* parent)
        : CDialog(dialogId(122), parent), list_(bytesPerPixel, imageType), choice_(choice) {}

    // Positions in the box equal indexes in list_, with the text for no compression added last at
    // list_.size(). This holds only while the box does not sort its entries.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        HWND box = ::GetDlgItem(m_hWnd, kCompressorBox);
        for (size_t i = 0; i < list_.size(); ++i)
            ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list_.description(i).c_str()));
        ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text(599).c_str()));
        const int at = list_.find(choice_.compressor);
        // A compressor that the list does not offer for these images is dropped to 0, in the
        // caller's record as well.
        if (at < 0) choice_.compressor = 0;
        ::CheckDlgButton(m_hWnd, kCompress, choice_.compressor ? BST_CHECKED : BST_UNCHECKED);
        show();
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        switch (LOWORD(wParam)) {
            case kCompress:
                // Ticking the box takes the first compressor of the list. If the list is empty the
                // code stays 0, and show clears the tick again.
                if (checked(this, kCompress))
                    choice_.compressor = list_.size() ? list_.code(0) : 0;
                else
                    choice_.compressor = 0;
                show();
                return TRUE;
            case kCompressorBox:
                if (HIWORD(wParam) == CBN_SELCHANGE) {
                    const LRESULT picked = ::SendDlgItemMessage(m_hWnd, kCompressorBox, CB_GETCURSEL, 0, 0);
                    // With three compressors, positions 0 to 2 pick a code, while 3 (the last
                    // entry) and CB_ERR (-1) mean 0.
                    choice_.compressor = picked >= 0 && size_t(picked) < list_.size() ? list_.code(size_t(picked)) : 0;
                    show();
                }
                return TRUE;
            case kSettings: {
                const int at = list_.find(choice_.compressor);
                CodecSettingsDialog settings(at >= 0 ? list_.handle(size_t(at)) : nullptr, choice_, this);
                settings.DoModal();
                return TRUE;
            }
            default: return CDialog::OnCommand(wParam, lParam);
        }
    }

private:
    // Derives the controls from choice_.compressor. CB_SETCURSEL sends no CBN_SELCHANGE, so this
    // does not come back through OnCommand.
    void show() {
        const int at = list_.find(choice_.compressor);
        const bool compress = choice_.compressor != 0 && at >= 0;
        ::CheckDlgButton(m_hWnd, kCompress, compress ? BST_CHECKED : BST_UNCHECKED);
        ::SendDlgItemMessage(m_hWnd, kCompressorBox, CB_SETCURSEL, compress ? WPARAM(at) : WPARAM(list_.size()), 0);
        ::EnableWindow(::GetDlgItem(m_hWnd, kCompressorBox), compress);
        ::EnableWindow(::GetDlgItem(m_hWnd, kSettings), compress && choice_.compressor != kRunLengthCode);
        std::string description;
        if (!compress) {
            description = text(599) + "\r\n" + text(601);
        } else {
            // A code without a text of its own gets text 600.
            const UINT tableText = compressorTextId(choice_.compressor);
            description = list_.description(size_t(at)) + "\r\n" + text(tableText ? tableText : 600);
        }
        setItemText(this, kDescription, description);
    }

    CompressorList list_;
    CompressionChoice& choice_;
};

// "Set Movie Size" (116).
class SizeDialog final : public CDialog {
public:
    SizeDialog(bool& customSize, tagBMPX_ZOOMINFO& zoom, CWnd* parent)
        : CDialog(dialogId(116), parent), customSize_(customSize), zoom_(zoom) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        char original[100];
        std::snprintf(original, sizeof original, "%u x %u %s", unsigned(zoom_.sourceWidth), unsigned(zoom_.sourceHeight),
                      text(707).c_str());
        setItemText(this, kOriginalSize, original);
        HWND box = ::GetDlgItem(m_hWnd, kInterpolation);
        // The order of these texts is the value stored in zoom_.interpolation, 0 to 2; a stored
        // value above 2 shows as 0.
        for (UINT id : {712u, 713u, 714u}) ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text(id).c_str()));
        ::SendMessage(box, CB_SETCURSEL, zoom_.interpolation <= 2 ? zoom_.interpolation : 0, 0);
        ::CheckDlgButton(m_hWnd, kCustomSize, customSize_ ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(m_hWnd, kKeepRatio, zoom_.keepRatio == 1 ? BST_CHECKED : BST_UNCHECKED);
        // Edits go to these copies; zoom_ keeps its old destination until OnOK.
        width_ = zoom_.destinationWidth;
        height_ = zoom_.destinationHeight;
        // On opening the height follows the width without rounding.
        if (zoom_.keepRatio == 1 && zoom_.sourceWidth)
            height_ = DWORD(double(zoom_.sourceHeight) * width_ / zoom_.sourceWidth);
        showSize();
        enableGroup();
        return TRUE;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        // SetDlgItemInt raises EN_CHANGE just as typing does. updating_ keeps the writes of
        // showSize from being taken for edits, which would make the two sides recompute each
        // other.
        if ((id == kWidth || id == kHeight) && HIWORD(wParam) == EN_CHANGE && !updating_) {
            const int value = itemInt(this, id);
            // While a box is empty or 0 the last usable number stays in force, and OnOK stores
            // that one.
            if (value > 0) {
                (id == kWidth ? width_ : height_) = DWORD(value);
                if (checked(this, kKeepRatio)) follow(id);
            }
            return TRUE;
        }
        if (id == kKeepRatio) {
            if (checked(this, kKeepRatio)) follow(kWidth);
            return TRUE;
        }
        if (id == kCustomSize) {
            enableGroup();
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    void OnOK() override {
        customSize_ = checked(this, kCustomSize);
        if (width_ > 0 && height_ > 0) {
            zoom_.destinationWidth = width_;
            zoom_.destinationHeight = height_;
        }
        const LRESULT picked = ::SendDlgItemMessage(m_hWnd, kInterpolation, CB_GETCURSEL, 0, 0);
        zoom_.interpolation = picked >= 0 ? DWORD(picked) : 0;
        zoom_.keepRatio = checked(this, kKeepRatio) ? 1 : 0;
        CDialog::OnOK();
    }

private:
    // With the ratio kept, the other side follows the one edited.
    void follow(int edited) {
        // Without both source sides there is no ratio, and a division below could be by zero.
        if (!zoom_.sourceWidth || !zoom_.sourceHeight) return;
        // Adding 0.5 rounds to the nearest pixel: 1000 x 667 at width 500 gives 333.5 and so 334,
        // where OnInitDialog cuts it to 333.
        if (edited == kWidth)
            height_ = DWORD(double(zoom_.sourceHeight) * width_ / zoom_.sourceWidth + 0.5);
        else
            width_ = DWORD(double(zoom_.sourceWidth) * height_ / zoom_.sourceHeight + 0.5);
        // Just the other box is rewritten, so the one being typed in keeps its caret.
        showSize(edited == kWidth ? kHeight : kWidth);
    }
    // `only` names the one box to write; 0 writes both.
    void showSize(int only = 0) {
        updating_ = true;
        if (only != kHeight) ::SetDlgItemInt(m_hWnd, kWidth, width_, FALSE);
        if (only != kWidth) ::SetDlgItemInt(m_hWnd, kHeight, height_, FALSE);
        updating_ = false;
    }
    void enableGroup() {
        const BOOL on = checked(this, kCustomSize);
        for (int id : {kSizeGroup, kWidth, kHeight, kInterpolation, kKeepRatio}) ::EnableWindow(::GetDlgItem(m_hWnd, id), on);
    }

    bool& customSize_;
    tagBMPX_ZOOMINFO& zoom_;
    DWORD width_ = 0, height_ = 0;
    bool updating_ = false;
};

}  // namespace

void setItemText(CWnd* dialog, int id, const std::string& value) { ::SetDlgItemText(dialog->m_hWnd, id, value.c_str()); }

INT_PTR runCompressionDialog(DWORD bytesPerPixel, DWORD imageType, CompressionChoice& choice, CWnd* parent) {
    CompressionDialog dialog(bytesPerPixel, imageType, choice, parent);
    return dialog.DoModal();
}

INT_PTR runSizeDialog(bool& customSize, tagBMPX_ZOOMINFO& zoom, CWnd* parent) {
    SizeDialog dialog(customSize, zoom, parent);
    return dialog.DoModal();
}

}  // namespace avimaker
