#include "fft_plans.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace zylmath_fft {
namespace {

enum class Direction : uint64_t { Forward = 0, Inverse = 1 };

// The plans, kept until the process ends. The cache is never destroyed, so
// that no transform running during exit finds its plan gone.
class PlanCache {
public:
    fftw_plan get(size_t n, Direction direction)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        uint64_t key = (uint64_t(n) << 1) | uint64_t(direction);
        auto found = plans_.find(key);
        if (found != plans_.end())
            return found->second;
        fftw_plan plan = make(n, direction);
        if (plan != nullptr)
            plans_.emplace(key, plan);
        return plan;
    }

private:
    // FFTW_ESTIMATE plans without touching the arrays; the arrays only tell
    // the planner the alignment and placement that later calls will have.
    static fftw_plan make(size_t n, Direction direction)
    {
        AlignedArray<double> real(n);
        AlignedArray<fftw_complex> half(n / 2 + 1);
        if (real.data() == nullptr || half.data() == nullptr)
            return nullptr;
        if (direction == Direction::Forward)
            return fftw_plan_dft_r2c_1d(int(n), real.data(), half.data(), FFTW_ESTIMATE);
        return fftw_plan_dft_c2r_1d(int(n), half.data(), real.data(), FFTW_ESTIMATE);
    }

    std::mutex mutex_;
    std::unordered_map<uint64_t, fftw_plan> plans_;
};

PlanCache& plans()
{
    static PlanCache* cache = new PlanCache;
    return *cache;
}

fftw_complex* asFftw(Complex* values)
{
    return reinterpret_cast<fftw_complex*>(values);
}

}  // namespace

bool forwardReal(size_t n, const double* input, Complex* halfSpectrum)
{
    fftw_plan plan = plans().get(n, Direction::Forward);
    if (plan == nullptr)
        return false;
    // Plans run on arrays aligned as the planning arrays were; other input
    // is copied first. The forward real plan leaves its input unchanged.
    double* source = const_cast<double*>(input);
    AlignedArray<double> copy(fftw_alignment_of(source) == 0 ? 0 : n);
    if (copy.size() != 0) {
        if (copy.data() == nullptr)
            return false;
        std::memcpy(copy.data(), input, n * sizeof(double));
        source = copy.data();
    }
    fftw_execute_dft_r2c(plan, source, asFftw(halfSpectrum));
    return true;
}

bool inverseReal(size_t n, Complex* halfSpectrum, double* output)
{
    fftw_plan plan = plans().get(n, Direction::Inverse);
    if (plan == nullptr)
        return false;
    fftw_execute_dft_c2r(plan, asFftw(halfSpectrum), output);
    return true;
}

size_t nextPowerOfTwo(size_t n)
{
    size_t power = 1;
    while (power < n)
        power <<= 1;
    return power;
}

}  // namespace zylmath_fft
