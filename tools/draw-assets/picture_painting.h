#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

// Colours the pictures share, so a tile drawn into the background matches the cell picture.
namespace PictureColours {
inline const QColor Border{121, 121, 121};
inline const QColor PanelFill{51, 51, 51};
inline const QColor CellOffFill{153, 153, 153};
inline const QColor CellOnFill{0, 255, 0};
inline const QColor MuteOffFill{77, 77, 77};
inline const QColor MuteOnFill{132, 189, 218};
inline const QColor BarStrip{102, 102, 102};
inline const QColor Track{255, 204, 0};
inline const QColor Text{255, 255, 255};
} // namespace PictureColours

// An opaque 24-bit picture filled with one colour.
QImage NewPicture(int width, int height, const QColor &fill);

// Loads the one typeface every label is drawn in from its file, so that the pictures do not
// depend on which font the system would pick. Returns false if the file cannot be loaded.
bool LoadLabelFont(const QString &fontFile);
// The bold label face at a size in pixels; valid after LoadLabelFont.
QFont LabelFont(int pixelSize);

// A cell tile (off or on) and a mute button (off or on) on the pixel rectangle rect, drawn
// where the background shows them and as pictures of their own. The straight parts of the
// 1-px border and the whole inside are exactly their colours; only the rounded corners are
// blended into what lies under them.
void DrawCell(QPainter &painter, const QRect &rect, const QColor &fill);
void DrawMuteButton(QPainter &painter, const QRect &rect, const QColor &fill);
