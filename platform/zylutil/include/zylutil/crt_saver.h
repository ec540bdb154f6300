#pragma once
// CUtlCrtSaver: a scope guard around calls into outside engines. It saves
// the run-time state that such calls may change and restores it when the
// scope ends, on every way out: errno and the floating-point environment
// that decides how the caller computes (rounding, precision, exception
// masks) together with the exception flags of SSE arithmetic.
//
// On x86-64 the exception flags of the old x87 unit are left as the call
// leaves them: nothing here computes with it but SQLite's long-double text
// conversions, and reading its status word alone would cost more than the
// rest of a guard, which runs around every database call (so the guard is
// inline, too).
#include <cerrno>
#include <cfenv>
#include <cstdint>

namespace zylutil_detail {
// Restoring guards open on this thread. The library is loaded with the
// program, so its thread storage is reached without a look-up call.
extern __thread unsigned restoringGuards __attribute__((tls_model("initial-exec")));

// The caller's floating-point environment, as the guards keep it.
class FloatingPointState {
public:
    void save() {
#if defined(__x86_64__)
        asm volatile("fnstcw %0" : "=m"(x87Control_));
        asm volatile("stmxcsr %0" : "=m"(sseControl_));
#else
        std::fegetenv(&environment_);
#endif
    }
    // Loading the saved words back costs less than reading and comparing.
    void restore() {
#if defined(__x86_64__)
        asm volatile("ldmxcsr %0" : : "m"(sseControl_));
        asm volatile("fldcw %0" : : "m"(x87Control_));
#else
        std::fesetenv(&environment_);
#endif
    }

private:
#if defined(__x86_64__)
    uint16_t x87Control_ = 0;
    uint32_t sseControl_ = 0;  // control and SSE exception flags
#else
    std::fenv_t environment_;
#endif
};

// The thread's errno, which stays where it is: looked up once.
class ErrnoState {
public:
    void save() {
        at_ = &errno;
        value_ = *at_;
    }
    void restore() { *at_ = value_; }

private:
    int* at_ = nullptr;
    int value_ = 0;
};
}  // namespace zylutil_detail

class CUtlCrtSaver {
public:
    // `flags` 0 and `restoreMask` -1, the only values the callers use, save
    // and restore the whole state. A guard inside another such guard of the
    // same thread leaves the work to the outer one, which restores the state
    // of its own start on its way out anyway.
    CUtlCrtSaver(int flags, int restoreMask)
        : restore_(flags == 0 && restoreMask != 0 && zylutil_detail::restoringGuards == 0) {
        if (!restore_) return;
        ++zylutil_detail::restoringGuards;
        errno_.save();
        floatingPoint_.save();
    }
    ~CUtlCrtSaver() {
        if (!restore_) return;
        --zylutil_detail::restoringGuards;
        floatingPoint_.restore();
        errno_.restore();
    }
    CUtlCrtSaver(const CUtlCrtSaver&) = delete;
    CUtlCrtSaver& operator=(const CUtlCrtSaver&) = delete;

private:
    zylutil_detail::FloatingPointState floatingPoint_;
    zylutil_detail::ErrnoState errno_;
    bool restore_;
};

// The same guard for calls whose usual way runs nothing that computes with
// floating-point numbers: reading the floating-point environment (stmxcsr)
// costs more than all the rest of a guard. errno is kept from the start; the
// floating-point environment from Arm() on, which the call makes before
// anything that could change it (the environment is then still the one of
// the start). Inside a restoring guard it leaves the work to that one; a
// guard opened inside it before it is armed restores what it saved itself.
class CUtlCrtLazySaver {
public:
    CUtlCrtLazySaver() : active_(zylutil_detail::restoringGuards == 0) {
        if (active_) errno_.save();
    }
    ~CUtlCrtLazySaver() {
        if (!active_) return;
        if (armed_) {
            --zylutil_detail::restoringGuards;
            floatingPoint_.restore();
        }
        errno_.restore();
    }
    CUtlCrtLazySaver(const CUtlCrtLazySaver&) = delete;
    CUtlCrtLazySaver& operator=(const CUtlCrtLazySaver&) = delete;

    void Arm() {
        if (!active_ || armed_) return;
        armed_ = true;
        ++zylutil_detail::restoringGuards;
        floatingPoint_.save();
    }

private:
    zylutil_detail::FloatingPointState floatingPoint_;
    zylutil_detail::ErrnoState errno_;
    bool active_;
    bool armed_ = false;
};
