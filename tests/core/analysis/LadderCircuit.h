#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "app/Session.h"

namespace kes::test {

// An RC ladder built straight through the model's collections: a DC source from ground to v0,
// then for section k a resistor from v(k-1) to vk and a capacitor from vk to a ground symbol of
// its own, the three pins of an inner node meeting at a junction dot. Parts and nodes get keys
// of their own (automatic names are found by a scan, too slow for a hundred thousand parts), and
// branches carry no segments: the analysis never looks at them.
class Ladder {
 public:
  Ladder(Session& ctx, int sections) : ctx_(ctx) {
    clsPart& source = Part("VDC", "Vin");
    clsPart& g = Part("GND", "Gin");
    Connect(NewNode("w_in"), source.Pins.Item("-"), g.Pins.Item("G"));
    clsNode* node = &NewNode("v0");
    clsPin* open = &source.Pins.Item("+");  // where the next resistor starts
    for (int k = 1; k <= sections; ++k) {
      const std::string n = std::to_string(k);
      clsPart& r = Part("R", "Ra" + n);
      clsPart& c = Part("C", "Ca" + n);
      clsPart& gc = Part("GND", "Ga" + n);
      Connect(*node, *open, r.Pins.Item("-"));
      Connect(NewNode("w" + n), c.Pins.Item("+"), gc.Pins.Item("G"));
      if (k == sections) {
        Connect(NewNode("v" + n), r.Pins.Item("+"), c.Pins.Item("-"));
        break;
      }
      clsPart& dot = Part("DOT", "Ja" + n);
      node = &NewNode("v" + n);
      Connect(*node, r.Pins.Item("+"), dot.Pins.Item("1"));
      Connect(*node, c.Pins.Item("-"), dot.Pins.Item("3"));
      open = &dot.Pins.Item("2");
    }
  }

 private:
  clsPart& Part(const char* cls, const std::string& key) {
    clsPart* p = ctx_.Parts().AddNew(cls, false, 0, 0, 0, key);
    if (!p) throw std::runtime_error("part refused: " + key);
    return *p;
  }
  clsNode& NewNode(const std::string& key) {
    auto node = std::make_unique<clsNode>();
    node->Key = key;
    clsNode* added = ctx_.Nodes().Add(std::move(node));
    if (!added) throw std::runtime_error("node refused: " + key);
    return *added;
  }
  void Connect(clsNode& node, clsPin& a, clsPin& b) {
    auto branch = std::make_unique<clsBranch>(ctx_.Schematic());
    branch->StartPin(&a);
    branch->EndPin(&b);
    node.Branches.Add(std::move(branch));
  }

  Session& ctx_;
};

}  // namespace kes::test
