// The Fourier transform of a spectrum onto a reciprocal x axis centred on 0.
#include <algorithm>
#include <new>
#include <vector>

#include "commands.h"
#include "helpers.h"
#include "module.h"
#include "processing.h"
#include "slots.h"
#include "spc_dialog.h"
#include "zylmath/zylmath.h"

namespace spectra_fourier {

constexpr int kFirstRadio = 900;
constexpr int kMappings = 5;
// The choice outlives the dialog: it preselects the next one, and vurFourierTransform reads it
// from here.
WORD g_mapping = 1;  // the output mapping, 1-based

class CFftDlg : public CSpcDialog {
public:
    CFftDlg() : CSpcDialog(10012, 7011, 31042) {}
    int radio = 0;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        radio = g_mapping - 1;
        CheckRadioButton(kFirstRadio, kFirstRadio + kMappings - 1, kFirstRadio + radio);
        RestoreData();
        return TRUE;
    }
    void takeRadio() {
        // When no button is checked, radio keeps its former value.
        for (int i = 0; i < kMappings; ++i)
            if (IsDlgButtonChecked(kFirstRadio + i)) radio = i;
    }
    void OnOK() override {
        // The buttons are read before the base class ends the dialog. Cancel does not come through
        // here and so leaves the mapping unchanged.
        takeRadio();
        g_mapping = static_cast<WORD>(radio + 1);
        CSpcDialog::OnOK();
    }
};

}  // namespace spectra_fourier

BOOL vurFourierTransform() {
    WORD s = 0, d = 0;
    if (!vurCheckOneSource(true, s, d)) return FALSE;
    const tagSPCSLOT& src = *vurSlot(s - 1);
    tagSPCSLOT& dest = *vurSlot(d - 1);
    const SpcRange range = vurOperandRange(src);
    const DWORD n = range.count;
    const DWORD length = vurNextPowerOfTwo(n);
    // An empty range must stop here, since the padding below reads element n - 1.
    if (n == 0 || length < 2) return FALSE;
    vurClearSlot(dest);
    std::vector<double> work;
    try {
        // One allocation holds three blocks of equal length: the input, and the two outputs of the
        // transform.
        work.assign(3u * length, 0.0);
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return FALSE;
    }
    if (!vurPrepareDest(dest, length)) return FALSE;
    double* block0 = work.data();
    double* block1 = block0 + length;
    double* block2 = block1 + length;
    std::copy_n(src.values.data() + range.first, n, block0);
    // The tail repeats the last value, which avoids a step down to zero at the end of the data.
    // With 1000 values and a length of 1024, 24 copies are added.
    std::fill(block0 + n, block0 + length, block0[n - 1]);
    WORD code = matFFT(block0, length, block1, block2);
    // The mapped result overwrites the input in block0, and only when the transform succeeded.
    if (code == 0) code = matMapFFTData(block1, block2, block0, length, spectra_fourier::g_mapping);
    // Dropping the first value leaves an odd count, so that one channel can lie exactly at 0.
    std::copy_n(block0 + 1, length - 1, dest.values.data());
    dest.values.resize(length - 1);
    work.clear();
    work.shrink_to_fit();
    if (vurMathFailed(code, dest)) return FALSE;
    // The spacing of the transform's frequencies is 1 / (length x step).
    const DWORD channels = length - 1;
    const double k = 1.0 / (static_cast<double>(length) * src.header.xStep);
    // The halving is in whole numbers: a length of 1024 gives 1023 channels and h = 511, so the
    // axis runs from -511k to 511k in steps of k.
    const double h = static_cast<double>(channels / 2);
    SpcResult r;
    r.xStart = -h * k;
    r.xEnd = h * k;
    r.xStep = k;
    r.channels = channels;
    r.xDomain = 1;
    r.ticksOnly = true;
    r.extras = 6;
    vurBuildResult(d, s, r);
    return TRUE;
}

LRESULT vurCmdFourierTransform(tagHOSACMD* command) {
    if (vurIsStateQuery(command)) return vurSourceStateAnswer(true);
    WORD s = 0, d = 0;
    if (!vurCheckOneSource(false, s, d, true)) return 0;
    spectra::ResourceScope resources;
    spectra_fourier::CFftDlg dialog;
    const INT_PTR answer = dialog.DoModal();
    // Any answer but OK goes back to the caller without a transform.
    if (answer != IDOK) return answer;
    return vurFourierTransform();
}
