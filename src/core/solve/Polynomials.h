#pragma once

#include <flint/fmpz.h>
#include <flint/fmpz_mpoly.h>
#include <flint/fmpz_poly.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/PrimeField.h"

namespace kes {

// An integer in decimal.
std::string IntegerText(const fmpz* value);

// Two polynomial rings over the integers with one interface, so that the solver is written once:
// MPoly, multivariate in named symbols (FLINT's fmpz_mpoly), and UPoly, univariate in s alone
// (fmpz_poly, far faster for numeric values). Elements of a ring must not outlive it.

// An integer owned by its holder.
class Integer {
 public:
  Integer() { fmpz_init(value_); }
  Integer(const Integer& other) {
    fmpz_init(value_);
    fmpz_set(value_, other.value_);
  }
  Integer& operator=(const Integer& other) {
    fmpz_set(value_, other.value_);
    return *this;
  }
  ~Integer() { fmpz_clear(value_); }
  fmpz* get() { return value_; }
  const fmpz* get() const { return value_; }

 private:
  fmpz_t value_;
};

class MRing;

class MPoly {
 public:
  explicit MPoly(const MRing& ring);
  MPoly(const MPoly& other);
  MPoly(MPoly&& other) noexcept;
  MPoly& operator=(const MPoly& other);
  MPoly& operator=(MPoly&& other) noexcept;
  ~MPoly();

  fmpz_mpoly_struct* get() { return poly_; }
  const fmpz_mpoly_struct* get() const { return poly_; }
  const MRing& Ring() const { return *ring_; }

 private:
  const MRing* ring_;
  fmpz_mpoly_t poly_;
};

// The ring of polynomials in the symbols, in the order given (the first is the most
// significant in the term order).
class MRing {
 public:
  using Poly = MPoly;
  explicit MRing(std::vector<std::string> names);
  MRing(const MRing&) = delete;
  MRing& operator=(const MRing&) = delete;
  ~MRing();

  const fmpz_mpoly_ctx_struct* Context() const { return ctx_; }
  fmpz_mpoly_ctx_struct* Context() { return ctx_; }
  const std::vector<std::string>& Names() const { return names_; }

  MPoly Constant(const fmpz* value) const;
  MPoly Generator(std::size_t symbol) const;

 private:
  mutable fmpz_mpoly_ctx_t ctx_;
  std::vector<std::string> names_;
};

class URing;

class UPoly {
 public:
  explicit UPoly(const URing& ring);
  UPoly(const UPoly& other);
  UPoly(UPoly&& other) noexcept;
  UPoly& operator=(const UPoly& other);
  UPoly& operator=(UPoly&& other) noexcept;
  ~UPoly();

  fmpz_poly_struct* get() { return poly_; }
  const fmpz_poly_struct* get() const { return poly_; }
  const URing& Ring() const { return *ring_; }

 private:
  const URing* ring_;
  fmpz_poly_t poly_;
};

// Polynomials in s alone (or in no symbol at all: the constants).
class URing {
 public:
  using Poly = UPoly;
  explicit URing(std::vector<std::string> names) : names_(std::move(names)) {}
  const std::vector<std::string>& Names() const { return names_; }

  UPoly Constant(const fmpz* value) const;
  UPoly Generator(std::size_t symbol) const;

 private:
  std::vector<std::string> names_;  // {"s"} or nothing
};

// The operations the solver needs, alike for both rings. Divexact requires that b divide a;
// Gcd is FLINT's, with a positive leading coefficient; Lead is the sign of the leading
// coefficient in the ring's term order.
MPoly Add(const MPoly& a, const MPoly& b);
MPoly Sub(const MPoly& a, const MPoly& b);
MPoly Mul(const MPoly& a, const MPoly& b);
MPoly Neg(const MPoly& a);
MPoly Divexact(const MPoly& a, const MPoly& b);
MPoly Gcd(const MPoly& a, const MPoly& b);
// a / g and b / g, g being Gcd(a, b); for polynomials in s, with the quotients the gcd finds on
// the way.
void RemoveGcd(MPoly& a, MPoly& b);
// True with the quotient when b divides a exactly.
bool Divides(const MPoly& a, const MPoly& b, MPoly& quotient);
bool IsZero(const MPoly& a);
bool IsOne(const MPoly& a);
bool Equal(const MPoly& a, const MPoly& b);
// The integer when the polynomial is one, false otherwise.
bool AsInteger(const MPoly& a, Integer& value);
std::size_t Terms(const MPoly& a);
int Lead(const MPoly& a);
// MATLAB syntax with the ring's names, terms in the ring's order.
std::string Matlab(const MPoly& a);
// The same, collected in powers of the symbol numbered power (highest first), each coefficient
// in parentheses where it has several terms.
std::string MatlabCollected(const MPoly& a, std::size_t power);
PrimeField::Element Evaluate(const MPoly& a, const std::vector<PrimeField::Element>& point);
// The positive gcd of the coefficients (0 for the zero polynomial); multiplication by an integer,
// and division by one that divides every coefficient.
void Content(const MPoly& a, Integer& content);
MPoly ScalarMul(const MPoly& a, const fmpz* c);
MPoly ScalarDivexact(const MPoly& a, const fmpz* c);
// sum += a * b, in place.
void AddMul(MPoly& sum, const MPoly& a, const MPoly& b);
// a = -a, a /= b (b dividing a) and a /= c (c dividing every coefficient), in place: a long
// polynomial's coefficients are moved, not copied.
void NegateInPlace(MPoly& a);
void DivexactInPlace(MPoly& a, const MPoly& b);
void ScalarDivexactInPlace(MPoly& a, const fmpz* c);
// g = gcd(g, content of a), looking no further once it is 1.
void GcdWithContent(const MPoly& a, Integer& g);

UPoly Add(const UPoly& a, const UPoly& b);
UPoly Sub(const UPoly& a, const UPoly& b);
UPoly Mul(const UPoly& a, const UPoly& b);
UPoly Neg(const UPoly& a);
UPoly Divexact(const UPoly& a, const UPoly& b);
UPoly Gcd(const UPoly& a, const UPoly& b);
void RemoveGcd(UPoly& a, UPoly& b);
bool Divides(const UPoly& a, const UPoly& b, UPoly& quotient);
bool IsZero(const UPoly& a);
bool IsOne(const UPoly& a);
bool Equal(const UPoly& a, const UPoly& b);
bool AsInteger(const UPoly& a, Integer& value);
std::size_t Terms(const UPoly& a);
int Lead(const UPoly& a);
std::string Matlab(const UPoly& a);
std::string MatlabCollected(const UPoly& a, std::size_t power);
void Content(const UPoly& a, Integer& content);
UPoly ScalarMul(const UPoly& a, const fmpz* c);
UPoly ScalarDivexact(const UPoly& a, const fmpz* c);
void AddMul(UPoly& sum, const UPoly& a, const UPoly& b);
void NegateInPlace(UPoly& a);
void DivexactInPlace(UPoly& a, const UPoly& b);
void ScalarDivexactInPlace(UPoly& a, const fmpz* c);
void GcdWithContent(const UPoly& a, Integer& g);

// The image modulo a word-sized prime of a polynomial met many times, found at its first use.
class KeptImage {
 public:
  KeptImage();
  KeptImage(const KeptImage&) = delete;
  KeptImage& operator=(const KeptImage&) = delete;
  ~KeptImage();
  struct Data;
  std::unique_ptr<Data> data;
};

// Gcd(a, b) for b primitive with a positive leading coefficient, when it is cheaply proved to be
// a power of the ring's symbol (most often 1): the images of a and b without that power are then
// coprime. Nothing otherwise, and always in several symbols; then imageDegree is the degree of
// the images' gcd without the power of s, where it was found.
std::optional<UPoly> QuickGcdWithPrimitive(const UPoly& a, const UPoly& b, KeptImage& image,
                                           long* imageDegree = nullptr);
inline std::optional<MPoly> QuickGcdWithPrimitive(const MPoly&, const MPoly&, KeptImage&,
                                                  long* = nullptr) {
  return std::nullopt;
}

// The image of a polynomial in s in the prime field, for its values at several points.
class UImage {
 public:
  explicit UImage(const UPoly& a);
  PrimeField::Element At(PrimeField::Element x) const;

 private:
  std::vector<PrimeField::Element> coefficients_;  // lowest power first
};

// The residue of an integer in the prime field.
PrimeField::Element Residue(const fmpz* value);

}  // namespace kes
