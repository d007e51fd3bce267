#include "forms/msg_box.h"

#include <QApplication>
#include <QMessageBox>

namespace {

std::function<void(const QString &)> &Handler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

} // namespace

void MsgBox(const QString &prompt)
{
    if (Handler()) {
        Handler()(prompt);
        return;
    }
    // With no title of its own, the box carries the program's name.
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), prompt,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void SetMsgBoxHandler(std::function<void(const QString &prompt)> handler)
{
    Handler() = std::move(handler);
}
