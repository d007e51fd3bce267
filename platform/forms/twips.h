#pragma once

#include <QRect>
#include <QRectF>

#include <cmath>

// Controls keep their geometry in twips; pixels appear only where something is painted.
inline constexpr float TwipsPerPixel = 15.0f;

inline int TwipsToPixels(float twips)
{
    return int(std::lround(twips / TwipsPerPixel));
}

inline QRect PixelRect(const QRectF &twips)
{
    return QRect(TwipsToPixels(float(twips.left())), TwipsToPixels(float(twips.top())),
                 TwipsToPixels(float(twips.width())), TwipsToPixels(float(twips.height())));
}
