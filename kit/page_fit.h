#pragma once
// The settings pages are designed for a compact 12-pixel face and for a tab
// control whose tab strip is part of their coordinates. FitPageToTab makes
// a page of the main window fit as it is shown: a text that does not fit its
// designed box gets a smaller face (down to 9 pixels) instead of being cut or
// running into its neighbours, and when the page's client area is shorter
// than its designed coordinates need, the content moves up into the space
// the tab strip took in the design (never further), so nothing is clipped.
#include <QWidget>

namespace xl {

void FitPageToTab(QWidget* page);

// For one control: the largest pixel size, from its present size down to
// `minimumPixels`, at which its text fits its box (its present size when
// none does); -1 for a control without a plain text. Exposed for tests.
int FittingPixelSize(const QWidget* control, int minimumPixels = 9);

} // namespace xl
