// The yardstick for start-up: a bare Qt window of the panel's size and nothing else. It fills
// itself with the panel's background colour, which tells bench/startup/run.sh it has painted.
#include <QApplication>
#include <QPalette>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    window.setFixedSize(1026, 633);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(51, 51, 51));
    window.setPalette(palette);
    window.show();
    return application.exec();
}
