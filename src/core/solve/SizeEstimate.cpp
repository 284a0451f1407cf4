/*
 * Judges how large the circuit's expanded determinant will be by counting spanning forests instead
 * of expanding it. A pass over the parts merges shorted nodes in one union-find and collects
 * conducting parts as edges; these fill a Laplacian over the merged nodes, which a second
 * union-find splits into connected components. The count is the product of one minor per
 * component. Rows are keyed by merged roots, so merging must be finished before the first row is
 * given out. Numeric input skips the graph.
 */
#include "solve/SizeEstimate.h"

#include <cmath>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

#include "analysis/ElementExpressions.h"
#include "analysis/PartKind.h"
#include "model/Circuit.h"
#include "model/clsNode.h"
#include "model/clsNodes.h"
#include "model/clsPart.h"
#include "model/clsParts.h"

namespace kes {

namespace {

class Joins {
 public:
  // Climbs to the root, hanging each visited vertex on its grandparent so that later lookups are
  // shorter.
  std::size_t Find(std::size_t v) {
    while (parent_[v] != v) v = parent_[v] = parent_[parent_[v]];
    return v;
  }
  // The root of a goes under the root of b, so a root found earlier, ground's included, may no
  // longer be one after a join and has to be looked up again.
  void Join(std::size_t a, std::size_t b) { parent_[Find(a)] = Find(b); }
  std::size_t Add() {
    parent_.push_back(parent_.size());
    return parent_.size() - 1;
  }

 private:
  std::vector<std::size_t> parent_;
};

// The determinant of a symmetric positive semi-definite matrix by Gaussian elimination with
// partial pivoting, in doubles: a count of many digits needs no more than its magnitude here.
double Determinant(std::vector<std::vector<double>> m) {
  const std::size_t n = m.size();
  double det = 1;
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t pivot = k;
    for (std::size_t r = k + 1; r < n; ++r)
      if (std::abs(m[r][k]) > std::abs(m[pivot][k])) pivot = r;
    if (m[pivot][k] == 0) return 0;
    // A swap flips the determinant's sign, which the absolute value at the end makes irrelevant.
    if (pivot != k) std::swap(m[pivot], m[k]);
    det *= m[k][k];
    for (std::size_t r = k + 1; r < n; ++r) {
      if (m[r][k] == 0) continue;
      const double f = m[r][k] / m[k][k];
      for (std::size_t c = k; c < n; ++c) m[r][c] -= f * m[k][c];
    }
  }
  return std::abs(det);
}

}  // namespace

double EstimateDenominatorTerms(const AnalysisInput& input) {
  const bool dc = input.Dc();
  if (input.numeric) {
    if (dc) return 1;
    // One inductor and two capacitors give 1 + 3 = 4, for the powers s^0 to s^3.
    double reactive = 1;
    for (const clsPart& part : input.parts) {
      const PartKind kind = KindOf(part);
      if (kind == PartKind::L || kind == PartKind::C) ++reactive;
    }
    return reactive;
  }
  // Vertex 0 is ground; then one per node.
  Joins joins;
  const std::size_t ground = joins.Add();
  std::map<const clsNode*, std::size_t> vertex;
  for (const clsNode& node : input.nodes) {
    const std::size_t v = joins.Add();
    vertex[&node] = v;
    if (IsGroundNode(node, input.parts)) joins.Join(v, ground);
  }
  // Nodes are matched by address. A null or unconnected pin, or one whose node is not in the
  // input, has no vertex, and Between then drops the connection.
  auto Of = [&](const clsPin* pin) -> std::optional<std::size_t> {
    if (!pin || !pin->Connected() || !pin->Node()) return std::nullopt;
    auto it = vertex.find(pin->Node());
    if (it == vertex.end()) return std::nullopt;
    return it->second;
  };
  std::vector<std::pair<std::size_t, std::size_t>> edges;
  auto Between = [&](const clsPin* a, const clsPin* b, bool join) {
    const auto va = Of(a), vb = Of(b);
    if (!va || !vb) return;
    if (join) {
      joins.Join(*va, *vb);
    } else {
      edges.emplace_back(*va, *vb);
    }
  };
  for (const clsPart& part : input.parts) {
    const PartKind kind = KindOf(part);
    const clsPin* first = part.Pins.Count() > 0 ? &part.Pins.Item(1) : nullptr;
    const clsPin* second = part.Pins.Count() > 1 ? &part.Pins.Item(2) : nullptr;
    // In DC an inductor merges its nodes, while a capacitor matches no branch and so stays open.
    if (IsVoltageSourceKind(kind) || (dc && kind == PartKind::L)) {
      Between(first, second, true);
    } else if (kind == PartKind::R || (!dc && (kind == PartKind::L || kind == PartKind::C)) ||
               kind == PartKind::DCS) {
      Between(first, second, false);
    } else if (kind == PartKind::D) {
      if (ModeIs(part, "active")) Between(first, second, true);
    } else if (IsTransistorKind(kind) && !ModeIs(part, "cutoff")) {
      const clsPin* e = part.Pins.Find("E");
      Between(part.Pins.Find("B"), e, true);
      Between(part.Pins.Find("C"), e, ModeIs(part, "saturated"));
    }
  }
  // The matrix-tree theorem, per connected component: the Laplacian without one vertex.
  std::map<std::size_t, std::size_t> index;  // root vertex -> row
  // Numbers only the merged vertices that an edge touches; emplace keeps the first number when a
  // vertex comes up again. Ground takes the row after the last.
  for (const auto& [a, b] : edges) {
    for (std::size_t v : {joins.Find(a), joins.Find(b)})
      if (v != joins.Find(ground)) index.emplace(v, index.size());
  }
  Joins components;
  for (std::size_t k = 0; k <= index.size(); ++k) components.Add();
  const std::size_t groundRow = index.size();
  auto Row = [&](std::size_t v) {
    v = joins.Find(v);
    return v == joins.Find(ground) ? groundRow : index.at(v);
  };
  std::vector<std::vector<double>> laplacian(index.size() + 1,
                                             std::vector<double>(index.size() + 1, 0.0));
  for (const auto& [a, b] : edges) {
    const std::size_t ra = Row(a), rb = Row(b);
    // Both ends were merged into one vertex, so the part belongs to no spanning tree.
    if (ra == rb) continue;
    // Parallel parts add up: two resistors from one node to ground give a diagonal of 2, hence two
    // terms.
    laplacian[ra][ra] += 1;
    laplacian[rb][rb] += 1;
    laplacian[ra][rb] -= 1;
    laplacian[rb][ra] -= 1;
    components.Join(ra, rb);
  }
  // Each component without its root: ground where it has it, else its first vertex.
  std::map<std::size_t, std::size_t> rootOf;
  rootOf[components.Find(groundRow)] = groundRow;
  for (std::size_t r = 0; r < index.size(); ++r) rootOf.emplace(components.Find(r), r);
  double count = 1;
  std::map<std::size_t, std::vector<std::size_t>> rows;
  for (std::size_t r = 0; r <= index.size(); ++r) {
    const std::size_t c = components.Find(r);
    if (rootOf.at(c) != r) rows[c].push_back(r);
  }
  // Three resistors in a triangle with one corner at ground leave the minor [[2, -1], [-1, 2]]
  // with determinant 3, one for each tree of two edges. Without rows the count stays 1.
  for (const auto& [component, members] : rows) {
    std::vector<std::vector<double>> m(members.size(), std::vector<double>(members.size()));
    for (std::size_t i = 0; i < members.size(); ++i)
      for (std::size_t j = 0; j < members.size(); ++j) m[i][j] = laplacian[members[i]][members[j]];
    count *= Determinant(std::move(m));
  }
  return std::round(count);
}

double EstimateAnswerTerms(const AnalysisInput& input, std::size_t answers) {
  return EstimateDenominatorTerms(input) * static_cast<double>(answers + 1);
}

}  // namespace kes
