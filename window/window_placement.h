// Where the main window goes at its first showing: centred on the primary
// screen by its outer (frame) size, each half rounded towards zero and kept
// off the negative side. A 1024 x 768 screen and an 800 x 611 frame give
// (112, 78); a frame larger than the screen goes to the screen's corner.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace combcalc {

QPoint CentredFramePosition(const QRect& screen, const QSize& outer);

}  // namespace combcalc
