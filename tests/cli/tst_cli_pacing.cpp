// SPDX-License-Identifier: GPL-3.0-or-later
#include "clitest.h"
#include "modbus/crc.h"
#include "modbus/rtubytes.h"
#include "ptypair.h"
#include "sandbox.h"
#include "scriptedsensor.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// The sensor's answer to any request: a read of station 1 or of the query station with as many
// registers as asked, a write with its echo; others stay silent.
QByteArray answer(const QByteArray &request)
{
    if (!modbus::crcValid(request) || (request[0] != 1 && std::uint8_t(request[0]) != 250))
        return {};
    if (request[1] == modbus::WriteSingleRegister)
        return request;
    return readReply(1, QList<std::uint16_t>(modbus::wordAt(request, 4), 1000));
}

} // namespace

// --pause and --warm-up as the sensor's end of the line sees them: the time between a reply
// and the next request, and between the line's opening and the first request. Only lower bounds
// are checked: a loaded machine may be late, never early.
class PacingTest : public QObject
{
    Q_OBJECT

private slots:
    void pauseBetweenRequests_data()
    {
        QTest::addColumn<QStringList>("command");
        // clang-format off
        QTest::newRow("measure") << QStringList{"measure", "--count", "3", "--interval", "1"};
        QTest::newRow("raw write and its read back") << QStringList{"raw", "write", "0x0A02", "7"};
        QTest::newRow("retries") << QStringList{"measure", "--station", "2", "--retries", "2"};
        QTest::newRow("scan") << QStringList{"scan", "--bauds", "9600", "--stations", "2-3", "--retries", "0"};
        // Polling goes on while no broker is there.
        QTest::newRow("publish") << QStringList{"publish", "--broker", "mqtt://127.0.0.1:1", "--count", "3", "--interval", "1", "--no-discovery"};
        // clang-format on
    }

    void pauseBetweenRequests()
    {
        QFETCH(QStringList, command);
        constexpr int kPauseMs = 250;
        PtyPair pty;
        QElapsedTimer clock;
        clock.start();
        QList<qint64> arrivals; // and replies, at once
        ScriptedSensor sensor(pty, [&](const QByteArray &request) {
            arrivals << clock.elapsed();
            return answer(request);
        });
        const QString port = command.first() == QLatin1String("scan") ? QStringLiteral("--ports")
                                                                      : QStringLiteral("--port");
        CliProcess cli(command + QStringList{port, pty.slavePath(), "--pause",
                                             QString::number(kPauseMs), "--timeout", "50"});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(arrivals.size() >= 2, cli.diagnosis());
        for (qsizetype i = 1; i < arrivals.size(); ++i)
            QVERIFY2(arrivals[i] - arrivals[i - 1] >= kPauseMs,
                     qPrintable(QStringLiteral("request %1 came %2 ms after the one before")
                                    .arg(i)
                                    .arg(arrivals[i] - arrivals[i - 1])));
    }

    // The line opens after the program starts: its first request comes no sooner after the start
    // than the warm-up, on a serial line as through a device server.
    void warmUpBeforeTheFirstRequest_data()
    {
        QTest::addColumn<bool>("deviceServer");
        QTest::newRow("pseudo-terminal") << false;
        QTest::newRow("device server") << true;
    }

    void warmUpBeforeTheFirstRequest()
    {
        QFETCH(bool, deviceServer);
        constexpr int kWarmUpMs = 400;
        QElapsedTimer clock;
        qint64 firstRequest = -1;
        const auto arrived = [&](const QByteArray &request) {
            if (firstRequest < 0)
                firstRequest = clock.elapsed();
            return answer(request);
        };
        PtyPair pty;
        ScriptedSensor sensor(pty, arrived);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket *client = server.nextPendingConnection();
            QObject::connect(client, &QTcpSocket::readyRead, client, [&, client] {
                while (client->bytesAvailable() >= 8)
                    client->write(arrived(client->read(8)));
            });
        });
        const QString port = deviceServer
                                 ? QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort())
                                 : pty.slavePath();
        clock.start();
        CliProcess cli({"measure", "--port", port, "--warm-up", QString::number(kWarmUpMs)});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QVERIFY2(firstRequest >= kWarmUpMs, qPrintable(QString::number(firstRequest)));
    }

    void outOfRange_data()
    {
        QTest::addColumn<QStringList>("option");
        QTest::newRow("pause") << QStringList{"--pause", "60001"};
        QTest::newRow("warm-up") << QStringList{"--warm-up", "-1"};
    }

    void outOfRange()
    {
        QFETCH(QStringList, option);
        CliProcess cli(QStringList{"measure", "--port", "/dev/null"} + option);
        QVERIFY2(cli.finish() && cli.exitCode() == 2, cli.diagnosis());
        QVERIFY2(cli.err().contains(option.first()), cli.diagnosis());
    }

private:
    SettingsSandbox m_sandbox;
};

QTEST_GUILESS_MAIN(PacingTest)

#include "tst_cli_pacing.moc"
