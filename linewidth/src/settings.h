#pragma once

namespace pfw {

// Profile switch "SimpleRegression" of section "pfw": the edge line through
// two samples instead of a least-squares fit. Read once per process.
bool simpleRegression();

}  // namespace pfw
