// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldstore.h"
#include "operations/measurement.h"
#include "operations/measurementdecoder.h"
#include "scriptedsensor.h"
#include "stationfixture.h"
#include "windowfixture.h"

#include <QComboBox>
#include <QSignalSpy>

using namespace app;
using namespace operations;

namespace {

// Station 1, function 3, four data bytes: 0x0FA0 is 4000, shown as 40.00, and 0xFF38 is 65336 -
// 65536 = -200, shown as -02.00. B9 27 is the CRC.
const QByteArray kWorkedReply = QByteArray::fromHex("0103040FA0FF38B927");

// An empty string gives an empty array, which the rows that expect no request rely on.
QByteArray frame(const char *hex)
{
    return QByteArray::fromHex(hex);
}

} // namespace

// Single and cyclic measurement and the polling ticks on the station, polling resumed by the
// window's port list, and the measurement decoder.
class TestMeasurement : public QObject
{
    Q_OBJECT

private slots:
    void workedExample_data();
    void workedExample();
    void replyInTwoPieces();
    void decoder_data();
    void decoder();
    void checksAndConversions_data();
    void checksAndConversions();
    void intervalChecks_data();
    void intervalChecks();
    void cyclicPolling();
    void stopKeepsDecodingALateReply();
    void counterWrapsAfter65535();
    void tickRepairsTheCountAndIsDroppedWhileABoxIsOpen();
};

void TestMeasurement::workedExample_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QStringList>("values");
    // clang-format off
    QTest::newRow("start 0") << "0" << frame("010300000002C40B") << QStringList{"40.00", "-02.00", "0", "0"};
    // The start register shifts where the values land: the same reply now fills indexes 2 and 3.
    // Index 3 has no leading zero, so -200 reads -2.00 there and -02.00 at index 1.
    QTest::newRow("start 2") << "2" << frame("01030002000265CB") << QStringList{"0", "0", "40.00", "-2.00"};
    // clang-format on
}

void TestMeasurement::workedExample()
{
    QFETCH(QString, start);
    QFETCH(QByteArray, request);
    QFETCH(QStringList, values);
    StationFixture f;
    f.setText(Field::StartRegister, start);
    f.run(Action::MeasureOnce);
    QTRY_COMPARE(f.pty.received(), request);
    QCOMPARE(f.line().armedLength(), 9);
    // toHex(' ') puts blanks only between the bytes; the field also ends with one, so it is added
    // here.
    QCOMPARE(f.text(Field::Request), QString::fromLatin1(request.toHex(' ').toUpper() + ' '));
    QCOMPARE(f.light(), Light::Yellow);

    f.pty.write(kWorkedReply);
    QTRY_COMPARE(f.light(), Light::Green);
    QCOMPARE(f.text(Field::Reply), QStringLiteral(" 01 03 04 0F A0 FF 38 B9 27"));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(f.text(valueField(i)), values[i]);
    QVERIFY(f.messages.shown.isEmpty());
}

void TestMeasurement::replyInTwoPieces()
{
    StationFixture f;
    f.run(Action::MeasureOnce);
    QTRY_COMPARE(f.pty.received().size(), 8);
    f.pty.write(kWorkedReply.left(3));
    QTRY_COMPARE(f.line().bytesWaiting(), 3);
    // Three bytes are below the armed 9, so they stay in the buffer and the value keeps its
    // initial text.
    QCOMPARE(f.text(valueField(0)), QStringLiteral("0"));
    f.pty.write(kWorkedReply.mid(3));
    QTRY_COMPARE(f.text(valueField(0)), QStringLiteral("40.00"));
    QCOMPARE(f.text(valueField(1)), QStringLiteral("-02.00"));
    QCOMPARE(f.lineTalk().eventCount(), 1);
}

void TestMeasurement::decoder_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("values"); // "0" is the untouched initial text
    // clang-format off
    QTest::newRow("65535 at index 0, no sign") << "0" << frame("010302FFFF") << QStringList{"655.35", "0", "0", "0"};
    // Index 1 is signed, 65535 - 65536 = -1, while index 0 in the row above shows the same
    // register as 655.35.
    QTest::newRow("65535 at index 1") << "0" << frame("0103040000FFFF") << QStringList{"00.00", "-00.01", "0", "0"};
    QTest::newRow("30000 stays") << "0" << frame("01030400057530") << QStringList{"00.05", "300.00", "0", "0"};
    // The sign turns above 30000, not above 32767 as in a 16-bit integer: 30001 - 65536 = -35535.
    QTest::newRow("30001 turns negative") << "0" << frame("01030400007531") << QStringList{"00.00", "-355.35", "0", "0"};
    QTest::newRow("byte count 1 decodes none") << "0" << frame("0103011234") << QStringList{"0", "0", "0", "0"};
    // The byte count is halved and the remainder dropped, so 3 gives one register, 0x1234 = 4660,
    // and 1 gives none.
    QTest::newRow("byte count 3 decodes one") << "0" << frame("010303123456") << QStringList{"46.60", "0", "0", "0"};
    // The byte count promises two registers but only one is there. The bytes read last serve
    // again, so the second value repeats the first.
    QTest::newRow("short reply repeats the bytes") << "0" << frame("0103040FA0") << QStringList{"40.00", "40.00", "0", "0"};
    // Only the high byte 01 of the second register arrived; the low byte is still A0 from the
    // first, giving 0x01A0 = 416.
    QTest::newRow("missing low byte keeps the last") << "0" << frame("0103040FA001") << QStringList{"40.00", "04.16", "0", "0"};
    QTest::newRow("two bytes decode nothing") << "0" << frame("0103") << QStringList{"0", "0", "0", "0"};
    QTest::newRow("start 1 like start 0") << "1" << frame("010302FFFF") << QStringList{"655.35", "0", "0", "0"};
    QTest::newRow("start 3 places nothing") << "3" << frame("0103040FA0FF38") << QStringList{"0", "0", "0", "0"};
    // The first four registers fall before index 0. The fifth, 5, lands there, and the sixth and
    // seventh, -200 and -2, follow at indexes 1 and 2.
    QTest::newRow("start -1 reaches index 0 at the fifth") << "-1" << frame("01030E00010002000300040005FF38FFFE") << QStringList{"00.05", "-02.00", "-00.02", "0"};
    QTest::newRow("start not a number counts as 0") << "x" << frame("0103020FA0") << QStringList{"40.00", "0", "0", "0"};
    // Registers beyond index 3 are dropped. The fourth, 0xFFE6, is 65510 - 65536 = -26.
    QTest::newRow("seven registers fill four") << "0" << frame("01030E0FA0FF380001FFE6000100020003") << QStringList{"40.00", "-02.00", "00.01", "-0.26"};
    // The count 0xFF asks for 127 registers and two are present, so the last one, -200, also fills
    // indexes 2 and 3.
    QTest::newRow("byte count beyond the reply") << "0" << frame("0103FF0FA0FF38") << QStringList{"40.00", "-02.00", "-02.00", "-2.00"};
    // clang-format on
}

// The decoder is called directly on a FieldStore, with no port or request. The replies carry no
// CRC, since the decoder does not ask for one.
void TestMeasurement::decoder()
{
    QFETCH(QString, start);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, values);
    FieldStore form;
    form.setText(Field::StartRegister, start);
    decodeMeasurement(reply, form);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(form.text(valueField(i)), values[i]);
}

void TestMeasurement::checksAndConversions_data()
{
    QTest::addColumn<QStringList>("fields"); // station, function, start, count
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("request");
    // An empty message means that the request must go out as given in hex; a message means that
    // nothing may be sent, and hex is left empty.
    const auto row = [](const char *name, const QStringList &fields, const char *message,
                        const char *hex) {
        // clang-format off
        QTest::newRow(name) << fields << QString::fromUtf8(message) << frame(hex);
    };
    row("count 0", {"1", "3", "0", "0"}, "", "01030000000045CA");
    row("count -3 gives byte 0", {"1", "3", "0", "-3"}, "", "01030000000045CA");
    // The fraction is cut off before the limit is checked, so 7.9 passes as 7 while 8 is refused.
    row("count 7.9 is 7", {"1", "3", "0", "7.9"}, "", "0103000000070408");
    row("count 8", {"1", "3", "0", "8"}, "你输入的数据长度格式有误,正确的值应该为1-7!", "");
    row("address 256 gives 0", {"256", "3", "0", "2"}, "", "000300000002C5DA");
    // An address that does not fit a byte becomes 0 instead of wrapping; a wrapped -1 would have
    // been 255.
    row("address -1 gives 0", {"-1", "3", "0", "2"}, "", "000300000002C5DA");
    row("address 1.9 is 1", {" 1.9 ", "3", "0", "2"}, "", "010300000002C40B");
    row("function 2.5 is 2", {"1", "2.5", "0", "2"}, "", "010200000002F9CB");
    // The function is rounded with halves going to the even number, so 2.5 gives 2 and 3.5 gives
    // 4. Address and count are cut off instead: 1.9 gives 1.
    row("function 3.5 is 4", {"1", "3.5", "0", "2"}, "", "01040000000271CB");
    row("function 300 gives 0", {"1", "300", "0", "2"}, "", "010000000002800B");
    // Rows with several bad fields fix the order of the checks, because only the first failure is
    // reported: address, function, count, then start.
    row("address missing", {"", "x", "", ""}, "你输入的设备地址格式有误!", "");
    row("function not a number", {"1", "3,0", "", ""}, "你输入的功能码格式有误!", "");
    row("count not a number", {"1", "3", "", "nan"}, "你输入的数据长度格式有误!", "");
    row("start not a number", {"1", "3", "inf", "2"}, "你输入的起始地址格式有误!", "");
    // The largest double is about 1.8e308, so this text overflows and is refused like any other
    // non-number.
    row("start 1e309 is not a number", {"1", "3", "1e309", "2"}, "你输入的起始地址格式有误!", "");
    row("a thousand digits are beyond any number", {QString(1000, QLatin1Char('9')), "3", "0", "2"}, "你输入的设备地址格式有误!", "");
    // Length alone is no reason to refuse: the value is a hair above 1 and is cut to 1.
    row("a thousand-digit fraction is a number", {"1." + QString(998, QLatin1Char('0')) + "1", "3", "0", "2"}, "", "010300000002C40B");
    // clang-format on
}

void TestMeasurement::checksAndConversions()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    QFETCH(QByteArray, request);
    StationFixture f;
    f.setText(Field::Request, QStringLiteral("previous"));
    f.setText(Field::Reply, QStringLiteral(" 01"));
    const Field fieldOrder[] = {Field::Station, Field::Function, Field::StartRegister,
                                Field::RegisterCount};
    for (int i = 0; i < 4; ++i)
        f.setText(fieldOrder[i], fields[i]);
    f.run(Action::MeasureOnce);
    if (!message.isEmpty()) {
        QCOMPARE(f.messages.shown, QList<Message>{Message(message)});
        // A refused field leaves Request and Reply as they were, so the checks have to come before
        // anything is cleared.
        QCOMPARE(f.text(Field::Request), QStringLiteral("previous"));
        QCOMPARE(f.text(Field::Reply), QStringLiteral(" 01"));
        return;
    }
    QVERIFY(f.messages.shown.isEmpty());
    QTRY_COMPARE(f.pty.received(), request);
    // Byte 5 of the request is the low byte of the register count. With 7 registers the armed
    // length is 2 * 7 + 5 = 19.
    QCOMPARE(f.line().armedLength(), 2 * request[5] + 5);
}

void TestMeasurement::intervalChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("interval");
    // clang-format off
    QTest::newRow("50") << "50" << "" << 50;
    QTest::newRow("49.9 rounds down to 49") << "49.9" << "你输入的定时时长格式有误，应该为数字，值范围为50-60000!" << 0;
    QTest::newRow("60000.5 to even") << "60000.5" << "" << 60000;
    // The range is checked on the value with its fraction cut off, but the timer gets the rounded
    // one: 60000.7 passes as 60000 and runs at 60001, and 49.9 fails as 49.
    QTest::newRow("60000.7") << "60000.7" << "" << 60001;
    QTest::newRow("60001") << "60001" << "你输入的定时时长格式有误，应该为数字，值范围为50-60000!" << 0;
    QTest::newRow("not a number") << "1s" << "你输入的定时时长格式有误，应该为数字，值范围为100-60000!" << 0;
    // clang-format on
}

void TestMeasurement::intervalChecks()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, interval);
    StationFixture f;
    f.setText(Field::PollCount, QStringLiteral("7"));
    // Nine empty events bring the count to 9, so the 1 expected below can only come from the
    // restart.
    for (int i = 0; i < 9; ++i)
        f.lineTalk().receive({});
    f.setText(Field::PollInterval, text);
    f.run(Action::StartPolling);
    // The counters restart even when the interval is refused.
    QCOMPARE(f.text(Field::PollCount), QStringLiteral("1"));
    QCOMPARE(f.text(Field::EventCount), QStringLiteral("1"));
    QCOMPARE(f.lineTalk().eventCount(), 1);
    const QTimer &timer = f.station.measurement().pollTimer();
    if (message.isEmpty()) {
        QVERIFY(f.messages.shown.isEmpty());
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), interval);
        return;
    }
    QCOMPARE(f.messages.shown, QList<Message>{Message(message)});
    QVERIFY(!timer.isActive());
}

void TestMeasurement::cyclicPolling()
{
    WindowFixture f;
    int answered = 0;
    // The first value changes with each answer, and the second stays at 2500, which gives the wait
    // below a fixed text, 25.00, to look for.
    ScriptedSensor sensor(f.pty, [&](const QByteArray &) {
        ++answered;
        return readReply(1, {std::uint16_t(1000 + answered), 2500});
    });
    f.setText(Field::PollInterval, QStringLiteral("50"));
    f.click(Action::StartPolling);
    QTRY_VERIFY(answered >= 5);
    QTRY_COMPARE(f.text(valueField(1)), QStringLiteral("25.00"));
    QVERIFY(f.text(Field::PollCount).toInt() >= 5);
    QVERIFY(f.lineTalk().eventCount() >= 5);
    QVERIFY(f.messages.shown.isEmpty());

    // The port closes under the polling: one message, red light, polling paused.
    f.window->station().line().close();
    QTRY_COMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first().text, QStringLiteral("打开串口出错，请确定串口是否已被占用"));
    QCOMPARE(f.light(), Light::Red);
    QVERIFY(!f.lineTalk().isPortReady());
    const QString pausedCount = f.text(Field::PollCount);
    QSignalSpy ticks(&f.window->station().measurement().pollTimer(), &QTimer::timeout);
    // Pausing does not stop the timer. It goes on firing, but with the port not ready a tick
    // neither sends, counts nor shows the message again.
    QTRY_VERIFY(ticks.size() >= 3);
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.text(Field::PollCount), pausedCount);

    // Choosing the port again resumes polling without another "循环".
    const int before = answered;
    QComboBox *ports = f.window->list(Choice::Port);
    // The signal is emitted by hand because the index stays the same; choosing the current entry
    // again would not count as a change of index.
    emit ports->activated(ports->currentIndex());
    QTRY_VERIFY(answered >= before + 3);
    QCOMPARE(f.messages.shown.size(), 1);
    f.click(Action::StopPolling);
    QVERIFY(!f.window->station().measurement().pollTimer().isActive());
}

void TestMeasurement::stopKeepsDecodingALateReply()
{
    StationFixture f;
    f.setText(Field::PollInterval, QStringLiteral("50"));
    f.run(Action::StartPolling);
    // A tick comes every 50 ms, as often as the check looks: wait for the first, not for it alone.
    QTRY_VERIFY(f.pty.received().size() >= 8);
    // Stopping ends the ticks only. The handler and the armed length of the last request stay, so
    // its reply is still decoded.
    f.run(Action::StopPolling);
    f.pty.write(kWorkedReply);
    QTRY_COMPARE(f.text(valueField(0)), QStringLiteral("40.00"));
    QCOMPARE(f.light(), Light::Green);
}

// The ticks are called directly, so that the timer cannot add one of its own between the checks.
void TestMeasurement::counterWrapsAfter65535()
{
    StationFixture f;
    Measurement &m = f.station.measurement();
    f.setText(Field::PollCount, QStringLiteral("65535"));
    m.tick();
    QCOMPARE(f.text(Field::PollCount), QStringLiteral("65536"));
    m.tick();
    // A count above 65535 first goes back to 0, and a tick that sends then adds one, so 65536 is
    // followed by 1.
    QCOMPARE(f.text(Field::PollCount), QStringLiteral("1"));
    f.lineTalk().setPortReady(false);
    f.setText(Field::PollCount, QStringLiteral("65536"));
    m.tick();
    // With the port not ready the reset still happens but nothing is added, which leaves 0.
    QCOMPARE(f.text(Field::PollCount), QStringLiteral("0"));
    QTRY_COMPARE(f.pty.received().size(), 16); // only the ticks with the port ready sent
}

void TestMeasurement::tickRepairsTheCountAndIsDroppedWhileABoxIsOpen()
{
    StationFixture f;
    Measurement &m = f.station.measurement();
    f.messages.open = true;
    m.tick();
    // With a box open the tick does nothing at all, not even count.
    QCOMPARE(f.text(Field::PollCount), QStringLiteral("0"));

    f.messages.open = false;
    f.setText(Field::RegisterCount, QStringLiteral("many"));
    m.tick();
    // A tick replaces an unreadable register count with 1 and sends with it, where a single
    // measurement would show a message.
    QCOMPARE(f.text(Field::RegisterCount), QStringLiteral("1"));
    QCOMPARE(f.text(Field::PollCount), QStringLiteral("1"));
    QTRY_COMPARE(f.pty.received(), frame("010300000001840A"));

    // A bad field shows its message at every tick that sends.
    f.setText(Field::Station, QString());
    m.tick();
    m.tick();
    QCOMPARE(f.messages.shown.size(), 2);
}

// The window fixture creates real widgets, so this needs the full application object, not the
// guiless one.
QTEST_MAIN(TestMeasurement)
#include "tst_measurement.moc"
