#pragma once

#include <QWidget>

// A top-level window of the run time. Show() builds it, raises the load event, then shows it;
// closing it raises the unload event.
class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);
    void Show();

protected:
    virtual void Form_Load() {}
    virtual void Form_Unload(int &cancel) { (void)cancel; }
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_Loaded = false;
};

// Ends the program: no further event or handler runs.
void End();
