#include "forms/form.h"

#include <QCloseEvent>
#include <QCoreApplication>

Form::Form(QWidget *parent) : QWidget(parent) {}

void Form::Show()
{
    if (!m_Loaded) {
        m_Loaded = true;
        Form_Load();
    }
    show();
}

void Form::closeEvent(QCloseEvent *event)
{
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0)
        event->ignore();
    else
        event->accept();
}

void End()
{
    // Every running event loop returns, so main() returns and the destructors run.
    QCoreApplication::exit(0);
}
