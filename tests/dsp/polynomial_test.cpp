#include "dsp/polynomial.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace voxtrel {
namespace {

// (z − 1)(z² − 2z + 5) = z³ − 3z² + 7z − 5: roots 1 and 1 ± 2i.
const std::vector<Complex> kCubic = {Complex(), Complex(-3), Complex(7), Complex(-5)};

TEST(Polynomial, EvaluatesAtRootsAndElsewhere) {
  const Complex at_root = EvalPolynomial(kCubic, 3, Complex(1, 2));
  EXPECT_NEAR(at_root.re, 0.0, 1e-12);
  EXPECT_NEAR(at_root.im, 0.0, 1e-12);
  const Complex at_two = EvalPolynomial(kCubic, 3, Complex(2));
  EXPECT_DOUBLE_EQ(at_two.re, 8 - 12 + 14 - 5);
  EXPECT_DOUBLE_EQ(at_two.im, 0.0);
  EXPECT_EQ(EvalPolynomial(kCubic, 0, Complex(2)).re, 1.0);
}

TEST(Polynomial, RootResidualVanishesOnlyAtConjugateRootPairs) {
  EXPECT_NEAR(RootResidual(kCubic, 3, Complex(1, 2)), 0.0, 1e-40);
  EXPECT_NEAR(RootResidual(kCubic, 3, Complex(1, -2)), 0.0, 1e-40);
  // P(2) = 5, Q(2) = 5: 5⁴ + 5⁴.
  EXPECT_DOUBLE_EQ(RootResidual(kCubic, 3, Complex(2)), 1250.0);
}

TEST(Polynomial, QuadraticRemainderOfAFactor) {
  std::array<double, 4> b{};
  EXPECT_NEAR(QuadraticRemainder(kCubic, 3, 1.0, 2.0, b), 0.0, 1e-12);
  // Dividing by z² − 2z + 5 leaves the quotient z − 1 in b[0], b[1].
  EXPECT_DOUBLE_EQ(b[0], 1.0);
  EXPECT_DOUBLE_EQ(b[1], -1.0);
  // Not a factor: z² − 2z + 2 (u = 1, v = 1). b = 1, −1, 3, −3 … remainder |3| + |−5 + 2·3 − 2·(−1)|.
  EXPECT_DOUBLE_EQ(QuadraticRemainder(kCubic, 3, 1.0, 1.0, b), 3.0 + 3.0);
}

}  // namespace
}  // namespace voxtrel
