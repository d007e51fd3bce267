// The yardstick for start-up: a bare Qt window of the panel's size and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Window"));
    window.setFixedSize(1026, 633);
    window.show();
    return application.exec();
}
