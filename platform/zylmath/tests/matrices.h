#pragma once
// 4 × 4 matrices for the tests.
#include "zylmath/matrix4.h"

#include <array>

namespace zylmathtest {

using Matrix = std::array<double, 16>;

inline Matrix identityMatrix()
{
    Matrix m{};
    matLoadIdentityMatrix4(m.data());
    return m;
}

}  // namespace zylmathtest
