// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2etest.h"
#include "sensorwindow.h"
#include "serial/openfailuretext.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSignalSpy>

using namespace app;
using namespace operations;

using namespace e2e;

namespace {

// How much of the faulty reply the reply field shows.
enum class Shown
{
    Nothing,
    Whole,
    Beginning // the first bytes that reached the receive threshold, or more
};

// What becomes of the measurement fields.
enum class Values
{
    FromReply,
    Unchanged,
    ByPosition // whatever the bytes give; not checked
};

constexpr int kReplyLength = 9; // two registers

} // namespace

void TestEndToEnd::faults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("count"); // register count of the faulty request
    QTest::addColumn<int>("pieces");    // in which the sensor sends the faulty reply
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<Values>("values");
    QTest::addColumn<Light>("light");
    QTest::addColumn<int>("lateMs"); // at least this long after the request
    const auto row = [](const char *name, const char *fault, const char *count, int pieces,
                        Shown shown, Values values, Light light, int lateMs = 0) {
        // clang-format off
        QTest::newRow(name) << QString::fromLatin1(fault) << QString::fromLatin1(count) << pieces << shown << values << light << lateMs;
    };
    row("silent", "silent", "2", 0, Shown::Nothing, Values::Unchanged, kYellow);
    row("bad CRC: taken anyway", "bad-crc", "2", 1, Shown::Whole, Values::FromReply, kGreen);
    row("split: decoded once whole", "split=40", "2", 2, Shown::Whole, Values::FromReply, kGreen, 40);
    row("noise ahead of the reply", "noise=3", "2", 1, Shown::Beginning, Values::ByPosition, kGreen);
    row("late", "late=300", "2", 1, Shown::Whole, Values::FromReply, kGreen, 300);
    // Five bytes do not reach the receive threshold of a two-register read.
    row("exception, shorter than awaited", "exception=4", "2", 1, Shown::Nothing, Values::Unchanged, kYellow);
    // A read of no registers awaits five bytes: the exception reply is shown, and not decoded.
    row("exception, as long as awaited", "exception=4", "0", 1, Shown::Whole, Values::Unchanged, kGreen);
    // clang-format on
}

// Every second reply carries the fault: a clean reply before it sets the scene, and one after it
// shows that the tool goes on as if nothing had happened.
void TestEndToEnd::faults()
{
    QFETCH(QString, fault);
    QFETCH(QString, count);
    QFETCH(int, pieces);
    QFETCH(Shown, shown);
    QFETCH(Values, values);
    QFETCH(Light, light);
    QFETCH(int, lateMs);
    SensorWindow w(SensorProcess::simulator({"--fault", fault + "/2"}));
    QVERIFY2(w.isReady(), w.diagnosis());
    QVERIFY2(w.exchange(Button{Action::MeasureOnce}), w.diagnosis());
    const QStringList before{w.text(valueField(0)), w.text(valueField(1))};
    const qint32 eventsBefore = w.ui.lineTalk().eventCount();

    w.type(Field::RegisterCount, count);
    const qsizetype mark = w.sensor->mark();
    QElapsedTimer clock;
    clock.start();
    w.ui.click(Action::MeasureOnce);
    // Wait until the sensor has sent all of it, and the window has either shown a reply or
    // holds all of it unread. (Bytes that follow the part shown are discarded.)
    QTRY_VERIFY2_WITH_TIMEOUT(w.sensor->notedSince(mark, QStringLiteral("-- fault: ") + fault) &&
                                  w.sensor->piecesSince(mark) == pieces,
                              w.diagnosis(), 10000);
    const QByteArray sent = w.sensor->sentSince(mark);
    QTRY_VERIFY2_WITH_TIMEOUT(!w.shownReply().isEmpty() ||
                                  w.ui.window->station().line().bytesWaiting() == sent.size(),
                              w.diagnosis(), 10000);
    QVERIFY2(clock.elapsed() >= lateMs, qPrintable(QString::number(clock.elapsed())));

    const QByteArray reply = w.shownReply();
    switch (shown) {
    case Shown::Nothing:
        QCOMPARE(reply, QByteArray());
        break;
    case Shown::Whole:
        QCOMPARE(reply, sent);
        break;
    case Shown::Beginning:
        QVERIFY2(reply.size() >= kReplyLength && sent.startsWith(reply), w.diagnosis());
        break;
    }
    QCOMPARE(w.ui.lineTalk().eventCount() - eventsBefore, shown == Shown::Nothing ? 0 : 1);
    QCOMPARE(w.ui.light(), light);
    if (values == Values::FromReply) {
        QCOMPARE(hundredths(w.text(valueField(0))), registerOf(reply, 0));
        QCOMPARE(hundredths(w.text(valueField(1))), std::int16_t(registerOf(reply, 1)));
    } else if (values == Values::Unchanged) {
        QCOMPARE((QStringList{w.text(valueField(0)), w.text(valueField(1))}), before);
    }

    // The next request discards whatever was left over, and its reply is clean again.
    w.type(Field::RegisterCount, QStringLiteral("2"));
    QVERIFY2(w.exchange(Button{Action::MeasureOnce}), w.diagnosis());
    QCOMPARE(w.shownReply().size(), kReplyLength);
    QCOMPARE(hundredths(w.text(valueField(0))), registerOf(w.shownReply(), 0));
    QCOMPARE(w.ui.light(), kGreen);
    QVERIFY(w.ui.messages.shown.isEmpty());
}

// The USB adapter pulled out while the window polls, and plugged back in: the simulator ends,
// which takes its line and its link ports/COM4 with it, and a new one makes both again.
void TestEndToEnd::adapterPulledOutAndPluggedBack()
{
    std::unique_ptr<SensorProcess> sensor;
    const auto plugIn = [] { return SensorProcess::simulator({"--link", "COM4"}); };
    WindowFixture w("4,9600\r\n", [&](const SettingsSandbox &sandbox) {
        // COM4 is the simulator's, not the fixture's idle line.
        QFile::remove(sandbox.folder() + QStringLiteral("/ports/COM4"));
        sensor = plugIn();
    });
    QVERIFY(sensor->isListening());
    QVERIFY(w.window->station().line().isOpen());
    const auto values = [&w] {
        QList<bool> current;
        for (int i = 0; i < ValueFieldCount; ++i)
            current << w.window->fieldControl(valueField(i))->isEnabled();
        return current;
    };
    const QList<bool> allCurrent(ValueFieldCount, true);
    w.setText(Field::PollInterval, QStringLiteral("50"));
    w.click(Action::StartPolling);
    QTRY_VERIFY_WITH_TIMEOUT(w.text(valueField(0)) != QStringLiteral("0"), 10000);

    const qint32 eventsBefore = w.lineTalk().eventCount();
    const diagnostics::TrafficLog &log = w.window->station().diagnostics().log();
    const qint64 logBefore = log.rows().end();
    sensor.reset();
    // Told once, as the adapter it is; what it read last is shown as past.
    const QString gone = serial::adapterGoneText(QStringLiteral("COM4"));
    QTRY_COMPARE(w.messages.texts(), QStringList{gone});
    const qint64 logAtTheBox = log.rows().end();
    QCOMPARE(w.light(), Light::Red);
    QCOMPARE(values(), QList<bool>(ValueFieldCount, false));
    QVERIFY(!w.window->station().line().isOpen());
    // The ticks go on, asking for the port, without a box each, without a stream of events and
    // without a request.
    QSignalSpy ticks(&w.window->station().measurement().pollTimer(), &QTimer::timeout);
    QTRY_VERIFY(ticks.size() >= 4);
    QCOMPARE(w.messages.shown.size(), 1);
    QVERIFY(w.lineTalk().eventCount() <= eventsBefore + 2);
    for (qint64 seq = logAtTheBox; seq < log.rows().end(); ++seq)
        if (log.rows().at(seq).direction != diagnostics::Direction::Program)
            QCOMPARE(log.rows().at(seq).verdict, diagnostics::Verdict::OpenRefused);

    // Back behind the same port, polled again without the port being chosen again.
    sensor = plugIn();
    QVERIFY(sensor->isListening());
    const qsizetype mark = sensor->mark();
    QTRY_VERIFY_WITH_TIMEOUT(!sensor->receivedSince(mark).isEmpty(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(values(), allCurrent, 10000);
    QTRY_COMPARE(w.light(), kGreen);
    QCOMPARE(w.messages.shown.size(), 1);
    QVERIFY(w.window->list(Choice::Port)->toolTip().isEmpty());

    // The log tells the loss, each reason the port could not be opened for once, and the
    // opening once it was back.
    const auto [told, refusals] = lineAccount(log, logBefore);
    QVERIFY(!told.isEmpty());
    QCOMPARE(told.first(), diagnostics::Verdict::DeviceLost);
    QCOMPARE(told.count(diagnostics::Verdict::DeviceLost), 1);
    QCOMPARE(told.last(), diagnostics::Verdict::PortOpened);
    QCOMPARE(told.count(diagnostics::Verdict::PortOpened), 1);
    QVERIFY(!refusals.isEmpty());
    QCOMPARE(QSet<QString>(refusals.begin(), refusals.end()).size(), refusals.size());
    // While the link was gone, COM4 was not taken for the platform's port of that number.
    QVERIFY2(!refusals.join(QLatin1Char('\n')).contains(QLatin1String("/dev/ttyS")),
             qPrintable(refusals.join(QLatin1Char('\n'))));
    // Besides, only the requests that found the port closed.
    QCOMPARE(told.count(diagnostics::Verdict::SendRefused), told.size() - refusals.size() - 2);
}
