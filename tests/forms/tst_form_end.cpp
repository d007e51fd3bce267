#include "forms/form.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace {

// Ends the program from its unload handler, as the panel does when the window is closed.
class EndingForm : public Form
{
public:
    bool *Unloaded = nullptr;

protected:
    void Form_Unload(int &) override
    {
        *Unloaded = true;
        End();
    }
};

} // namespace

class TestFormEnd : public QObject
{
    Q_OBJECT

private slots:
    void endStopsTheLoopAndLaterHandlers();
};

void TestFormEnd::endStopsTheLoopAndLaterHandlers()
{
    bool unloaded = false;
    // Outlives the test: the handler stays queued once the loop has gone.
    static bool laterHandlerRan = false;
    {
        EndingForm form;
        form.Unloaded = &unloaded;
        form.Show();
        QTimer::singleShot(0, &form, [&] {
            form.close();
            QTimer::singleShot(0, [] { laterHandlerRan = true; });
        });
        // Should End fail to stop the loop, this stops it with another code.
        QTimer::singleShot(30000, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
    }
    QVERIFY(unloaded);
    QVERIFY(!laterHandlerRan);
}

QTEST_MAIN(TestFormEnd)
#include "tests/forms/tst_form_end.moc"
