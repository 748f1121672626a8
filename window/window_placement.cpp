#include "window/window_placement.h"

#include <algorithm>

namespace combcalc {

QPoint CentredFramePosition(const QRect& screen, const QSize& outer) {
  // The halves are taken from the screen's own origin, so that a primary
  // screen that does not start at (0, 0) still gets the window.
  const int left = std::max(0, (screen.width() - outer.width()) / 2);
  const int top = std::max(0, (screen.height() - outer.height()) / 2);
  return screen.topLeft() + QPoint(left, top);
}

}  // namespace combcalc
