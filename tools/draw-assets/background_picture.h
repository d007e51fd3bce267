#pragma once

#include <QImage>

// 1024 x 628: the panel's background, which starts at the corner inside the panel's border.
// Everything drawn on it lies under the control that shows the live state at that place.
QImage DrawBackground();
