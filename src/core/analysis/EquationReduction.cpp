/*
 * Cuts the equations of each unknown down to one, in two versions of the same reduction.
 * ReduceLists works on numbers and keeps two tables, a count of later one-equation unknowns and an
 * index of holders per class, so it need not scan all later unknowns for a class. ReduceTexts does
 * the same by string search on the collection. Both edit their argument in place as they go, so a
 * false return leaves it partly reduced.
 */
#include "analysis/EquationReduction.h"

#include <algorithm>

#include "analysis/CaseText.h"
#include "analysis/SEquations.h"

namespace kes {

bool IsPlainEquationText(const std::string& text) {
  // Three characters is the minimum, since in "';" one quote would have to serve as both opening
  // and closing. The text "'';" with an empty body passes.
  if (text.size() < 3 || text.front() != '\'' || text.compare(text.size() - 2, 2, "';") != 0) {
    return false;
  }
  const std::size_t last = text.size() - 2;
  for (std::size_t i = 1; i < last; ++i) {
    if (text[i] == '\'' || text[i] == ';') return false;
  }
  return true;
}

bool ReduceLists(EquationLists& lists) {
  auto& items = lists.items;
  const auto& classOf = lists.classOf;
  const std::size_t n = items.size();

  // Classes are numbers of gathered equations, so tables indexed by class do.
  std::size_t classes = 0;
  for (std::size_t c : classOf) classes = std::max(classes, c + 1);
  // How many unknowns after the current one hold exactly one equation of a class.
  std::vector<int> singletons(classes, 0);
  // The unknowns whose lists held a class at the start (some may have lost it since), ascending:
  // those of class c are holderList[holderStart[c]] up to holderList[holderStart[c + 1]].
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> holderStart(classes + 1, 0);
  std::vector<std::size_t> lastHolder(classes, kNone);
  for (std::size_t i = 0; i < n; ++i) {
    if (items[i].size() == 1) ++singletons[classOf[items[i][0]]];
    for (std::size_t e : items[i]) {
      const std::size_t c = classOf[e];
      // Unknowns are visited in ascending order, so comparing with the last holder is enough to
      // count an unknown once when its list repeats a class.
      if (lastHolder[c] == i) continue;
      lastHolder[c] = i;
      ++holderStart[c + 1];
    }
  }
  // Turns counts into offsets: counts 2, 0, 1 become starts 0, 2, 2, 3, so class 1 has an empty
  // range.
  for (std::size_t c = 0; c < classes; ++c) holderStart[c + 1] += holderStart[c];
  std::vector<std::size_t> holderList(holderStart[classes]);
  {
    std::vector<std::size_t> fill(holderStart.begin(), holderStart.end() - 1);
    std::fill(lastHolder.begin(), lastHolder.end(), kNone);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t e : items[i]) {
        const std::size_t c = classOf[e];
        if (lastHolder[c] == i) continue;
        lastHolder[c] = i;
        holderList[fill[c]++] = i;
      }
    }
  }
  auto forgetSingleton = [&](std::size_t j) {
    if (items[j].size() == 1) --singletons[classOf[items[j][0]]];
  };
  auto noteSingleton = [&](std::size_t j) {
    if (items[j].size() == 1) ++singletons[classOf[items[j][0]]];
  };
  auto removeClass = [&](std::vector<std::size_t>& list, std::size_t c) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](std::size_t e) { return classOf[e] == c; }),
        list.end());
  };

  for (std::size_t i = 0; i < n; ++i) {
    forgetSingleton(i);  // only later unknowns count from here on
    auto& list = items[i];
    if (list.empty()) continue;
    std::size_t start = 0;
    int passes = 0;
    for (;;) {
      if (passes >= kReductionPassLimit) return false;
      if (start >= list.size()) break;
      const std::size_t c = classOf[list[start]];
      // A later unknown has only this equation left, so it must keep it. With lists {A, B} and
      // {A}, the first drops A, then B moves to the front and is kept.
      if (singletons[c] > 0) {
        if (list.size() == 1) {
          // The last equation is kept even though a later unknown needs it too; start is now past
          // the end, which ends the loop.
          ++start;
        } else {
          removeClass(list, c);
        }
        ++passes;
        continue;
      }
      const auto hBegin = holderList.begin() + static_cast<std::ptrdiff_t>(holderStart[c]);
      const auto hEnd = holderList.begin() + static_cast<std::ptrdiff_t>(holderStart[c + 1]);
      for (auto it = std::upper_bound(hBegin, hEnd, i); it != hEnd; ++it) {
        const std::size_t j = *it;
        // The index is not updated when lists shrink, so it may name an unknown that has since
        // lost the class.
        if (std::none_of(items[j].begin(), items[j].end(),
                         [&](std::size_t e) { return classOf[e] == c; })) {
          continue;
        }
        forgetSingleton(j);
        removeClass(items[j], c);
        // The shortened list may now hold a single equation, which the unknowns between i and j
        // must then leave alone.
        noteSingleton(j);
      }
      const std::size_t kept = list[start];
      list.assign(1, kept);
      break;
    }
  }
  return true;
}

bool ReduceTexts(SEquations& equations) {
  const std::int32_t count = equations.Count();
  for (std::int32_t i = 1; i <= count; ++i) {
    SEquation* entry = equations.Item(i);
    if (entry->Equation.empty()) continue;
    std::size_t start = 0;
    int passes = 0;
    for (;;) {
      if (passes >= kReductionPassLimit) return false;
      const std::size_t semicolon = entry->Equation.find(';', start);
      if (semicolon == std::string::npos) break;
      const std::string sub = entry->Equation.substr(start, semicolon - start + 1);
      bool shared = false;
      for (std::int32_t j = i + 1; j <= count && !shared; ++j) {
        shared = EqualsNoCase(equations.Item(j)->Equation, sub);
      }
      if (shared) {
        if (entry->Equation != sub) {
          entry->DeleteSubString(sub);
        } else {
          // Moving past the only equation keeps it, because the next search finds no further
          // semicolon.
          start = semicolon + 1;
        }
        ++passes;
        continue;
      }
      for (std::int32_t j = i + 1; j <= count; ++j) {
        SEquation* later = equations.Item(j);
        if (FindNoCase(later->Equation, sub) != std::string::npos) later->DeleteSubString(sub);
      }
      // Whatever followed the chosen equation is dropped here, including text after the last
      // semicolon.
      entry->Equation = sub;
      break;
    }
  }
  return true;
}

}  // namespace kes
