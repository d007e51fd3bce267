#pragma once

#include <QColor>
#include <QImage>

// The small pictures that the panel's controls show, each at its exact pixel size.

// 21 x 38: a fader cap with a cream line across it 18 px from its top.
QImage DrawNormalKnob();
// 22 x 38: the normal knob without its outer columns and its two top and two bottom rows,
// inside a 2-px yellow frame.
QImage DrawSelectedKnob(const QImage &normalKnob);
// 6 x 170: the solid bar that masks a level track.
QImage DrawBarStrip();
// 61 x 33: a rounded MUTE button with the given fill.
QImage DrawMutePicture(const QColor &fill);
// 56 x 41: a rounded crosspoint tile with the given fill.
QImage DrawCellPicture(const QColor &fill);
// 79 x 23: the green link badge.
QImage DrawLinkBadge();
