#pragma once
// Helpers for the root search of the glottal-wave estimation, on the monic polynomial
// z^n + a[1]·z^(n−1) + … + a[n], coefficients at indices 1 … n of a Complex array (index 0 is not read).
//
// EvalPolynomial: Horner's rule from 1, acc = acc·z + a[k] for k = 1 … n.
// RootResidual: with P = EvalPolynomial(z) and Q = EvalPolynomial(conj z), P.re⁴ + P.im⁴ + Q.re⁴ + Q.im⁴.
// QuadraticRemainder: synthetic division by z² − 2u·z + (u² + v²) (the roots u ± iv) on the real parts:
//   b[0] = 1, b[1] = a[1] + 2u, b[k] = a[k] + 2u·b[k−1] − (u² + v²)·b[k−2] (k = 2 … n); returns
//   |b[n−1]| + |b[n]|, the remainder, which vanishes when u ± iv are roots.
// The coefficient array holds at least n + 1 entries and b at least n + 1; n below 1 gives z⁰ = 1 and a
// remainder of 1.

#include <span>

#include "dsp/complex.h"

namespace voxtrel {

Complex EvalPolynomial(std::span<const Complex> a, int n, Complex z);
double RootResidual(std::span<const Complex> a, int n, Complex z);
double QuadraticRemainder(std::span<const Complex> a, int n, double u, double v, std::span<double> b);

}  // namespace voxtrel
