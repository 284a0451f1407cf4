// H(jw) and Zin against ngspice's AC analysis, and step responses against its transient
// analysis, on the example netlists and on generated RLC circuits with controlled sources.
// Skipped where ngspice is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <sstream>

#include "fileformat/CircuitSource.h"
#include "model/Circuit.h"
#include "solve/NgspiceRun.h"
#include "transfer/FrequencyResponse.h"
#include "transfer/TransferFunction.h"

namespace kes {
namespace {

namespace fs = std::filesystem;
using Complex = std::complex<double>;

// Every "name = re[,im]" line ngspice prints for the control lines, in full precision.
std::map<std::string, Complex> RunSpice(const std::string& netlist, const std::string& control) {
  return RunNgspiceControl(netlist, "set numdgt=15\n" + control);
}

struct Netlist {
  std::string what;
  std::string text;   // for this program: the input source has its AC value
  std::string input;  // the element driven
  bool generated = false;
};

// Gives the element an AC value of 1: what ngspice's AC analysis drives.
std::string WithAc(const std::string& netlist, const std::string& element) {
  std::istringstream lines(netlist);
  std::string out, line;
  while (std::getline(lines, line)) {
    if (line.starts_with(element + " ")) line += " AC 1";
    out += line + "\n";
  }
  return out;
}

// A ladder of random R, L and C from V1 through every node, cross resistors, a VCVS and a VCCS
// on the nodes, and a DC current source that the measurement zeroes.
std::string Generated(unsigned seed) {
  std::mt19937 random(seed);
  const int nodes = 3 + static_cast<int>(random() % 3);
  const char* rs[] = {"100", "470", "1k", "2.2k", "10k"};
  const char* ls[] = {"1m", "10m", "4.7m"};
  const char* cs[] = {"100n", "1u", "47n"};
  std::ostringstream n;
  n << "generated " << seed << "\nV1 n1 0 DC 0 AC 1\n";
  int r = 1, l = 1, c = 1;
  for (int k = 1; k < nodes; ++k) {
    if (random() % 2)
      n << "R" << r++ << " n" << k << " n" << k + 1 << " " << rs[random() % 5] << "\n";
    else
      n << "L" << l++ << " n" << k << " n" << k + 1 << " " << ls[random() % 3] << "\n";
    n << "C" << c++ << " n" << k + 1 << " 0 " << cs[random() % 3] << "\n";
  }
  n << "R" << r++ << " n" << nodes << " 0 " << rs[random() % 5] << "\n";
  n << "R" << r++ << " n1 n" << nodes << " " << rs[random() % 5] << "\n";
  n << "E1 n" << nodes + 1 << " 0 n" << 2 + random() % (nodes - 1) << " 0 2\n";
  n << "R" << r++ << " n" << nodes + 1 << " n" << nodes << " 1k\n";
  n << "G1 0 n" << 2 + random() % (nodes - 1) << " n" << nodes << " 0 0.5m\n";
  n << "I1 0 n" << 2 + random() % (nodes - 1) << " 1m\n";
  n << ".end\n";
  return n.str();
}

std::vector<Netlist> Netlists() {
  const fs::path examples = fs::path(KES_SOURCE_DIR) / "examples";
  // amplifier.cir's transistor and impulse.cir's DIRAC sources are this program's own models.
  std::vector<Netlist> all{{"divider.cir", WithAc(Read(examples / "divider.cir"), "V1"), "V1"},
                           {"sources.cir", WithAc(Read(examples / "sources.cir"), "I1"), "I1"}};
  for (unsigned seed = 1; seed <= 10; ++seed)
    all.push_back({"generated " + std::to_string(seed), Generated(seed), "V1", true});
  return all;
}

struct Loaded {
  LoadedCircuit loaded;
  std::string Part(const std::string& element) const {
    for (const auto& [name, key] : loaded.import->partNames)
      if (name == element) return key;
    return element;
  }
};

Loaded Load(const std::string& netlist) {
  auto read = LoadCircuitFromText("test.cir", netlist, LoadPurpose::AnalysisOnly);
  if (auto* error = std::get_if<std::string>(&read)) throw std::runtime_error(*error);
  return {std::move(std::get<LoadedCircuit>(read))};
}

PoleZeroForm Numeric(const Loaded& c, const TransferRequest& request, const std::string& what) {
  const TransferFunction h = ComputeTransfer(*c.loaded.circuit, request);
  EXPECT_TRUE(h.Numeric()) << what << ": " << h.detail << h.message.text;
  return FactoredForm(h.numeratorCoefficients, h.denominatorCoefficients);
}

bool Near(Complex ours, Complex spice, double relative) {
  return std::abs(ours - spice) <= relative * std::abs(spice) + 1e-15;
}

TEST(TransferSpice, ResponseIsNgspiceAcAnalysis) {
  if (!HaveNgspice()) GTEST_SKIP() << "ngspice is not installed (apt-get install ngspice)";
  for (const Netlist& n : Netlists()) {
    const Loaded c = Load(n.text);
    for (double f : {10.0, 1234.5, 1e5}) {
      const auto spice = RunSpice(
          n.text, "ac lin 1 " + std::to_string(f) + " " + std::to_string(f) + "\nprint all");
      ASSERT_FALSE(spice.empty()) << n.what;
      std::size_t compared = 0;
      for (const auto& [net, key] : c.loaded.import->nodeNames) {
        const auto it = spice.find(net);
        if (it == spice.end()) continue;
        const PoleZeroForm h =
            Numeric(c, {c.Part(n.input), TransferOutput::NodeVoltage, key, "", "", false, true, {}},
                    n.what);
        const ResponsePoint p = FrequencyResponse(h, {f})[0];
        EXPECT_TRUE(Near(p.value, it->second, 1e-6))
            << n.what << " v(" << net << ") at " << f << " Hz: " << p.value << ", ngspice "
            << it->second;
        // The magnitude and the phase, modulo a turn, alike.
        EXPECT_NEAR(p.magnitude, std::abs(it->second), 1e-6 * std::abs(it->second));
        ++compared;
      }
      EXPECT_GT(compared, 0u) << n.what;
    }
  }
}

TEST(TransferSpice, PartCurrentsAreNgspiceBranchCurrents) {
  if (!HaveNgspice()) GTEST_SKIP() << "ngspice is not installed (apt-get install ngspice)";
  // Zero-volt sources in series sense the currents for ngspice; here they are shorts, zeroed
  // like every source but the input. A part's current runs from its first net to its second.
  const std::string netlist =
      "currents\nV1 in 0 DC 0 AC 1\nR1 in m 100\nVS m a 0\nL1 a out 10m\nC1 out c 1u\n"
      "VC c 0 0\nR2 out 0 1k\n.end\n";
  const Loaded c = Load(netlist);
  for (double f : {100.0, 1591.5, 2e4}) {
    const auto spice = RunSpice(
        netlist, "ac lin 1 " + std::to_string(f) + " " + std::to_string(f) + "\nprint all");
    ASSERT_TRUE(spice.count("vs#branch") && spice.count("vc#branch"));
    for (const auto& [part, sense] : {std::pair<const char*, const char*>{"R1", "vs#branch"},
                                      {"L1", "vs#branch"},
                                      {"C1", "vc#branch"}}) {
      const PoleZeroForm i = Numeric(
          c, {c.Part("V1"), TransferOutput::PartCurrent, "", "", part, false, true, {}}, part);
      const Complex ours = FrequencyResponse(i, {f})[0].value;
      EXPECT_TRUE(Near(ours, spice.at(sense), 1e-6))
          << part << " at " << f << ": " << ours << ", ngspice " << spice.at(sense);
    }
  }
}

TEST(TransferSpice, ImpedanceIsNgspiceTestCurrent) {
  if (!HaveNgspice()) GTEST_SKIP() << "ngspice is not installed (apt-get install ngspice)";
  for (unsigned seed = 1; seed <= 6; ++seed) {
    // ngspice: V1 without its AC value, and a unit AC current from n3 into n2.
    std::string netlist = Generated(seed);
    const Loaded c = Load(netlist);
    std::string key2, key3;
    for (const auto& [net, key] : c.loaded.import->nodeNames) {
      if (net == "n2") key2 = key;
      if (net == "n3") key3 = key;
    }
    const PoleZeroForm z =
        Numeric(c, {"", TransferOutput::NodeVoltage, key2, key3, "", true, true, {}}, "zin");
    std::string spiceNetlist = netlist;
    spiceNetlist.replace(spiceNetlist.find(" AC 1"), 5, "");
    spiceNetlist.insert(spiceNetlist.rfind(".end"), "ITEST n3 n2 DC 0 AC 1\n");
    for (double f : {50.0, 5e3}) {
      const auto spice = RunSpice(
          spiceNetlist, "ac lin 1 " + std::to_string(f) + " " + std::to_string(f) + "\nprint all");
      ASSERT_TRUE(spice.count("n2") && spice.count("n3")) << seed;
      const Complex want = spice.at("n2") - spice.at("n3");
      const Complex ours = FrequencyResponse(z, {f})[0].value;
      EXPECT_TRUE(Near(ours, want, 1e-6)) << seed << " at " << f << ": " << ours << ", " << want;
    }
  }
}

TEST(TransferSpice, StepResponseIsNgspiceTransient) {
  if (!HaveNgspice()) GTEST_SKIP() << "ngspice is not installed (apt-get install ngspice)";
  for (unsigned seed = 1; seed <= 6; ++seed) {
    const std::string netlist = Generated(seed);
    const Loaded c = Load(netlist);
    std::string key, net = "n3";
    for (const auto& [name, k] : c.loaded.import->nodeNames)
      if (name == net) key = k;
    const PoleZeroForm h =
        Numeric(c, {"VDC1", TransferOutput::NodeVoltage, key, "", "", false, true, {}}, "step");
    // Steps short beside the fastest ringing, over at most 300 of its periods: the
    // simulator's integration is the coarser side.
    double fastest = 0;
    for (const Root& p : h.poles) fastest = std::max(fastest, std::abs(p.value));
    const double period = 2 * std::numbers::pi / fastest;
    const double stop = std::min(SuggestedTimeRange(h), 300 * period);
    const double step = std::min(stop / 20000, period / 200);
    const TimeResponse ours = StepResponse(h, stop, 5);
    ASSERT_TRUE(ours.ok);
    // ngspice: a unit step from V1 at t = 0, the DC current source removed.
    std::string spice;
    std::istringstream lines(netlist);
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("I1 ")) continue;
      if (line.starts_with("V1 ")) line = "V1 n1 0 PULSE(0 1 0 1e-12 1e-12 1e3 2e3)";
      spice += line + "\n";
    }
    std::ostringstream control;
    control << ".options reltol=1e-7 abstol=1e-15 vntol=1e-12\ntran " << step << " " << stop
            << " 0 " << step << " uic\n";
    double scale = 0;
    for (const TimeSample& s : ours.samples) scale = std::max(scale, std::abs(s.value));
    for (std::size_t k = 1; k < ours.samples.size(); ++k)
      control << "meas tran m" << k << " find v(" << net << ") at=" << ours.samples[k].time << "\n";
    const auto values = RunSpice(spice, control.str());
    for (std::size_t k = 1; k < ours.samples.size(); ++k) {
      const auto it = values.find("m" + std::to_string(k));
      ASSERT_NE(it, values.end()) << seed << ": no measurement " << k;
      EXPECT_NEAR(ours.samples[k].value, it->second.real(), 2e-3 * scale)
          << seed << " at t = " << ours.samples[k].time;
    }
  }
}

}  // namespace
}  // namespace kes
