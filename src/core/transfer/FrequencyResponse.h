#pragma once

#include <complex>
#include <vector>

#include "solve/Polynomials.h"
#include "transfer/PoleZero.h"

namespace kes {

// A numeric H(s) in factored form, gain * prod(s - zero) / prod(s - pole), which stays accurate
// where the expanded polynomials of a large circuit lose every digit in doubles.
struct PoleZeroForm {
  std::vector<Root> zeros;
  std::vector<Root> poles;
  double gain = 0;  // the ratio of the leading coefficients
  // The polynomials, by ascending power of s, for the time responses.
  std::vector<Integer> numerator;
  std::vector<Integer> denominator;

  std::complex<double> At(std::complex<double> s) const;
};
// From the coefficients (ascending) of a reduced fraction with a nonzero denominator.
PoleZeroForm FactoredForm(const std::vector<Integer>& numerator,
                          const std::vector<Integer>& denominator);

struct ResponsePoint {
  double frequency = 0;  // Hz
  std::complex<double> value;
  double magnitude = 0;
  double db = 0;     // 20 log10 |H|, -Inf at a zero: never floored
  double phase = 0;  // degrees, continuous from one point to the next
};

// points frequencies from start to stop (Hz, both > 0) evenly spaced in log; one point gives
// start.
std::vector<double> LogGrid(double start, double stop, int points);
// H(j 2 pi f) at each frequency, in the order given; the phase is the sum of the factors'
// angles, each continuous in f, so it is unwrapped by construction.
std::vector<ResponsePoint> FrequencyResponse(const PoleZeroForm& h,
                                             const std::vector<double>& frequencies);
// A decade below the lowest and above the highest nonzero pole or zero frequency (|root| /
// 2 pi); 1 Hz to 1 MHz when there is none.
std::pair<double, double> SuggestedFrequencyRange(const PoleZeroForm& h);

struct TimeSample {
  double time = 0;
  double value = 0;
};
struct TimeResponse {
  bool ok = false;
  // The impulse response of an improper H holds impulses at t = 0 that no sample shows.
  bool impulsesAtZero = false;
  std::vector<TimeSample> samples;
};
// Five time constants of the slowest decaying pole (or 5 / the largest |pole| when none decays;
// 1 s without poles).
double SuggestedTimeRange(const PoleZeroForm& h);
// From the partial fractions of H(s) (impulse) or H(s)/s (step): points samples from 0 to stop.
TimeResponse ImpulseResponse(const PoleZeroForm& h, double stop, int points);
TimeResponse StepResponse(const PoleZeroForm& h, double stop, int points);

}  // namespace kes
