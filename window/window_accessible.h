// The calculator window as assistive technology sees it: a frame (a window)
// named by its caption, holding its controls and, once a result has been
// written, its result announcer (window/result_announcement.h). A plain
// top-level widget would be a nameless "filler" to a screen reader.
#pragma once

namespace combcalc {

// Makes every TForm1 built from now on a frame to assistive technology;
// once is enough, later calls do nothing.
void InstallWindowAccessibility();

}  // namespace combcalc
