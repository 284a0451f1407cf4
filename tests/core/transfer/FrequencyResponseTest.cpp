// The frequency and time responses of factored H(s): unwrapped phase, no magnitude floor, the
// suggested ranges, and step and impulse responses against their closed forms.
#include "transfer/FrequencyResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kes {
namespace {

std::vector<Integer> Coefficients(std::initializer_list<long> values) {
  std::vector<Integer> out;
  for (long v : values) {
    Integer c;
    fmpz_set_si(c.get(), v);
    out.push_back(c);
  }
  return out;
}

constexpr double kPi = std::numbers::pi;

TEST(FrequencyResponse, PhaseUnwrappedAndMagnitudeUnfloored) {
  // 1/(s + 1)^4: the phase runs down to -360 degrees, the magnitude far below -120 dB.
  const PoleZeroForm h = FactoredForm(Coefficients({1}), Coefficients({1, 4, 6, 4, 1}));
  const std::vector<ResponsePoint> r = FrequencyResponse(h, LogGrid(1e-3, 1e6, 181));
  ASSERT_EQ(r.size(), 181u);
  // Falling all the way, in small steps: no jump of 360 degrees anywhere.
  for (std::size_t k = 1; k < r.size(); ++k) {
    EXPECT_LE(r[k].phase, r[k - 1].phase) << r[k].frequency;
    EXPECT_LT(r[k - 1].phase - r[k].phase, 30) << r[k].frequency;
  }
  EXPECT_NEAR(r.back().phase, -360, 1e-3);
  const double w = 2 * kPi * 1e6;
  EXPECT_NEAR(r.back().db, -20 * std::log10(std::pow(1 + w * w, 2)), 1e-9);
  EXPECT_LT(r.back().db, -500);
  // An inverting gain starts at 180 degrees.
  const PoleZeroForm inverting = FactoredForm(Coefficients({-5}), Coefficients({1, 1}));
  EXPECT_NEAR(FrequencyResponse(inverting, {1e-6})[0].phase, 180, 1e-3);
}

TEST(FrequencyResponse, ValuesAreThoseOfTheExpandedFraction) {
  // (s^2 + 3 s + 7) / (2 s^3 + s^2 + 5 s + 11) at a few points.
  const PoleZeroForm h = FactoredForm(Coefficients({7, 3, 1}), Coefficients({11, 5, 1, 2}));
  for (double f : {0.01, 0.3, 1.0, 17.0}) {
    const std::complex<double> s(0, 2 * kPi * f);
    const std::complex<double> want =
        (s * s + 3.0 * s + 7.0) / (2.0 * s * s * s + s * s + 5.0 * s + 11.0);
    const ResponsePoint p = FrequencyResponse(h, {f})[0];
    EXPECT_LT(std::abs(p.value - want), 1e-12 * std::abs(want)) << f;
    EXPECT_NEAR(p.magnitude, std::abs(want), 1e-12 * std::abs(want));
  }
}

TEST(FrequencyResponse, SuggestedRangesFollowThePoles) {
  // 1000 / (s + 1000) with a zero at -10: a decade beyond 10/2pi and 1000/2pi.
  const PoleZeroForm h = FactoredForm(Coefficients({10000, 1000}), Coefficients({1000, 1}));
  const auto [low, high] = SuggestedFrequencyRange(h);
  EXPECT_NEAR(low, 1 / (2 * kPi), 1e-12);
  EXPECT_NEAR(high, 10000 / (2 * kPi), 1e-9);
  EXPECT_NEAR(SuggestedTimeRange(h), 5e-3, 1e-15);
  // No poles or zeros but at the origin: the default decades.
  const PoleZeroForm integrator = FactoredForm(Coefficients({1}), Coefficients({0, 1}));
  EXPECT_EQ(SuggestedFrequencyRange(integrator), std::make_pair(1.0, 1e6));
}

TEST(FrequencyResponse, StepAndImpulseOfFirstAndSecondOrder) {
  const PoleZeroForm low = FactoredForm(Coefficients({1000}), Coefficients({1000, 1}));
  const TimeResponse step = StepResponse(low, 5e-3, 11);
  const TimeResponse impulse = ImpulseResponse(low, 5e-3, 11);
  ASSERT_TRUE(step.ok && impulse.ok);
  for (int k = 0; k < 11; ++k) {
    const double t = step.samples[k].time;
    EXPECT_NEAR(step.samples[k].value, 1 - std::exp(-1000 * t), 1e-12);
    EXPECT_NEAR(impulse.samples[k].value, 1000 * std::exp(-1000 * t), 1e-9);
  }
  // A double pole, 1/(s + 1)^2: the impulse response is t e^-t.
  const PoleZeroForm twice = FactoredForm(Coefficients({1}), Coefficients({1, 2, 1}));
  const TimeResponse h = ImpulseResponse(twice, 4, 5);
  ASSERT_TRUE(h.ok);
  for (const TimeSample& s : h.samples) EXPECT_NEAR(s.value, s.time * std::exp(-s.time), 1e-12);
  // An improper H holds an impulse at t = 0, which the samples cannot show.
  const PoleZeroForm high = FactoredForm(Coefficients({0, 1}), Coefficients({1, 1}));
  EXPECT_TRUE(ImpulseResponse(high, 1, 3).impulsesAtZero);
  EXPECT_FALSE(StepResponse(high, 1, 3).impulsesAtZero);
}

}  // namespace
}  // namespace kes
