// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/crc.h"
#include "modbus/rtubytes.h"
#include "sim/faults.h"

#include <QTest>

using namespace modbus;
using namespace sim;

using namespace std::chrono_literals;

// Checks how the simulator's faults are read from text, what they do to a reply and which replies
// they strike. parsed() turns a text such as "late=70" into a Fault; a FaultInjector takes a list
// of them and a seed, and its shape() turns one reply into a Transmission, a list of pieces each
// with a pause and bytes, while naming the faults it applied. The injector carries its place in
// the schedule from call to call, so each test builds fresh ones.
Q_DECLARE_METATYPE(Transmission)

namespace {

// A Modbus read reply from address 1: function 3, a byte count of 4 and four data bytes, closed by
// sealed().
const QByteArray kReply = sealed(QByteArray::fromHex("0103040dac07d0"));

// For texts known to be valid: value() throws std::bad_optional_access on a text that does not
// parse, and the error message is dropped.
Fault parsed(const QString &text)
{
    QString error;
    return parseFault(text, &error).value();
}

// Which of the first n replies the faults touch, as a string of '-' and 'x'.
QString pattern(FaultInjector &injector, int n)
{
    // Takes the injector by reference and moves it on by n replies; a second call on the same one
    // would continue the schedule, not restart it.
    QString marks;
    for (int i = 0; i < n; ++i) {
        // A new list for each reply, so that a mark speaks for that reply alone. The shaped bytes
        // are not looked at.
        QStringList applied;
        injector.shape(kReply, &applied);
        marks += applied.isEmpty() ? QLatin1Char('-') : QLatin1Char('x');
    }
    return marks;
}

} // namespace

class FaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("argument");
        QTest::addColumn<int>("every");
        QTest::addColumn<double>("chance"); // -1: none
        QTest::newRow("plain") << "silent" << true << 0 << 1 << -1.0;
        // Without a value, late falls back to 500.
        QTest::newRow("default value") << "late" << true << 500 << 1 << -1.0;
        QTest::newRow("value") << "split=50" << true << 50 << 1 << -1.0;
        QTest::newRow("every third") << "bad-crc/3" << true << 0 << 3 << -1.0;
        QTest::newRow("chance") << "exception=2@0.25" << true << 2 << 1 << 0.25;
        // From here on the rows are invalid; their numbers are fillers, since parsing() returns
        // before comparing them.
        QTest::newRow("unknown kind") << "crash" << false << 0 << 0 << -1.0;
        QTest::newRow("value where none is taken") << "silent=3" << false << 0 << 0 << -1.0;
        QTest::newRow("exception code 0") << "exception=0" << false << 0 << 0 << -1.0;
        QTest::newRow("every 0th") << "noise/0" << false << 0 << 0 << -1.0;
        // The largest 32-bit int is 2147483647, so this has to be refused rather than wrapped to
        // some other delay.
        QTest::newRow("value past an int") << "late=99999999999" << false << 0 << 0 << -1.0;
        QTest::newRow("chance above 1") << "noise@1.5" << false << 0 << 0 << -1.0;
        // A fault is scheduled either by count or by chance; giving both is an error.
        QTest::newRow("both schedules") << "late/2@0.5" << false << 0 << 0 << -1.0;
    }

    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QString error;
        const std::optional<Fault> fault = parseFault(text, &error);
        QCOMPARE(fault.has_value(), valid);
        // An error text has to come with each refusal and stay empty on success.
        QCOMPARE(error.isEmpty(), valid);
        if (!fault)
            return;
        QTEST(fault->argument, "argument");
        QTEST(fault->every, "every");
        // -1 lies outside the range of a chance, so it can stand for none in the table.
        QTEST(fault->chance.value_or(-1.0), "chance");
    }

    void shaping_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<Transmission>("expected");
        QByteArray badCrc = kReply;
        // Inverting the last byte changes all its bits, so it is sure to differ from the right
        // one. The cast is needed because ~ yields an int.
        badCrc.back() = char(~badCrc.back());
        // clang-format off
        QTest::newRow("silent") << "silent" << Transmission{};
        QTest::newRow("bad CRC") << "bad-crc" << Transmission{{0ms, badCrc}};
        // Four bytes go out at once and the rest 30 ms later: a pause belongs to the piece it
        // precedes.
        QTest::newRow("split") << "split=30" << Transmission{{0ms, kReply.first(4)}, {30ms, kReply.sliced(4)}};
        QTest::newRow("late") << "late=70" << Transmission{{70ms, kReply}};
        // An exception reply repeats the function code with its top bit set, 0x03 becoming 0x83,
        // followed by the exception code, here 6.
        QTest::newRow("exception") << "exception=6" << Transmission{{0ms, sealed(QByteArray::fromHex("018306"))}};
        // clang-format on
    }

    void shaping()
    {
        QFETCH(QString, fault);
        QFETCH(Transmission, expected);
        FaultInjector injector({parsed(fault)}, 1);
        QStringList applied;
        const Transmission line = injector.shape(kReply, &applied);
        QCOMPARE(applied.size(), 1);
        // Has to precede the loop, which indexes both lists by the length of the first.
        QCOMPARE(line.size(), expected.size());
        for (qsizetype i = 0; i < line.size(); ++i) {
            QCOMPARE(line[i].pause, expected[i].pause);
            QCOMPARE(line[i].bytes.toHex(' '), expected[i].bytes.toHex(' '));
        }
    }

    void noiseGoesBeforeTheReply()
    {
        FaultInjector injector({parsed(QStringLiteral("noise=5"))}, 1);
        QStringList applied;
        const Transmission line = injector.shape(kReply, &applied);
        QCOMPARE(line.size(), 1);
        QCOMPARE(line[0].bytes.size(), 5 + kReply.size());
        // The noise bytes themselves are not compared, just their number and that the reply
        // follows them intact.
        QVERIFY(line[0].bytes.endsWith(kReply));
    }

    void faultsCombineInAFixedOrder()
    {
        // Given in the reverse order: the exception reply still gets the bad CRC, then both
        // halves of it are late.
        FaultInjector injector(
            {parsed(QStringLiteral("late=10")), parsed(QStringLiteral("split=5")),
             parsed(QStringLiteral("bad-crc")), parsed(QStringLiteral("exception=2"))},
            1);
        QStringList applied;
        const Transmission line = injector.shape(kReply, &applied);
        // The names come in the order of application, not in the order given above.
        QCOMPARE(applied, (QStringList{"exception=2", "bad-crc", "split=5", "late=10"}));
        QByteArray expected = sealed(QByteArray::fromHex("018302"));
        expected.back() = char(~expected.back());
        QCOMPARE(line.size(), 2);
        // The delay of late lands on the first piece; the second keeps its own 5 ms and so moves
        // back along with it.
        QCOMPARE(line[0].pause, 10ms);
        QCOMPARE(line[1].pause, 5ms);
        // The pieces are joined before comparing, so the test does not fix where a short exception
        // reply is cut.
        QCOMPARE(line[0].bytes + line[1].bytes, expected);
    }

    void schedule_data()
    {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("every reply") << QStringList{"bad-crc"} << "xxxxxxxx";
        QTest::newRow("every 3rd") << QStringList{"bad-crc/3"} << "--x--x--";
        // Replies count from 1: late strikes 2, 4, 6 and 8, bad-crc 3 and 6. Reply 6 is struck by
        // both and still gets one mark.
        QTest::newRow("every 2nd and every 3rd") << QStringList{"late/2", "bad-crc/3"} << "-xxx-x-x";
        QTest::newRow("chance 0") << QStringList{"silent@0"} << "--------";
        QTest::newRow("chance 1") << QStringList{"silent@1"} << "xxxxxxxx";
        // clang-format on
    }

    void schedule()
    {
        QFETCH(QStringList, faults);
        QFETCH(QString, expected);
        QList<Fault> list;
        for (const QString &f : faults)
            list.append(parsed(f));
        FaultInjector injector(list, 1);
        // The length of the expected string decides how many replies are sent through.
        QCOMPARE(pattern(injector, int(expected.size())), expected);
    }

    void chanceFollowsTheSeed()
    {
        const Fault fault = parsed(QStringLiteral("silent@0.3"));
        // Two injectors with the same seed must strike the same replies, and a neighbouring seed
        // must give another pattern.
        FaultInjector first({fault}, 42);
        FaultInjector again({fault}, 42);
        FaultInjector other({fault}, 43);
        const QString marks = pattern(first, 1000);
        QCOMPARE(pattern(again, 1000), marks);
        QVERIFY(pattern(other, 1000) != marks);
        const auto hits = marks.count(QLatin1Char('x'));
        // A chance of 0.3 over 1000 replies should strike about 300, with a standard deviation
        // near 14.5; the window leaves roughly four of those on either side.
        QVERIFY2(hits > 240 && hits < 360, qPrintable(QString::number(hits)));
    }
};

QTEST_GUILESS_MAIN(FaultsTest)

#include "tst_sim_faults.moc"
