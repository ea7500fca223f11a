#pragma once
// A complex number of two doubles, re then im: the value type of every transform. Arrays of Complex are
// plain contiguous arrays of 16-byte pairs.

namespace voxtrel {

struct Complex {
  double re = 0.0;
  double im = 0.0;

  constexpr Complex() = default;
  constexpr Complex(double real) : re(real) {}  // NOLINT(google-explicit-constructor): a real is a complex
  constexpr Complex(double real, double imag) : re(real), im(imag) {}

  constexpr Complex operator+(const Complex& o) const { return {re + o.re, im + o.im}; }
  constexpr Complex operator-(const Complex& o) const { return {re - o.re, im - o.im}; }
  // (a+ib)(c+id) = (ac-bd) + i(bc+ad)
  constexpr Complex operator*(const Complex& o) const { return {re * o.re - im * o.im, im * o.re + re * o.im}; }
  constexpr Complex Conj() const { return {re, -im}; }
};

constexpr Complex operator*(double s, const Complex& z) { return {s * z.re, s * z.im}; }

}  // namespace voxtrel
