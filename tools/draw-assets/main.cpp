// kv3-draw-assets <folder>: draws every picture of the panel into <folder> as PNG files.
// The output is the same, byte for byte, on every run; run it with QT_QPA_PLATFORM=offscreen.
#include "tools/draw-assets/background_picture.h"
#include "tools/draw-assets/control_pictures.h"
#include "tools/draw-assets/icon_picture.h"
#include "tools/draw-assets/picture_painting.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <QTextStream>

#include <utility>
#include <vector>

namespace {
bool SavePicture(const QDir &folder, const QString &name, const QImage &image)
{
    // The format is given outright, so it does not depend on the name's suffix.
    QImageWriter writer(folder.filePath(name), "png");
    return writer.write(image);
}
} // namespace

int main(int argc, char *argv[])
{
    // Must exist before the font is loaded and any text is drawn, since Qt's font database needs a
    // running QGuiApplication.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        err << "usage: kv3-draw-assets <output folder>\n";
        return 2;
    }
    const QDir folder(arguments.at(1));
    // An existing folder is used as it is, and pictures of the same names in it are replaced.
    // mkpath also creates missing parent folders.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        err << "cannot create " << folder.path() << '\n';
        return 1;
    }
    // Has to come before the pictures are drawn: the background and both mute buttons take their
    // label font from what this call stores.
    if (!LoadLabelFont(QStringLiteral(KV3_LABEL_FONT_FILE))) {
        err << "cannot load the label font " << KV3_LABEL_FONT_FILE << '\n';
        return 1;
    }

    // Drawn once and kept, because the selected knob is cut out of this same image.
    const QImage normalKnob = DrawNormalKnob();
    // The list is complete in memory before the first file is written, so drawing never overlaps
    // with saving.
    const std::vector<std::pair<QString, QImage>> pictures{
        {QStringLiteral("background.png"), DrawBackground()},
        {QStringLiteral("knob_normal.png"), normalKnob},
        {QStringLiteral("knob_selected.png"), DrawSelectedKnob(normalKnob)},
        {QStringLiteral("bar_strip.png"), DrawBarStrip()},
        {QStringLiteral("mute_off.png"), DrawMutePicture(PictureColours::MuteOffFill)},
        {QStringLiteral("mute_on.png"), DrawMutePicture(PictureColours::MuteOnFill)},
        {QStringLiteral("cell_off.png"), DrawCellPicture(PictureColours::CellOffFill)},
        {QStringLiteral("cell_on.png"), DrawCellPicture(PictureColours::CellOnFill)},
        {QStringLiteral("link_badge.png"), DrawLinkBadge()},
        {QStringLiteral("icon.png"), DrawWindowIcon()},
        {QStringLiteral("icon-48.png"), DrawThemeIcon(48)},
        {QStringLiteral("icon-64.png"), DrawThemeIcon(64)},
        {QStringLiteral("icon-128.png"), DrawThemeIcon(128)},
    };
    // The first failure ends the run with 1; files written before it stay in the folder.
    for (const auto &[name, image] : pictures) {
        if (!SavePicture(folder, name, image)) {
            err << "cannot write " << folder.filePath(name) << '\n';
            return 1;
        }
    }
    return 0;
}
