#pragma once

#include <QProxyStyle>

namespace kes::gui {

// Tabs padded as the design's tab strip was (a few pixels each side of the caption), so that the
// result tabs show their whole captions at the design window size in English; the toolkit's own
// padding is about twice as wide and forced the captions to be shortened.
class CompactTabStyle : public QProxyStyle {
 public:
  static constexpr int kHorizontalSpace = 12;

  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override {
    if (metric == PM_TabBarTabHSpace) return kHorizontalSpace;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace kes::gui
