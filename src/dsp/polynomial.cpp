/*
 * Evaluates a monic polynomial and scores a trial root z or pair u ± iv, with scores that reach 0
 * at an exact hit. Both scores clip the degree to the coefficients given before indexing.
 */
#include "dsp/polynomial.h"

#include <algorithm>
#include <cmath>

namespace voxtrel {

namespace {
double Fourth(double x) { return x * x * x * x; }
int UsableDegree(std::span<const Complex> a, int n) {
  return std::clamp(n, 0, static_cast<int>(a.size()) - 1);
}
}  // namespace

Complex EvalPolynomial(std::span<const Complex> a, int n, Complex z) {
  n = UsableDegree(a, n);
  Complex acc(1.0);
  for (int k = 1; k <= n; ++k) acc = acc * z + a[k];
  return acc;
}

double RootResidual(std::span<const Complex> a, int n, Complex z) {
  const Complex p = EvalPolynomial(a, n, z);
  const Complex q = EvalPolynomial(a, n, z.Conj());
  return Fourth(p.re) + Fourth(p.im) + Fourth(q.re) + Fourth(q.im);
}

// For z² − 2z + 2 with u = v = 1, b becomes 1, 0, 0 and the result is 0. A short b lowers the
// degree too.
double QuadraticRemainder(std::span<const Complex> a, int n, double u, double v, std::span<double> b) {
  n = std::min(UsableDegree(a, n), static_cast<int>(b.size()) - 1);
  if (n < 1) {
    if (!b.empty()) b[0] = 1.0;
    return 1.0;
  }
  const double sum = 2.0 * u;
  const double product = u * u + v * v;
  b[0] = 1.0;
  b[1] = a[1].re + sum;
  for (int k = 2; k <= n; ++k) b[k] = a[k].re + sum * b[k - 1] - product * b[k - 2];
  return std::abs(b[n - 1]) + std::abs(b[n]);
}

}  // namespace voxtrel
