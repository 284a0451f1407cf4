#include "solve/Polynomials.h"

#include <flint/fmpq.h>
#include <flint/nmod_poly.h>
#include <flint/ulong_extras.h>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace kes {

std::string IntegerText(const fmpz* value) {
  char* text = fmpz_get_str(nullptr, 10, value);
  std::string result(text);
  flint_free(text);
  return result;
}

namespace {

// A prime of 62 bits: images of the polynomials modulo it decide most gcds and divisions at the
// cost of one reduction, where the integer algorithms work with coefficients of thousands of
// digits.
mp_limb_t ImagePrime() {
  static const mp_limb_t prime = n_nextprime(UWORD(1) << 62, 1);
  return prime;
}

// One term: its coefficient and the symbols with their exponents, in the ring's order.
struct TermText {
  Integer coefficient;
  std::string monomial;  // "R1^2*s", empty for 1
};

void AppendTerm(std::string& out, const TermText& term, bool first) {
  const int sign = fmpz_sgn(term.coefficient.get());
  Integer magnitude;
  fmpz_abs(magnitude.get(), term.coefficient.get());
  if (first) {
    if (sign < 0) out += '-';
  } else {
    out += sign < 0 ? " - " : " + ";
  }
  if (term.monomial.empty()) {
    out += IntegerText(magnitude.get());
  } else if (fmpz_is_one(magnitude.get())) {
    out += term.monomial;
  } else {
    (out += IntegerText(magnitude.get())) += '*';
    out += term.monomial;
  }
}

std::string Monomial(const std::vector<std::string>& names, const std::vector<ulong>& exponents,
                     std::size_t skip = static_cast<std::size_t>(-1)) {
  std::string text;
  for (std::size_t v = 0; v < exponents.size(); ++v) {
    if (exponents[v] == 0 || v == skip) continue;
    if (!text.empty()) text += '*';
    text += names[v];
    if (exponents[v] > 1) (text += '^') += std::to_string(exponents[v]);
  }
  return text;
}

std::string PowerText(const std::string& name, ulong exponent) {
  if (exponent == 0) return {};
  return exponent == 1 ? name : name + "^" + std::to_string(exponent);
}

// Groups of terms by the power of one symbol, highest first, joined as c_k*s^k.
std::string Collected(const std::map<ulong, std::vector<TermText>, std::greater<>>& groups,
                      const std::string& name) {
  if (groups.empty()) return "0";
  std::string out;
  bool first = true;
  for (const auto& [exponent, terms] : groups) {
    const std::string power = PowerText(name, exponent);
    if (terms.size() == 1) {
      TermText term = terms.front();
      if (!power.empty())
        term.monomial = term.monomial.empty() ? power : term.monomial + "*" + power;
      AppendTerm(out, term, first);
    } else {
      std::string sum;
      for (std::size_t k = 0; k < terms.size(); ++k) AppendTerm(sum, terms[k], k == 0);
      if (!first) out += " + ";
      if (power.empty()) {
        out += first ? sum : "(" + sum + ")";
      } else {
        ((out += '(') += sum) += ")*";
        out += power;
      }
    }
    first = false;
  }
  return out;
}

}  // namespace

PrimeField::Element Residue(const fmpz* value) {
  const ulong r = fmpz_fdiv_ui(value, PrimeField::Modulus);
  return PrimeField::FromInteger(r);
}

// ---- MPoly ----

MRing::MRing(std::vector<std::string> names) : names_(std::move(names)) {
  // At least one variable: FLINT's context wants one even for constants.
  fmpz_mpoly_ctx_init(ctx_, static_cast<slong>(names_.empty() ? 1 : names_.size()), ORD_DEGLEX);
}
MRing::~MRing() {
  fmpz_mpoly_ctx_clear(ctx_);
}

MPoly MRing::Constant(const fmpz* value) const {
  MPoly p(*this);
  fmpz_mpoly_set_fmpz(p.get(), value, ctx_);
  return p;
}
MPoly MRing::Generator(std::size_t symbol) const {
  MPoly p(*this);
  fmpz_mpoly_gen(p.get(), static_cast<slong>(symbol), ctx_);
  return p;
}

MPoly::MPoly(const MRing& ring) : ring_(&ring) {
  fmpz_mpoly_init(poly_, ring.Context());
}
MPoly::MPoly(const MPoly& other) : ring_(other.ring_) {
  fmpz_mpoly_init(poly_, ring_->Context());
  fmpz_mpoly_set(poly_, other.poly_, ring_->Context());
}
MPoly::MPoly(MPoly&& other) noexcept : ring_(other.ring_) {
  fmpz_mpoly_init(poly_, ring_->Context());
  fmpz_mpoly_swap(poly_, other.poly_, ring_->Context());
}
MPoly& MPoly::operator=(const MPoly& other) {
  if (this != &other) fmpz_mpoly_set(poly_, other.poly_, ring_->Context());
  return *this;
}
MPoly& MPoly::operator=(MPoly&& other) noexcept {
  fmpz_mpoly_swap(poly_, other.poly_, ring_->Context());
  return *this;
}
MPoly::~MPoly() {
  fmpz_mpoly_clear(poly_, ring_->Context());
}

namespace {
const fmpz_mpoly_ctx_struct* Ctx(const MPoly& a) {
  return a.Ring().Context();
}
}  // namespace

MPoly Add(const MPoly& a, const MPoly& b) {
  MPoly r(a.Ring());
  fmpz_mpoly_add(r.get(), a.get(), b.get(), Ctx(a));
  return r;
}
MPoly Sub(const MPoly& a, const MPoly& b) {
  MPoly r(a.Ring());
  fmpz_mpoly_sub(r.get(), a.get(), b.get(), Ctx(a));
  return r;
}
MPoly Mul(const MPoly& a, const MPoly& b) {
  MPoly r(a.Ring());
  fmpz_mpoly_mul(r.get(), a.get(), b.get(), Ctx(a));
  return r;
}
MPoly Neg(const MPoly& a) {
  MPoly r(a.Ring());
  fmpz_mpoly_neg(r.get(), a.get(), Ctx(a));
  return r;
}
MPoly Divexact(const MPoly& a, const MPoly& b) {
  MPoly r(a.Ring());
  Integer c;
  if (fmpz_mpoly_is_fmpz(b.get(), Ctx(a))) {
    fmpz_mpoly_get_fmpz(c.get(), b.get(), Ctx(a));
    fmpz_mpoly_scalar_divexact_fmpz(r.get(), a.get(), c.get(), Ctx(a));
  } else {
    fmpz_mpoly_divides(r.get(), a.get(), b.get(), Ctx(a));
  }
  return r;
}
namespace {

// The image of a modulo a 62-bit prime as a polynomial in the variable v alone, the other
// variables at fixed values; false when a term's exponents do not fit a word.
bool ImageIn(const MPoly& a, slong v, const std::vector<mp_limb_t>& at, nmod_poly_t out) {
  const fmpz_mpoly_ctx_struct* ctx = Ctx(a);
  const slong vars = ctx->minfo->nvars;
  if (!fmpz_mpoly_degrees_fit_si(a.get(), ctx)) return false;
  const nmod_t mod = out->mod;
  std::vector<ulong> exp(static_cast<std::size_t>(vars));
  nmod_poly_zero(out);
  for (slong t = 0; t < fmpz_mpoly_length(a.get(), ctx); ++t) {
    fmpz_mpoly_get_term_exp_ui(exp.data(), a.get(), t, ctx);
    mp_limb_t c = fmpz_fdiv_ui(a.get()->coeffs + t, mod.n);
    for (slong j = 0; j < vars && c != 0; ++j) {
      if (j == v || exp[static_cast<std::size_t>(j)] == 0) continue;
      c = nmod_mul(
          c, nmod_pow_ui(at[static_cast<std::size_t>(j)], exp[static_cast<std::size_t>(j)], mod),
          mod);
    }
    const slong k = static_cast<slong>(exp[static_cast<std::size_t>(v)]);
    nmod_poly_set_coeff_ui(out, k, nmod_add(nmod_poly_get_coeff_ui(out, k), c, mod));
  }
  return true;
}

// Some power of v in a has a whole number for its coefficient: a's content in v is a number.
bool NumberCoefficientIn(const MPoly& a, slong v) {
  const fmpz_mpoly_ctx_struct* ctx = Ctx(a);
  const slong vars = ctx->minfo->nvars;
  std::vector<ulong> exp(static_cast<std::size_t>(vars));
  std::map<ulong, bool> onlyNumbers;  // per power of v: every term free of the other variables
  for (slong t = 0; t < fmpz_mpoly_length(a.get(), ctx); ++t) {
    fmpz_mpoly_get_term_exp_ui(exp.data(), a.get(), t, ctx);
    bool number = true;
    for (slong j = 0; j < vars && number; ++j)
      number = j == v || exp[static_cast<std::size_t>(j)] == 0;
    auto [it, added] = onlyNumbers.emplace(exp[static_cast<std::size_t>(v)], number);
    if (!added) it->second = it->second && number;
  }
  for (const auto& [power, number] : onlyNumbers)
    if (number) return true;
  return false;
}

// gcd(a, b) is a whole number: no common factor holds v, since the images in v are coprime and
// keep their degrees (a common factor's image would divide both), and none is free of v, since
// b's content in v is a number. Most values' gcds with their shared large denominator are
// settled so, at the cost of one pass over each.
bool CoprimeByImages(const MPoly& a, const MPoly& b, slong v) {
  const fmpz_mpoly_ctx_struct* ctx = Ctx(a);
  const slong da = fmpz_mpoly_degree_si(a.get(), v, ctx);
  const slong db = fmpz_mpoly_degree_si(b.get(), v, ctx);
  if (da < 1 || db < 1 || !NumberCoefficientIn(b, v)) return false;
  std::vector<mp_limb_t> at(static_cast<std::size_t>(ctx->minfo->nvars));
  mp_limb_t x = 0x9e3779b97f4a7c15ULL % ImagePrime();
  for (auto& value : at)
    value = x = n_mulmod2_preinv(x, 0x2545f4914f6cdd1dULL % ImagePrime(), ImagePrime(),
                                 n_preinvert_limb(ImagePrime()));
  nmod_poly_t ia, ib, g;
  nmod_poly_init(ia, ImagePrime());
  nmod_poly_init(ib, ImagePrime());
  nmod_poly_init(g, ImagePrime());
  bool coprime = ImageIn(a, v, at, ia) && ImageIn(b, v, at, ib) && nmod_poly_degree(ia) == da &&
                 nmod_poly_degree(ib) == db;
  if (coprime) {
    nmod_poly_gcd(g, ia, ib);
    coprime = nmod_poly_degree(g) == 0;
  }
  nmod_poly_clear(ia);
  nmod_poly_clear(ib);
  nmod_poly_clear(g);
  return coprime;
}

}  // namespace

MPoly Gcd(const MPoly& a, const MPoly& b) {
  MPoly r(a.Ring());
  const std::vector<std::string>& names = a.Ring().Names();
  const auto s = std::find(names.begin(), names.end(), "s");
  // Worth it for large operands only: FLINT's own gcd is quick on small ones.
  if (s != names.end() && Terms(a) + Terms(b) > 2000 &&
      CoprimeByImages(a, b, static_cast<slong>(s - names.begin()))) {
    fmpz_t ca, cb;
    fmpz_init(ca);
    fmpz_init(cb);
    _fmpz_vec_content(ca, a.get()->coeffs, fmpz_mpoly_length(a.get(), Ctx(a)));
    _fmpz_vec_content(cb, b.get()->coeffs, fmpz_mpoly_length(b.get(), Ctx(b)));
    fmpz_gcd(ca, ca, cb);
    fmpz_mpoly_set_fmpz(r.get(), ca, Ctx(a));
    fmpz_clear(ca);
    fmpz_clear(cb);
    return r;
  }
  fmpz_mpoly_gcd(r.get(), a.get(), b.get(), Ctx(a));
  return r;
}
void RemoveGcd(MPoly& a, MPoly& b) {
  const MPoly g = Gcd(a, b);
  if (IsOne(g)) return;
  a = Divexact(a, g);
  b = Divexact(b, g);
}
void Content(const MPoly& a, Integer& content) {
  _fmpz_vec_content(content.get(), a.get()->coeffs, fmpz_mpoly_length(a.get(), Ctx(a)));
}
MPoly ScalarMul(const MPoly& a, const fmpz* c) {
  MPoly r(a.Ring());
  fmpz_mpoly_scalar_mul_fmpz(r.get(), a.get(), c, Ctx(a));
  return r;
}
MPoly ScalarDivexact(const MPoly& a, const fmpz* c) {
  MPoly r(a.Ring());
  fmpz_mpoly_scalar_divexact_fmpz(r.get(), a.get(), c, Ctx(a));
  return r;
}
void AddMul(MPoly& sum, const MPoly& a, const MPoly& b) {
  MPoly product(a.Ring());
  fmpz_mpoly_mul(product.get(), a.get(), b.get(), Ctx(a));
  fmpz_mpoly_add(sum.get(), sum.get(), product.get(), Ctx(a));
}
void NegateInPlace(MPoly& a) {
  fmpz_mpoly_neg(a.get(), a.get(), Ctx(a));
}
void DivexactInPlace(MPoly& a, const MPoly& b) {
  a = Divexact(a, b);
}
void ScalarDivexactInPlace(MPoly& a, const fmpz* c) {
  fmpz_mpoly_scalar_divexact_fmpz(a.get(), a.get(), c, Ctx(a));
}
void GcdWithContent(const MPoly& a, Integer& g) {
  for (slong k = 0; k < fmpz_mpoly_length(a.get(), Ctx(a)) && !fmpz_is_one(g.get()); ++k)
    fmpz_gcd(g.get(), g.get(), a.get()->coeffs + k);
}
bool Divides(const MPoly& a, const MPoly& b, MPoly& quotient) {
  return fmpz_mpoly_divides(quotient.get(), a.get(), b.get(), Ctx(a)) != 0;
}
bool IsZero(const MPoly& a) {
  return fmpz_mpoly_is_zero(a.get(), Ctx(a));
}
bool IsOne(const MPoly& a) {
  return fmpz_mpoly_is_one(a.get(), Ctx(a));
}
bool Equal(const MPoly& a, const MPoly& b) {
  return fmpz_mpoly_equal(a.get(), b.get(), Ctx(a));
}
bool AsInteger(const MPoly& a, Integer& value) {
  if (!fmpz_mpoly_is_fmpz(a.get(), Ctx(a))) return false;
  fmpz_mpoly_get_fmpz(value.get(), a.get(), Ctx(a));
  return true;
}
std::size_t Terms(const MPoly& a) {
  return static_cast<std::size_t>(fmpz_mpoly_length(a.get(), Ctx(a)));
}
int Lead(const MPoly& a) {
  if (IsZero(a)) return 0;
  Integer c;
  fmpz_mpoly_get_term_coeff_fmpz(c.get(), a.get(), 0, Ctx(a));
  return fmpz_sgn(c.get());
}

namespace {
template <class Each>
void ForEachTerm(const MPoly& a, Each each) {
  const std::size_t vars = static_cast<std::size_t>(fmpz_mpoly_ctx_nvars(a.Ring().Context()));
  std::vector<ulong> exponents(vars);
  TermText term;
  for (slong t = 0; t < fmpz_mpoly_length(a.get(), Ctx(a)); ++t) {
    fmpz_mpoly_get_term_coeff_fmpz(term.coefficient.get(), a.get(), t, Ctx(a));
    fmpz_mpoly_get_term_exp_ui(exponents.data(), a.get(), t, Ctx(a));
    each(term.coefficient, exponents);
  }
}
}  // namespace

std::string Matlab(const MPoly& a) {
  if (IsZero(a)) return "0";
  std::string out;
  bool first = true;
  ForEachTerm(a, [&](const Integer& c, const std::vector<ulong>& e) {
    TermText term{c, Monomial(a.Ring().Names(), e)};
    AppendTerm(out, term, first);
    first = false;
  });
  return out;
}

std::string MatlabCollected(const MPoly& a, std::size_t power) {
  if (power >= a.Ring().Names().size()) return Matlab(a);
  std::map<ulong, std::vector<TermText>, std::greater<>> groups;
  ForEachTerm(a, [&](const Integer& c, const std::vector<ulong>& e) {
    groups[e[power]].push_back({c, Monomial(a.Ring().Names(), e, power)});
  });
  return Collected(groups, a.Ring().Names()[power]);
}

PrimeField::Element Evaluate(const MPoly& a, const std::vector<PrimeField::Element>& point) {
  // FLINT's own evaluation, on plain residues rather than the field's Montgomery form.
  const std::size_t vars = static_cast<std::size_t>(fmpz_mpoly_ctx_nvars(a.Ring().Context()));
  std::vector<mp_limb_t> alphas(vars, 0);
  for (std::size_t v = 0; v < vars && v < point.size(); ++v)
    alphas[v] = PrimeField::ToInteger(point[v]);
  nmod_t modulus;
  nmod_init(&modulus, PrimeField::Modulus);
  return PrimeField::FromInteger(
      fmpz_mpoly_evaluate_all_nmod(a.get(), alphas.data(), Ctx(a), modulus));
}

// ---- UPoly ----

UPoly URing::Constant(const fmpz* value) const {
  UPoly p(*this);
  fmpz_poly_set_fmpz(p.get(), value);
  return p;
}
UPoly URing::Generator(std::size_t) const {
  UPoly p(*this);
  fmpz_poly_set_coeff_ui(p.get(), 1, 1);
  return p;
}

UPoly::UPoly(const URing& ring) : ring_(&ring) {
  fmpz_poly_init(poly_);
}
UPoly::UPoly(const UPoly& other) : ring_(other.ring_) {
  fmpz_poly_init(poly_);
  fmpz_poly_set(poly_, other.poly_);
}
UPoly::UPoly(UPoly&& other) noexcept : ring_(other.ring_) {
  fmpz_poly_init(poly_);
  fmpz_poly_swap(poly_, other.poly_);
}
UPoly& UPoly::operator=(const UPoly& other) {
  if (this != &other) fmpz_poly_set(poly_, other.poly_);
  return *this;
}
UPoly& UPoly::operator=(UPoly&& other) noexcept {
  fmpz_poly_swap(poly_, other.poly_);
  return *this;
}
UPoly::~UPoly() {
  fmpz_poly_clear(poly_);
}

UPoly Add(const UPoly& a, const UPoly& b) {
  UPoly r(a.Ring());
  fmpz_poly_add(r.get(), a.get(), b.get());
  return r;
}
UPoly Sub(const UPoly& a, const UPoly& b) {
  UPoly r(a.Ring());
  fmpz_poly_sub(r.get(), a.get(), b.get());
  return r;
}
UPoly Mul(const UPoly& a, const UPoly& b) {
  UPoly r(a.Ring());
  fmpz_poly_mul(r.get(), a.get(), b.get());
  return r;
}
UPoly Neg(const UPoly& a) {
  UPoly r(a.Ring());
  fmpz_poly_neg(r.get(), a.get());
  return r;
}
namespace {

// r = a / b for b dividing a (r may be a): a number or a power of s by a cheaper way.
void DivideExactly(fmpz_poly_t r, const fmpz_poly_t a, const fmpz_poly_t b) {
  const slong length = fmpz_poly_length(b);
  if (length == 1) {
    fmpz_poly_scalar_divexact_fmpz(r, a, b->coeffs);
  } else if (fmpz_is_one(b->coeffs + length - 1) &&
             std::all_of(b->coeffs, b->coeffs + length - 1,
                         [](const fmpz& c) { return fmpz_is_zero(&c); })) {
    fmpz_poly_shift_right(r, a, length - 1);
  } else {
    fmpz_poly_div(r, a, b);
  }
}

}  // namespace

UPoly Divexact(const UPoly& a, const UPoly& b) {
  UPoly r(a.Ring());
  DivideExactly(r.get(), a.get(), b.get());
  return r;
}
namespace {

struct Image {
  nmod_poly_t poly;
  explicit Image(const fmpz_poly_t a) {
    nmod_poly_init(poly, ImagePrime());
    fmpz_poly_get_nmod_poly(poly, a);
  }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  ~Image() { nmod_poly_clear(poly); }
};

// The image keeps the degree: the leading coefficient does not vanish modulo the prime.
bool KeepsDegree(const Image& image, const fmpz_poly_t a) {
  return nmod_poly_degree(image.poly) == fmpz_poly_degree(a);
}

}  // namespace

namespace {

// The content (positive) and the primitive part.
struct Split {
  Integer content;
  UPoly part;
  explicit Split(const UPoly& a) : part(a.Ring()) {
    fmpz_poly_content(content.get(), a.get());
    fmpz_poly_scalar_divexact_fmpz(part.get(), a.get(), content.get());
  }
};

// The primitive polynomial over the integers whose image modulo the prime is the monic g up to a
// unit, when the ratios of its coefficients to the leading one are small fractions; nothing
// otherwise. A guess: the caller proves it.
std::optional<UPoly> SmallPreimage(const URing& ring, const nmod_poly_t g) {
  const slong length = nmod_poly_length(g);
  const mp_limb_t inverse = n_invmod(*nmod_poly_lead(g), ImagePrime());
  fmpz_t modulus, residue;
  fmpz_init_set_ui(modulus, ImagePrime());
  fmpz_init(residue);
  std::vector<fmpq> ratios(static_cast<std::size_t>(length));
  for (fmpq& q : ratios) fmpq_init(&q);
  bool found = true;
  Integer common;
  fmpz_one(common.get());
  for (slong k = 0; k < length && found; ++k) {
    fmpz_set_ui(residue, nmod_mul(nmod_poly_get_coeff_ui(g, k), inverse, g->mod));
    found = fmpq_reconstruct_fmpz(&ratios[static_cast<std::size_t>(k)], residue, modulus) != 0;
    if (found)
      fmpz_lcm(common.get(), common.get(), fmpq_denref(&ratios[static_cast<std::size_t>(k)]));
  }
  std::optional<UPoly> out;
  if (found) {
    out.emplace(ring);
    fmpz_t c;
    fmpz_init(c);
    for (slong k = 0; k < length; ++k) {
      const fmpq* q = &ratios[static_cast<std::size_t>(k)];
      fmpz_divexact(c, common.get(), fmpq_denref(q));
      fmpz_mul(c, c, fmpq_numref(q));
      fmpz_poly_set_coeff_fmpz(out->get(), k, c);
    }
    fmpz_clear(c);
    fmpz_poly_primitive_part(out->get(), out->get());
  }
  for (fmpq& q : ratios) fmpq_clear(&q);
  fmpz_clear(modulus);
  fmpz_clear(residue);
  return out;
}

}  // namespace

namespace {

// r = Gcd(a, b). With quotients asked for, a / r and b / r as well where a shortcut finds them on
// the way (true); false leaves them to the caller.
bool GcdOf(const UPoly& a, const UPoly& b, UPoly& r, UPoly* aQuotient, UPoly* bQuotient) {
  if (fmpz_poly_degree(a.get()) > 0 && fmpz_poly_degree(b.get()) > 0) {
    // The gcd over the integers maps to a divisor of the gcd of the images when neither leading
    // coefficient vanishes: images without a common factor leave only the contents' gcd, and a
    // common divisor of the image's degree is the gcd of the primitive parts.
    const Image ia(a.get()), ib(b.get());
    slong imageDegree = -1;  // unknown
    std::optional<UPoly> guess;
    if (KeepsDegree(ia, a.get()) && KeepsDegree(ib, b.get())) {
      nmod_poly_t g;
      nmod_poly_init(g, ImagePrime());
      nmod_poly_gcd(g, ia.poly, ib.poly);
      imageDegree = nmod_poly_degree(g);
      if (imageDegree > 0 &&
          imageDegree < std::min(fmpz_poly_degree(a.get()), fmpz_poly_degree(b.get())))
        guess = SmallPreimage(a.Ring(), g);
      nmod_poly_clear(g);
      if (imageDegree == 0) {
        fmpz_t ca, cb;
        fmpz_init(ca);
        fmpz_init(cb);
        fmpz_poly_content(ca, a.get());
        fmpz_poly_content(cb, b.get());
        fmpz_gcd(ca, ca, cb);
        fmpz_poly_set_fmpz(r.get(), ca);
        fmpz_clear(ca);
        fmpz_clear(cb);
        return false;
      }
    }
    const slong degree = fmpz_poly_degree(a.get());
    if (degree == fmpz_poly_degree(b.get()) && (imageDegree < 0 || imageDegree == degree)) {
      // Denominators of one solution most often differ by a whole factor only: with g the gcd
      // of the leading coefficients, alpha = lead(a) / g and beta = lead(b) / g, beta * a =
      // alpha * b makes a = alpha * Y and b = beta * Y, Y being their gcd (lead(Y) = g > 0).
      Integer alpha, beta;
      fmpz_gcd(alpha.get(), fmpz_poly_lead(a.get()), fmpz_poly_lead(b.get()));
      fmpz_divexact(beta.get(), fmpz_poly_lead(b.get()), alpha.get());
      fmpz_divexact(alpha.get(), fmpz_poly_lead(a.get()), alpha.get());
      UPoly left(a.Ring()), right(a.Ring());
      fmpz_poly_scalar_mul_fmpz(left.get(), a.get(), beta.get());
      fmpz_poly_scalar_mul_fmpz(right.get(), b.get(), alpha.get());
      if (Equal(left, right)) {
        fmpz_poly_scalar_divexact_fmpz(r.get(), a.get(), alpha.get());
        if (!aQuotient || !bQuotient) return false;
        fmpz_poly_set_fmpz(aQuotient->get(), alpha.get());
        fmpz_poly_set_fmpz(bQuotient->get(), beta.get());
        return true;
      }
    }
    const bool aFirst = fmpz_poly_degree(a.get()) <= fmpz_poly_degree(b.get());
    const Split low(aFirst ? a : b), high(aFirst ? b : a);
    // The primitive parts over their gcd.
    UPoly lowRest(a.Ring()), highRest(a.Ring());
    const UPoly* common = nullptr;
    if (guess && fmpz_poly_degree(guess->get()) == imageDegree &&
        Divides(low.part, *guess, lowRest) && Divides(high.part, *guess, highRest)) {
      common = &*guess;
    } else if (fmpz_poly_degree(low.part.get()) < fmpz_poly_degree(high.part.get()) &&
               Divides(high.part, low.part, highRest)) {
      // When the primitive part of one divides the other's, it is the gcd of the primitive
      // parts, which the modular gcd would find at the cost of many primes.
      common = &low.part;
      fmpz_poly_one(lowRest.get());
    }
    if (common) {
      Integer contents;
      fmpz_gcd(contents.get(), low.content.get(), high.content.get());
      fmpz_poly_scalar_mul_fmpz(r.get(), common->get(), contents.get());
      const bool flip = fmpz_sgn(fmpz_poly_lead(r.get())) < 0;
      if (flip) fmpz_poly_neg(r.get(), r.get());
      if (!aQuotient || !bQuotient) return false;
      Integer factor;
      for (auto [rest, split, out] :
           {std::tuple{&lowRest, &low, aFirst ? aQuotient : bQuotient},
            std::tuple{&highRest, &high, aFirst ? bQuotient : aQuotient}}) {
        fmpz_divexact(factor.get(), split->content.get(), contents.get());
        if (flip) fmpz_neg(factor.get(), factor.get());
        fmpz_poly_scalar_mul_fmpz(out->get(), rest->get(), factor.get());
      }
      return true;
    }
  }
  fmpz_poly_gcd(r.get(), a.get(), b.get());
  return false;
}

}  // namespace

struct KeptImage::Data {
  nmod_poly_t poly;
  slong power = 0;  // of s, taken out
  bool keepsDegree = false;
  Data() { nmod_poly_init(poly, ImagePrime()); }
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;
  ~Data() { nmod_poly_clear(poly); }
};
KeptImage::KeptImage() = default;
KeptImage::~KeptImage() = default;

namespace {

slong LowestPower(const fmpz_poly_t a) {
  slong k = 0;
  while (k < fmpz_poly_length(a) && fmpz_is_zero(a->coeffs + k)) ++k;
  return k;
}

// The image of a without its lowest power of s, and whether it keeps the degree.
void ImageWithoutPower(const fmpz_poly_t a, slong power, nmod_poly_t out, bool& keepsDegree) {
  fmpz_poly_get_nmod_poly(out, a);
  keepsDegree = nmod_poly_degree(out) == fmpz_poly_degree(a);
  nmod_poly_shift_right(out, out, power);
}

}  // namespace

std::optional<UPoly> QuickGcdWithPrimitive(const UPoly& a, const UPoly& b, KeptImage& image,
                                           long* imageDegree) {
  if (fmpz_poly_is_zero(a.get()) || fmpz_poly_degree(b.get()) < 1) return std::nullopt;
  if (!image.data) {
    image.data = std::make_unique<KeptImage::Data>();
    image.data->power = LowestPower(b.get());
    ImageWithoutPower(b.get(), image.data->power, image.data->poly, image.data->keepsDegree);
  }
  const KeptImage::Data& kept = *image.data;
  const slong power = LowestPower(a.get());
  std::optional<UPoly> out;
  nmod_poly_t ia, g;
  nmod_poly_init(ia, ImagePrime());
  nmod_poly_init(g, ImagePrime());
  bool keepsDegree = false;
  ImageWithoutPower(a.get(), power, ia, keepsDegree);
  // Without their powers of s, a and b have no common factor s; with images that keep their
  // degrees and have none in common, they have no common factor of positive degree either, and
  // b being primitive, no common whole number.
  if (keepsDegree && kept.keepsDegree) {
    bool coprime = nmod_poly_degree(ia) == 0 || nmod_poly_degree(kept.poly) == 0;
    if (!coprime) {
      nmod_poly_gcd(g, ia, kept.poly);
      coprime = nmod_poly_degree(g) == 0;
      if (imageDegree) *imageDegree = static_cast<long>(nmod_poly_degree(g));
    }
    if (coprime) {
      out.emplace(a.Ring());
      fmpz_poly_set_coeff_ui(out->get(), std::min(power, kept.power), 1);
    }
  }
  nmod_poly_clear(ia);
  nmod_poly_clear(g);
  return out;
}

UPoly Gcd(const UPoly& a, const UPoly& b) {
  UPoly r(a.Ring());
  GcdOf(a, b, r, nullptr, nullptr);
  return r;
}
void RemoveGcd(UPoly& a, UPoly& b) {
  UPoly g(a.Ring()), aQuotient(a.Ring()), bQuotient(a.Ring());
  if (GcdOf(a, b, g, &aQuotient, &bQuotient)) {
    a = std::move(aQuotient);
    b = std::move(bQuotient);
    return;
  }
  if (IsOne(g)) return;
  a = Divexact(a, g);
  b = Divexact(b, g);
}
void Content(const UPoly& a, Integer& content) {
  fmpz_poly_content(content.get(), a.get());
}
UPoly ScalarMul(const UPoly& a, const fmpz* c) {
  UPoly r(a.Ring());
  fmpz_poly_scalar_mul_fmpz(r.get(), a.get(), c);
  return r;
}
UPoly ScalarDivexact(const UPoly& a, const fmpz* c) {
  UPoly r(a.Ring());
  fmpz_poly_scalar_divexact_fmpz(r.get(), a.get(), c);
  return r;
}
void AddMul(UPoly& sum, const UPoly& a, const UPoly& b) {
  const slong la = fmpz_poly_length(a.get()), lb = fmpz_poly_length(b.get());
  if (la == 0 || lb == 0) return;
  if (la > 4) {
    UPoly product(a.Ring());
    fmpz_poly_mul(product.get(), a.get(), b.get());
    fmpz_poly_add(sum.get(), sum.get(), product.get());
    return;
  }
  // A short factor, as an equation's entry most often is: added coefficient by coefficient into
  // the sum's own room, without a product of the long one's size.
  const slong length = std::max(fmpz_poly_length(sum.get()), la + lb - 1);
  fmpz_poly_fit_length(sum.get(), length);
  for (slong k = fmpz_poly_length(sum.get()); k < length; ++k) fmpz_zero(sum.get()->coeffs + k);
  _fmpz_poly_set_length(sum.get(), length);
  for (slong i = 0; i < la; ++i)
    if (!fmpz_is_zero(a.get()->coeffs + i))
      _fmpz_vec_scalar_addmul_fmpz(sum.get()->coeffs + i, b.get()->coeffs, lb, a.get()->coeffs + i);
  _fmpz_poly_normalise(sum.get());
}
void NegateInPlace(UPoly& a) {
  fmpz_poly_neg(a.get(), a.get());
}
void DivexactInPlace(UPoly& a, const UPoly& b) {
  DivideExactly(a.get(), a.get(), b.get());
}
void ScalarDivexactInPlace(UPoly& a, const fmpz* c) {
  fmpz_poly_scalar_divexact_fmpz(a.get(), a.get(), c);
}
void GcdWithContent(const UPoly& a, Integer& g) {
  for (slong k = 0; k < fmpz_poly_length(a.get()) && !fmpz_is_one(g.get()); ++k)
    fmpz_gcd(g.get(), g.get(), a.get()->coeffs + k);
}
bool Divides(const UPoly& a, const UPoly& b, UPoly& quotient) {
  if (fmpz_poly_degree(b.get()) > 0 && !fmpz_poly_is_zero(a.get())) {
    // b divides a only if its image divides a's image.
    const Image ia(a.get()), ib(b.get());
    if (KeepsDegree(ib, b.get())) {
      nmod_poly_t q, rem;
      nmod_poly_init(q, ImagePrime());
      nmod_poly_init(rem, ImagePrime());
      nmod_poly_divrem(q, rem, ia.poly, ib.poly);
      const bool divisible = nmod_poly_is_zero(rem);
      nmod_poly_clear(q);
      nmod_poly_clear(rem);
      if (!divisible) return false;
      // Divisible modulo the prime: the quotient without the remainder's check, which costs as
      // much again; a second prime confirms q * b = a.
      fmpz_poly_div(quotient.get(), a.get(), b.get());
      static const mp_limb_t second = n_nextprime(ImagePrime() + 4096, 1);
      nmod_poly_t qa, qb, qq;
      nmod_poly_init(qa, second);
      nmod_poly_init(qb, second);
      nmod_poly_init(qq, second);
      fmpz_poly_get_nmod_poly(qa, a.get());
      fmpz_poly_get_nmod_poly(qb, b.get());
      fmpz_poly_get_nmod_poly(qq, quotient.get());
      nmod_poly_mul(qq, qq, qb);
      const bool confirmed = nmod_poly_equal(qq, qa);
      nmod_poly_clear(qa);
      nmod_poly_clear(qb);
      nmod_poly_clear(qq);
      if (confirmed) return true;
    }
  }
  return fmpz_poly_divides(quotient.get(), a.get(), b.get()) != 0;
}
bool IsZero(const UPoly& a) {
  return fmpz_poly_is_zero(a.get());
}
bool IsOne(const UPoly& a) {
  return fmpz_poly_is_one(a.get());
}
bool Equal(const UPoly& a, const UPoly& b) {
  return fmpz_poly_equal(a.get(), b.get());
}
bool AsInteger(const UPoly& a, Integer& value) {
  if (fmpz_poly_length(a.get()) > 1) return false;
  fmpz_poly_get_coeff_fmpz(value.get(), a.get(), 0);
  return true;
}
std::size_t Terms(const UPoly& a) {
  std::size_t n = 0;
  for (slong k = 0; k < fmpz_poly_length(a.get()); ++k)
    if (!fmpz_is_zero(a.get()->coeffs + k)) ++n;
  return n;
}
int Lead(const UPoly& a) {
  return IsZero(a) ? 0 : fmpz_sgn(fmpz_poly_lead(a.get()));
}

namespace {

// 10^v for v in turn, each from the one before when they are close, as along the coefficients of
// one polynomial.
class PowersOfTen {
 public:
  const fmpz* Get(slong v) {
    const slong step = v - exponent_;
    if (step >= 0 && step <= 19) {
      fmpz_mul_ui(power_.get(), power_.get(), TenTo(step));
    } else if (step < 0 && step >= -19) {
      fmpz_divexact_ui(power_.get(), power_.get(), TenTo(-step));
    } else {
      fmpz_set_ui(power_.get(), 10);
      fmpz_pow_ui(power_.get(), power_.get(), static_cast<ulong>(v));
    }
    exponent_ = v;
    return power_.get();
  }

 private:
  static ulong TenTo(slong k) {
    ulong p = 1;
    while (k-- > 0) p *= 10;
    return p;
  }
  Integer power_ = [] {
    Integer one;
    fmpz_one(one.get());
    return one;
  }();
  slong exponent_ = 0;
};

// Values in engineering units leave coefficients of hundreds of digits that are mostly trailing
// zeros, whose conversion costs as much as the digits before them: v with c = rest * 10^v when
// c has at most 7 more factors 2 than 10 (most often none), else 0 (the number is written whole;
// the text is the same).
slong TrailingZeros(const fmpz* c, Integer& rest, PowersOfTen& tens) {
  if (fmpz_sizeinbase(c, 2) < 256) return 0;
  const slong twos = static_cast<slong>(fmpz_val2(c));
  for (slong v = twos; v >= 16 && v > twos - 8; --v)
    if (fmpz_divides(rest.get(), c, tens.Get(v))) return v;
  return 0;
}

}  // namespace

std::string Matlab(const UPoly& a) {
  if (IsZero(a)) return "0";
  const std::string s = a.Ring().Names().empty() ? "s" : a.Ring().Names().front();
  const fmpz* coeffs = a.get()->coeffs;
  const slong length = fmpz_poly_length(a.get());
  // Large answers are mostly digits: they are written in place, the room reserved first.
  std::size_t room = 0;
  for (slong k = 0; k < length; ++k)
    if (!fmpz_is_zero(coeffs + k)) room += fmpz_sizeinbase(coeffs + k, 10) + s.size() + 12;
  std::string out;
  out.reserve(room);
  Integer rest;
  PowersOfTen tens;
  bool first = true;
  for (slong k = length - 1; k >= 0; --k) {
    const fmpz* c = coeffs + k;
    if (fmpz_is_zero(c)) continue;
    const bool negative = fmpz_sgn(c) < 0;
    if (first) {
      if (negative) out += '-';
    } else {
      out += negative ? " - " : " + ";
    }
    first = false;
    const bool unit = fmpz_is_pm1(c);
    if (k == 0 || !unit) {
      const slong zeros = TrailingZeros(c, rest, tens);
      const fmpz* digits = zeros > 0 ? rest.get() : c;
      const std::size_t at = out.size();
      out.resize(at + fmpz_sizeinbase(digits, 10) + 2);
      fmpz_get_str(out.data() + at, 10, digits);
      std::size_t end = out.find('\0', at);
      if (negative) {
        out.erase(at, 1);
        --end;
      }
      out.resize(end);
      out.append(static_cast<std::size_t>(zeros), '0');
      if (k == 0) continue;
      out += '*';
    }
    out += s;
    if (k > 1) (out += '^') += std::to_string(k);
  }
  return out;
}

std::string MatlabCollected(const UPoly& a, std::size_t) {
  return Matlab(a);
}

UImage::UImage(const UPoly& a) {
  coefficients_.reserve(static_cast<std::size_t>(fmpz_poly_length(a.get())));
  for (slong k = 0; k < fmpz_poly_length(a.get()); ++k)
    coefficients_.push_back(Residue(a.get()->coeffs + k));
}
PrimeField::Element UImage::At(PrimeField::Element x) const {
  PrimeField::Element sum = 0;
  for (auto c = coefficients_.rbegin(); c != coefficients_.rend(); ++c)
    sum = PrimeField::Add(PrimeField::Mul(sum, x), *c);
  return sum;
}

}  // namespace kes
