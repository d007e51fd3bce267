#pragma once

#include <QImage>
#include <QSize>

// The program icon: a white panel with a small crosspoint grid, two arrows entering it from
// above and two leaving it below, on a dark indigo square with rounded corners. Drawn as
// shapes, so every size is drawn sharp rather than scaled from another.
//
// The window's own 66 x 65 icon is opaque, its corners in the colour behind a title bar.
QImage DrawWindowIcon();
// A square icon for the desktop's icon theme, transparent outside the rounded square.
QImage DrawThemeIcon(int size);
