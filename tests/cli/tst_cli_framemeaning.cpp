// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/english.h"
#include "cli/framemeaning.h"
#include "diagnostics/meaningtext.h"
#include "meaning/frame.h"
#include "modbus/crc.h"

#include <QTest>

using namespace cli;

namespace {

QByteArray frame(const char *hex)
{
    return modbus::sealed(QByteArray::fromHex(hex));
}

const QByteArray kRead = frame("010300000002");
const QByteArray kReading = frame("0103040d0508ba");
const QByteArray kException = frame("018302");

} // namespace

// What the bus monitor makes of the frames it cuts from what it overhears.
class FrameMeaningTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installEnglish(); }

    void meaning_data()
    {
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<QStringList>("meanings");
        // clang-format off
        QTest::newRow("reading") << QList<QByteArray>{kRead, kReading} << QStringList{"request: read 2 registers from 0, station 1", "reply: moisture 33.33 %, temperature 22.34 \u00B0C"};
        QTest::newRow("below zero") << QList<QByteArray>{frame("010300010001"), frame("010302ff38")} << QStringList{"request: read 1 register from 1, station 1", "reply: temperature -2.00 \u00B0C"};
        QTest::newRow("parameters") << QList<QByteArray>{frame("010300050004"), frame("0103082328000013882710")} << QStringList{"request: read 4 registers from 5, station 1", "reply: moisture-min 90.00 %, temp-slope 0.0000, temp-offset 0.00 ohm, PT100 resistance 100.00 ohm"};
        QTest::newRow("address query") << QList<QByteArray>{frame("fa0300000001"), frame("050302000a")} << QStringList{"request: address query (read 1 register from 0, station 250)", "reply: station 5 answers the address query"};
        QTest::newRow("parameter write and echo") << QList<QByteArray>{frame("01060a042328"), frame("01060a042328")} << QStringList{"request: write moisture-max = 9000 (90.00 %), station 1", "reply: echo, station 1 takes it"};
        QTest::newRow("the same write again") << QList<QByteArray>{frame("01060a042328"), frame("01060a042328"), frame("01060a042328")} << QStringList{"request: write moisture-max = 9000 (90.00 %), station 1", "reply: echo, station 1 takes it", "request: write moisture-max = 9000 (90.00 %), station 1"};
        QTest::newRow("address change") << QList<QByteArray>{frame("01060b000005")} << QStringList{"request: change the station address to 5, station 1"};
        QTest::newRow("exception") << QList<QByteArray>{kRead, kException} << QStringList{"request: read 2 registers from 0, station 1", "reply: exception 02 (illegal data address), station 1"};
        QTest::newRow("a reply heard without its request") << QList<QByteArray>{kReading} << QStringList{"reply: 2 register(s) from station 1: 3333 2234"};
        // clang-format on
    }

    void meaning()
    {
        QFETCH(QList<QByteArray>, frames);
        QFETCH(QStringList, meanings);
        FrameMeaning meaning;
        QStringList got;
        for (const QByteArray &f : std::as_const(frames))
            got << meaning.describe(f);
        QCOMPARE(got, meanings);
    }

    // The command line and the English window name an exception in the same words.
    void exceptionNames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("name");
        // clang-format off
        QTest::newRow("01") << frame("018301") << "illegal function";
        QTest::newRow("02") << frame("018302") << "illegal data address";
        QTest::newRow("03") << frame("018303") << "illegal data value";
        QTest::newRow("04") << frame("018304") << "server device failure";
        QTest::newRow("05") << frame("018305") << "acknowledge";
        QTest::newRow("06") << frame("018306") << "server device busy";
        QTest::newRow("08") << frame("018308") << "memory parity error";
        QTest::newRow("0A") << frame("01830a") << "gateway path unavailable";
        QTest::newRow("0B") << frame("01830b") << "gateway target device failed to respond";
        // clang-format on
    }

    void exceptionNames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QString, name);
        const QString commandLine = FrameMeaning().describe(frame);
        const QString window = diagnostics::describe(meaning::hear(frame, std::nullopt).reply);
        QVERIFY2(commandLine.contains(name), qPrintable(commandLine));
        QVERIFY2(window.contains(name), qPrintable(window));
    }
};

QTEST_GUILESS_MAIN(FrameMeaningTest)

#include "tst_cli_framemeaning.moc"
