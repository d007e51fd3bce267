// Main: makes the one window, shows it (its load handler opens the link) and runs the events.
#include "panel/frm_matrix.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The program ends when the window's unload handler ends it, and only then. Qt would quit
    // when its last window closes, and it does not count the window (a tool window, to stay
    // off the taskbar), so closing the "Link Error" box would end the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The message box has no title of its own and shows the program's name.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("KV3 Manager"));
    QGuiApplication::setDesktopFileName(QStringLiteral("net.kv3manager.panel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KV3_VERSION));
    FrmMatrix frmMatrix;
    frmMatrix.Show();
    return application.exec();
}
