// Two spectra into one: the point-wise operations over the union of both x
// ranges, and the join of two overlapping spectra.
#include <cmath>

#include "commands.h"
#include "helpers.h"
#include "processing.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zylmath/zylmath.h"

namespace spectra_arithmetic {

// The operators by number: 1 adds, 2 subtracts, 3 multiplies, 4 divides, 5 takes the smaller and
// the rest the larger. vurArithmetic admits 1 to 6 only, so the default case serves 6.
double combine(int op, double a, double b) {
    switch (op) {
    case 1: return a + b;
    case 2: return a - b;
    case 3: return a * b;
    // A divisor within 1e-10 of zero gives 0 instead of an infinity or NaN, so 5 / 0 is stored as
    // 0.
    case 4: return std::fabs(b) > 1e-10 ? a / b : 0.0;
    case 5: return a < b ? a : b;
    default: return a > b ? a : b;
    }
}

// The checks both commands share, in their order; fills the three numbers.
bool checkOperands(WORD& a, WORD& b, WORD& c) {
    // Slot numbers count from 1 and 0 means no slot, hence the zero test before a number less one
    // goes to vurSlot.
    a = vurRoleSlot(TBROLE_SRC);
    b = vurRoleSlot(TBROLE_SRC2);
    c = vurRoleSlot(TBROLE_DEST);
    if (a == 0 || b == 0 || c == 0) return false;
    if (!vurCheckSourceSlot(a, true, false) || !vurCheckSourceSlot(b, true, false)) return false;
    const tagSPCSLOT& sa = *vurSlot(a - 1);
    const tagSPCSLOT& sb = *vurSlot(b - 1);
    if (sa.values.empty() || sb.values.empty()) return false;
    if (sa.xDomain != sb.xDomain) {
        vurWarning(nullptr, 3012, MB_OK | MB_ICONSTOP);
        return false;
    }
    if (vurIsProtected(c)) {
        vurProtectedWarning(nullptr, c);
        return false;
    }
    // The three slots must differ because both commands prepare the destination while they still
    // hold references to the sources.
    if (a == b || a == c || b == c) {
        vurWarning(nullptr, 3010, MB_OK | MB_ICONSTOP);
        return false;
    }
    // The limit is absolute: steps of 0.500 and 0.505 pass. The negated form also refuses a NaN
    // difference, which a plain >= test would let through.
    if (!(std::fabs(sa.header.xStep - sb.header.xStep) < 0.01)) {
        vurWarning(nullptr, 3011, MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

// Answers state queries from the sources alone. The destination, the x domains and the steps are
// tested only when the command runs, so an enabled command can still be refused.
bool bothUsable(WORD a, WORD b) { return a && b && vurCheckSourceSlot(a, true, false) && vurCheckSourceSlot(b, true, false); }

}  // namespace spectra_arithmetic

// Takes the mean in one pass and the deviations from it in a second. Either output may be null.
// The variance divides by n - 1, so it needs at least two values: 1, 2, 3 give mean 2 and variance
// 2 / 2 = 1.
void vurMeanVariance(const double* values, DWORD n, double* mean, double* variance) {
    double sum = 0;
    for (DWORD i = 0; i < n; ++i) sum += values[i];
    const double m = sum / static_cast<double>(static_cast<uint64_t>(n));
    double squares = 0, deviations = 0;
    for (DWORD i = 0; i < n; ++i) {
        const double d = values[i] - m;
        squares += d * d;
        deviations += d;
    }
    if (mean) *mean = m;
    if (variance)
        *variance = (squares - deviations * deviations) / static_cast<double>(static_cast<uint64_t>(n) - 1);
}

BOOL vurArithmetic(int op) {
    namespace sa = spectra_arithmetic;
    if (op < 1 || op > 6) return FALSE;
    WORD a = 0, b = 0, c = 0;
    if (!sa::checkOperands(a, b, c)) return FALSE;
    const tagSPCSLOT& A = *vurSlot(a - 1);
    const tagSPCSLOT& B = *vurSlot(b - 1);
    tagSPCSLOT& C = *vurSlot(c - 1);
    // A and B remain readable after this, since checkOperands has established that C is a
    // different slot from both.
    vurClearSlot(C);
    const SpcRange ra = vurOperandRange(A), rb = vurOperandRange(B);
    const double x0 = std::min(ra.x0, rb.x0), x1 = std::max(ra.x1, rb.x1);
    // Both end points count, hence the + 1: from 100 to 110 in steps of 0.5 there are 21 channels.
    // The grid uses A's step for both operands.
    const LONG count = matRoundD((x1 - x0) / A.header.xStep) + 1;
    if (count < 1) return FALSE;
    if (!vurPrepareDest(C, static_cast<DWORD>(count))) return FALSE;
    // Offsets from an output channel to a source channel. With kB at -10, output channel 10 reads
    // B.values[0] and channels 0 to 9 have no B value.
    const LONG kA = vurXToChannel(A.header, x0), kB = vurXToChannel(B.header, x0);
    // First and last output channel, both inclusive, that the operand's range covers.
    const LONG sA = vurXToChannel(A.header, ra.x0) - kA, eA = sA + static_cast<LONG>(ra.count) - 1;
    const LONG sB = vurXToChannel(B.header, rb.x0) - kB, eB = sB + static_cast<LONG>(rb.count) - 1;
    for (LONG i = 0; i < count; ++i) {
        const LONG ia = i + kA, ib = i + kB;
        // The range and the stored values are tested separately, because the range may cover just
        // part of the spectrum. A missing value counts as 0, so a sum passes the other operand
        // through and a quotient without B becomes 0.
        const double va = i >= sA && i <= eA && ia >= 0 && ia < static_cast<LONG>(A.values.size()) ? A.values[ia] : 0.0;
        const double vb = i >= sB && i <= eB && ib >= 0 && ib < static_cast<LONG>(B.values.size()) ? B.values[ib] : 0.0;
        C.values[i] = sa::combine(op, va, vb);
    }
    SpcResult r;
    r.xStart = x0;
    r.xEnd = x1;
    r.channels = static_cast<DWORD>(count);
    r.xDomain = A.xDomain;
    r.secondSource = b;
    vurBuildResult(c, a, r);
    return TRUE;
}

// Fits the left spectrum to the right one by mean and spread over their overlap, averages the two
// there and copies the rest of the right one unchanged. It works on whole spectra, not on operand
// ranges.
BOOL vurJoinSpectra() {
    namespace sa = spectra_arithmetic;
    WORD a = 0, b = 0, c = 0;
    if (!sa::checkOperands(a, b, c)) return FALSE;
    const tagSPCSLOT& A = *vurSlot(a - 1);
    const tagSPCSLOT& B = *vurSlot(b - 1);
    const double a0 = vurChannelToX(A.header, 0), a1 = vurChannelToX(A.header, static_cast<LONG>(A.header.channels) - 1);
    const double b0 = vurChannelToX(B.header, 0), b1 = vurChannelToX(B.header, static_cast<LONG>(B.header.channels) - 1);
    if (b0 > a1 || b1 < a0) {
        vurWarning(nullptr, 3015, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // Equal ranges satisfy this test and the next one, so they are reported with 3016.
    if (b0 >= a0 && b1 <= a1) {
        vurWarning(nullptr, 3016, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    if (a0 >= b0 && a1 <= b1) {
        vurWarning(nullptr, 3017, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // Equal starts cannot get here, as one range would then contain the other, so the comparison
    // has a clear winner.
    const tagSPCSLOT& L = a0 < b0 ? A : B;
    const tagSPCSLOT& R = a0 < b0 ? B : A;
    const DWORD nL = L.header.channels, nR = R.header.channels;
    const LONG iL = vurXToChannel(L.header, vurChannelToX(R.header, 0));
    const LONG iR = vurXToChannel(R.header, vurChannelToX(L.header, static_cast<LONG>(nL) - 1));
    // Negative indexes must be refused before the casts to DWORD below, which would turn them into
    // huge counts.
    if (iL < 0 || iR < 0 || static_cast<DWORD>(iL) >= nL) {
        vurWarning(nullptr, 3015, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // The overlap is counted from both sides and the smaller count wins, as rounding and slightly
    // different steps can make them disagree. With nL = 100, iL = 80 and iR = 19 both give 20.
    const DWORD m = std::min(static_cast<DWORD>(iR) + 1, nL - static_cast<DWORD>(iL));
    if (m < 3 || m > nR) {
        vurWarning(nullptr, 3015, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    double mL = 0, vL = 0, mR = 0, vR = 0;
    vurMeanVariance(L.values.data() + iL, m, &mL, &vL);
    vurMeanVariance(R.values.data(), m, &mR, &vR);
    // A lower spectrum that is constant in the overlap cannot be scaled to
    // the upper one: its scale would be infinite.
    if (!(vL > 1e-20 * (1.0 + mL * mL)) || !(vR >= 0)) {
        vurWarning(nullptr, 3034, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // Maps the left mean and deviation onto the right ones: with vL = 4, vR = 1, mL = 10 and mR =
    // 7 the scale is 0.5 and the offset 2, and 10 becomes 7.
    const double scale = std::sqrt(vR / vL), offset = mR - mL * scale;
    tagSPCSLOT& C = *vurSlot(c - 1);
    // The left part before the overlap plus all of the right spectrum: iL = 80 and nR = 50 give
    // 130 channels, of which 80 are scaled, m averaged and the others copied.
    const DWORD count = static_cast<DWORD>(iL) + nR;
    const double lStart = L.header.xStart, rEnd = R.header.xEnd;
    // L and R stay valid: C is a third slot.
    if (!vurPrepareDest(C, count)) return FALSE;
    for (LONG i = 0; i < iL; ++i) C.values[i] = L.values[i] * scale + offset;
    for (DWORD j = 0; j < m; ++j) C.values[iL + j] = (L.values[iL + j] * scale + R.values[j] + offset) * 0.5;
    for (DWORD j = m; j < nR; ++j) C.values[iL + j] = R.values[j];
    SpcResult r;
    r.xStart = lStart;
    r.xEnd = rEnd;
    r.channels = count;
    r.xDomain = A.xDomain;
    r.secondSource = b;
    // The first source stays the main one, even when it is the right-hand spectrum.
    vurBuildResult(c, a, r);
    return TRUE;
}

LRESULT vurCmdArithmetic(tagHOSACMD* command, int op) {
    if (vurIsStateQuery(command))
        return vurStateAnswer(spectra_arithmetic::bothUsable(vurRoleSlot(TBROLE_SRC), vurRoleSlot(TBROLE_SRC2)));
    return vurArithmetic(op);
}

LRESULT vurCmdJoin(tagHOSACMD* command) {
    if (vurIsStateQuery(command)) {
        const WORD a = vurRoleSlot(TBROLE_SRC), b = vurRoleSlot(TBROLE_SRC2);
        return vurStateAnswer(a != b && spectra_arithmetic::bothUsable(a, b));
    }
    return vurJoinSpectra();
}
