/*
 * Checks number formatting, the timer, the message box and the form's load and unload handlers.
 * NumberText follows the default QLocale and MsgBox an installed handler; both are global state,
 * so cleanup puts them back after every test and data row. The timer tests let the event loop run
 * through waits, and RecordingForm writes its handler calls to a list that the form tests compare
 * in order.
 */
#include "forms/form.h"
#include "forms/msg_box.h"
#include "forms/number_text.h"
#include "forms/timer.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {

class RecordingForm : public Form
{
public:
    QStringList Events;
    int CancelWith = 0;

protected:
    // Notes whether the window was already showing, because loading must come before it appears.
    void Form_Load() override { Events << (isVisible() ? "load while visible" : "load"); }
    void Form_Unload(int &cancel) override
    {
        Events << "unload";
        cancel = CancelWith;
    }
};

} // namespace

class TestFormsServices : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void numberText_data();
    void numberText();
    void timerTicksWhileEnabled();
    void timerIntervalChangeKeepsTicking();
    void msgBoxRecorder();
    void msgBoxShowsTextAndOkOnly();
    void showLoadsOnceThenShows();
    void unloadCanCancelTheClose();
};

void TestFormsServices::cleanup()
{
    QLocale::setDefault(QLocale::c());
    // The recorder's handler captures a local of its test by reference, so it must be gone before
    // a later MsgBox call; without a handler a real box appears.
    SetMsgBoxHandler({});
}

// The rows pin a limit of 15 significant digits: 0.1 + 0.2 is stored slightly above 0.3 and must
// print as 0.3. Negative zero loses its sign, and 12345.5 gets no group separator.
void TestFormsServices::numberText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    const struct
    {
        double Value;
        const char *Text;
    } english[] = {
        {20, "20"},
        {7.5, "7.5"},
        {0.25, "0.25"},
        {0, "0"},
        {-0.0, "0"},
        {-0.25, "-0.25"},
        {-2.75, "-2.75"},
        {-2.73, "-2.73"},
        {-80, "-80"},
        {30, "30"},
        {20.01, "20.01"},
        {327.67, "327.67"},
        {-327.68, "-327.68"},
        {-80.01, "-80.01"},
        {19.75, "19.75"},
        {0.01, "0.01"},
        {1.0 / 3.0, "0.333333333333333"},
        {-27.55, "-27.55"},
        {12345.5, "12345.5"},
        {0.1 + 0.2, "0.3"},
        {-1e-3, "-0.001"},
    };
    for (const auto &row : english)
        QTest::addRow("en %s", row.Text) << "en_US" << row.Value << QString(row.Text);

    QTest::newRow("de -2.75") << "de_DE" << -2.75 << "-2,75";
    QTest::newRow("de 0.25") << "de_DE" << 0.25 << "0,25";
    QTest::newRow("de whole") << "de_DE" << -80.0 << "-80";
    QTest::newRow("de no group separator") << "de_DE" << 12345.5 << "12345,5";
    QTest::newRow("fr 327.67") << "fr_FR" << 327.67 << "327,67";
}

void TestFormsServices::numberText()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);

    QLocale::setDefault(QLocale(locale));
    QCOMPARE(NumberText(value), expected);
}

void TestFormsServices::timerTicksWhileEnabled()
{
    Timer timer;
    int ticks = 0;
    connect(&timer, &Timer::Tick, this, [&] { ++ticks; });
    timer.SetInterval(10);
    QCOMPARE(timer.Interval(), 10);
    QVERIFY(!timer.Enabled());

    // A disabled timer stays silent while events run.
    QTest::qWait(50);
    QCOMPARE(ticks, 0);

    timer.SetEnabled(true);
    QVERIFY(timer.Enabled());
    // Three ticks show that the timer repeats instead of firing once.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 5000);

    timer.SetEnabled(false);
    QVERIFY(!timer.Enabled());
    const int stoppedAt = ticks;
    QTest::qWait(50);
    QCOMPARE(ticks, stoppedAt);
}

void TestFormsServices::timerIntervalChangeKeepsTicking()
{
    Timer timer;
    int ticks = 0;
    connect(&timer, &Timer::Tick, this, [&] { ++ticks; });
    // A minute exceeds the 5 second timeout below, so ticks can come only from the new interval,
    // applied while the timer runs.
    timer.SetInterval(60000);
    timer.SetEnabled(true);
    timer.SetInterval(10);
    QVERIFY(timer.Enabled());
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 5000);

    // Setting the interval on a disabled timer does not start it.
    timer.SetEnabled(false);
    timer.SetInterval(5);
    const int stoppedAt = ticks;
    QTest::qWait(50);
    QCOMPARE(ticks, stoppedAt);
}

void TestFormsServices::msgBoxRecorder()
{
    QStringList prompts;
    SetMsgBoxHandler([&](const QString &prompt) { prompts << prompt; });
    MsgBox("Link Error");
    MsgBox("second");
    QCOMPARE(prompts, (QStringList{"Link Error", "second"}));
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
}

void TestFormsServices::msgBoxShowsTextAndOkOnly()
{
    QGuiApplication::setApplicationDisplayName("KV3 Manager");
    QString title, text;
    QList<QAbstractButton *> buttons;
    bool okButton = false;
    // The box is modal: it is read and closed from inside its own event loop.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Ticks before the box is up find no modal message box and try again 10 ms later.
        if (!box)
            return;
        closer.stop();
        title = box->windowTitle();
        text = box->text();
        // Only their number is used after the box has closed, since the pointers may no longer be
        // valid.
        buttons = box->buttons();
        okButton = box->button(QMessageBox::Ok) != nullptr;
        box->accept();
    });
    // Started beforehand, because MsgBox returns only once the box is closed.
    closer.start(10);
    MsgBox("Link Error");
    QCOMPARE(title, QString("KV3 Manager"));
    QCOMPARE(text, QString("Link Error"));
    QCOMPARE(buttons.size(), 1);
    QVERIFY(okButton);
}

void TestFormsServices::showLoadsOnceThenShows()
{
    RecordingForm form;
    form.Show();
    QCOMPARE(form.Events, QStringList{"load"});
    QVERIFY(form.isVisible());
    QVERIFY(form.isWindow());

    // Hiding isn't unloading, so the next Show must not load again.
    form.hide();
    form.Show();
    QCOMPARE(form.Events, QStringList{"load"});
    QVERIFY(form.isVisible());
}

void TestFormsServices::unloadCanCancelTheClose()
{
    RecordingForm form;
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    form.CancelWith = 1;
    // A nonzero cancel makes close return false and leaves the window up; the next try asks the
    // handler again, hence two unloads.
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());

    form.CancelWith = 0;
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    QCOMPARE(form.Events, (QStringList{"load", "unload", "unload"}));
}

QTEST_MAIN(TestFormsServices)
#include "tests/forms/tst_forms_services.moc"
