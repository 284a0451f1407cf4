/*
 * Evaluates a numeric transfer function over frequency and over time, by two separate routes.
 * FactoredForm turns integer coefficients into gain, zeros and poles and keeps the coefficients
 * beside them. The frequency sweep and both suggested ranges work from the roots, while the
 * impulse and step responses go back to the exact integers and expand them into partial fractions.
 */
#include "transfer/FrequencyResponse.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "solve/PartialFractions.h"

namespace kes {

std::complex<double> PoleZeroForm::At(std::complex<double> s) const {
  std::complex<double> value = gain;
  for (const Root& z : zeros)
    for (int k = 0; k < z.multiplicity; ++k) value *= s - z.value;
  for (const Root& p : poles)
    for (int k = 0; k < p.multiplicity; ++k) value /= s - p.value;
  return value;
}

PoleZeroForm FactoredForm(const std::vector<Integer>& numerator,
                          const std::vector<Integer>& denominator) {
  PoleZeroForm out;
  out.numerator = numerator;
  out.denominator = denominator;
  // The gain stays 0 and no roots are listed, so At gives 0. Otherwise the last entry of each list
  // must be its true leading coefficient, since the gain is their quotient.
  if (numerator.empty() || denominator.empty()) return out;
  out.gain = Ratio(numerator.back(), denominator.back());
  out.zeros = RootsOf(numerator);
  out.poles = RootsOf(denominator);
  return out;
}

std::vector<double> LogGrid(double start, double stop, int points) {
  std::vector<double> out;
  // Written as negations so that NaN is rejected too. From 1 to 1000 in 4 points the exponents are
  // 0, 1, 2 and 3, giving 1, 10, 100 and 1000.
  if (points < 1 || !(start > 0) || !(stop > 0)) return out;
  const double a = std::log10(start), b = std::log10(stop);
  for (int k = 0; k < points; ++k)
    out.push_back(points == 1 ? start : std::pow(10.0, a + (b - a) * k / (points - 1)));
  return out;
}

std::vector<ResponsePoint> FrequencyResponse(const PoleZeroForm& h,
                                             const std::vector<double>& frequencies) {
  std::vector<ResponsePoint> out;
  out.reserve(frequencies.size());
  const double base = h.gain < 0 ? 180.0 : 0.0;
  for (double f : frequencies) {
    const std::complex<double> s(0, 2 * std::numbers::pi * f);
    ResponsePoint point;
    point.frequency = f;
    point.value = h.At(s);
    point.magnitude = std::abs(point.value);
    point.db = 20 * std::log10(point.magnitude);
    double radians = 0;
    // Summing the angles factor by factor lets the phase pass 180 degrees: with a triple pole at
    // -1 it tends to -270, where the angle of the product would read 90.
    for (const Root& z : h.zeros) radians += z.multiplicity * std::arg(s - z.value);
    for (const Root& p : h.poles) radians -= p.multiplicity * std::arg(s - p.value);
    point.phase = base + radians * 180 / std::numbers::pi;
    out.push_back(point);
  }
  return out;
}

std::pair<double, double> SuggestedFrequencyRange(const PoleZeroForm& h) {
  double low = std::numeric_limits<double>::infinity(), high = 0;
  for (const auto* roots : {&h.zeros, &h.poles})
    for (const Root& r : *roots) {
      const double f = std::abs(r.value) / (2 * std::numbers::pi);
      // A root at the origin has no place on a log axis and would pull the lower end to 0.
      if (f == 0) continue;
      low = std::min(low, f);
      high = std::max(high, f);
    }
  if (high == 0) return {1.0, 1e6};
  return {low / 10, high * 10};
}

double SuggestedTimeRange(const PoleZeroForm& h) {
  double slowest = std::numeric_limits<double>::infinity(), largest = 0;
  for (const Root& p : h.poles) {
    const double decay = -p.value.real();
    if (decay > 0) slowest = std::min(slowest, decay);
    largest = std::max(largest, std::abs(p.value));
  }
  // Poles at -10 and -1000 give 5 / 10 = 0.5 s. When none decays, the span is five periods at the
  // largest |pole|: a pair at +-j 2 pi 50 gives 0.1 s. Poles only at the origin fall through to 1.
  if (std::isfinite(slowest)) return 5 / slowest;
  if (largest > 0) return 5 * 2 * std::numbers::pi / largest;
  return 1;
}

namespace {

// The denominator is a copy because a step response puts a zero in front of it, moving each
// coefficient up one power: {1, 2} becomes {0, 1, 2}. At least two points are needed, as the time
// step divides by points - 1.
TimeResponse Sampled(const std::vector<Integer>& numerator, std::vector<Integer> denominator,
                     bool step, double stop, int points) {
  TimeResponse out;
  if (numerator.empty() || denominator.empty() || points < 2 || !(stop > 0)) return out;
  // Declared before the polynomials so that it is destroyed after them.
  const URing ring({"s"});
  UPoly top(ring), bottom(ring);
  for (std::size_t k = 0; k < numerator.size(); ++k)
    fmpz_poly_set_coeff_fmpz(top.get(), static_cast<slong>(k), numerator[k].get());
  // H(s)/s: the denominator times s.
  if (step) denominator.insert(denominator.begin(), Integer());
  for (std::size_t k = 0; k < denominator.size(); ++k)
    fmpz_poly_set_coeff_fmpz(bottom.get(), static_cast<slong>(k), denominator[k].get());
  const auto fractions = ExpandPartialFractions(top, bottom);
  if (!fractions) return out;
  out.ok = true;
  out.impulsesAtZero = !fractions->polynomial.empty();
  for (int k = 0; k < points; ++k) {
    const double t = stop * k / (points - 1);
    std::complex<double> value = 0;
    for (const PoleTerm& term : fractions->terms) {
      // c / (s - p)^n is c t^(n-1) / (n-1)! e^(p t).
      double factor = 1;
      // Builds the power and the factorial together: order 3 at t = 2 gives 2/1 * 2/2 = 2, which
      // is t^2 / 2!.
      for (int j = 1; j < term.order; ++j) factor *= t / j;
      value += term.coefficient * factor * std::exp(term.pole * t);
    }
    // The imaginary parts of conjugate terms cancel in the sum, leaving at most rounding error.
    out.samples.push_back({t, value.real()});
  }
  return out;
}

}  // namespace

TimeResponse ImpulseResponse(const PoleZeroForm& h, double stop, int points) {
  return Sampled(h.numerator, h.denominator, false, stop, points);
}

TimeResponse StepResponse(const PoleZeroForm& h, double stop, int points) {
  return Sampled(h.numerator, h.denominator, true, stop, points);
}

}  // namespace kes
