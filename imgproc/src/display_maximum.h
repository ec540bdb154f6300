#pragma once
// The top of a histogram diagram: the value below which the bulk of the
// histogram lies, so that it fills the height.

namespace imgproc {

// Values v[0 .. n - 1] >= 0 and a fraction f (1.0: the largest value is
// the top; smaller fractions cut the largest values off). At least 1.
long displayMaximum(const double* values, int n, double fraction);

}  // namespace imgproc
