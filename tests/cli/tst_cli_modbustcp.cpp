// SPDX-License-Identifier: GPL-3.0-or-later
#include "clitest.h"
#include "sandbox.h"
#include "sensorprocess.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <functional>

namespace {

// A reply of the transaction the request began: its id, protocol 0, the length, then the unit
// id and the PDU.
QByteArray replyTo(const QByteArray &request, const char *pdu)
{
    // pdu is in hexadecimal and starts with the unit id, so body is all that the length field
    // counts.
    const QByteArray body = QByteArray::fromHex(pdu);
    // The transaction id and the protocol, two bytes each, are copied from the request; the
    // command matches a reply to its request by that id.
    QByteArray reply = request.first(4);
    // The length goes out high byte first: a body of seven bytes, such as 0103040d0508ba, gives 00
    // 07.
    reply.append(char(body.size() >> 8)).append(char(body.size() & 0xFF));
    return reply + body;
}

// A Modbus TCP device server the test plays: each request that arrives whole is answered with
// what the script makes of it, nothing for an empty answer.
class ScriptedServer
{
public:
    using Script = std::function<QByteArray(const QByteArray &request)>;

    explicit ScriptedServer(Script script) : m_script(std::move(script))
    {
        // The handlers keep a pointer to this object, so it has to stay where it is while clients
        // are connected.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            QTcpSocket *client = m_server.nextPendingConnection();
            QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] {
                // A read request is 12 bytes: seven of header with the unit id, and five of
                // function, address and count. Fewer stay in the socket until the rest arrives,
                // and the loop takes several that came at once.
                while (client->bytesAvailable() >= 12) {
                    const QByteArray request = client->read(12);
                    // Recorded before the script runs, so that requests left unanswered are
                    // counted too.
                    requests << request;
                    client->write(m_script(request));
                }
            });
        });
        // No port is given, so the system picks a free one; url() is right only after this call.
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url() const
    {
        return QStringLiteral("modbus-tcp://127.0.0.1:%1").arg(m_server.serverPort());
    }

    QList<QByteArray> requests;

private:
    QTcpServer m_server;
    Script m_script;
};

std::unique_ptr<SensorProcess> pymodbusServer()
{
    // -u turns off Python's output buffering, so that what the helper prints arrives at once and
    // not when it ends.
    return std::make_unique<SensorProcess>(QStringLiteral("/usr/bin/python3"),
                                           QStringList{QStringLiteral("-u"),
                                                       QStringLiteral(HV_PYMODBUS_TCP_SENSOR),
                                                       QStringLiteral(HV_E2E_FOLDER)});
}

} // namespace

// The commands through a device server that speaks Modbus TCP: pymodbus' server, the simulator
// as a gateway, and servers the test plays for every verdict a reply can earn.
class ModbusTcpTest : public QObject
{
    Q_OBJECT

private slots:
    void commandsAgainstPymodbus_data()
    {
        // out is only a part of the output, so the changing time and port before it do not matter.
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("out");
        // clang-format off
        QTest::newRow("measure") << QStringList{"measure", "--csv"} << ",1,40.00,-2.00,ok,\n";
        QTest::newRow("raw read") << QStringList{"raw", "read", "8", "1"} << "    8  0x0008  10962   10962\n";
        // The address is given in hexadecimal and reported in both forms: 0x0A02 is 10 * 256 + 2 =
        // 2562.
        QTest::newRow("raw write") << QStringList{"raw", "write", "0x0A02", "1234"} << "register 2562 (0x0a02) = 1234: written, and read back from register 3 (0x0003)\n";
        QTest::newRow("params") << QStringList{"params"} << "10000";
        // clang-format on
    }

    void commandsAgainstPymodbus()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, out);
        auto server = pymodbusServer();
        // Skips where Python or pymodbus is missing; a server that fails in another way is caught
        // by the next check.
        if (server->failedToStart() || (server->hasEnded() && server->exitCode() == 77))
            QSKIP("no pymodbus");
        QVERIFY(server->isListening());
        CliProcess cli(command + QStringList{"--port", server->devicePath()});
        QVERIFY2(cli.finish() && cli.exitCode() == 0, cli.diagnosis());
        QVERIFY2(cli.out().contains(out), cli.diagnosis());
    }

    // Through the simulator as a gateway: the query station finds a sensor at any address, and
    // an address changed over Modbus TCP is where the sensor answers next.
    void scanAndAddressThroughTheSimulator()
    {
        auto sensor = SensorProcess::simulator({"--modbus-tcp", "0", "--station", "5"});
        QVERIFY(sensor->isListening());
        const QString port = sensor->devicePath();
        // The scan is not told the station; it has to find 5 by itself.
        CliProcess scan({"scan", "--ports", port, "--json"});
        QVERIFY2(scan.finish() && scan.exitCode() == 0, scan.diagnosis());
        QVERIFY2(scan.out().contains(QStringLiteral("\"baud\":9600,\"device\":\"%1\"").arg(port)),
                 scan.diagnosis());
        QVERIFY2(scan.out().contains(QLatin1String("\"station\":5")), scan.diagnosis());
        // At the one rate that times the probes: the server keeps its line's rate to itself.
        QVERIFY2(scan.err().contains(QLatin1String("1 sensor(s) found on 1 port(s) at 1 rate(s)")),
                 scan.diagnosis());

        // The three commands are separate processes that share one simulator, so the order
        // matters: the last one finds station 7 only because this one moved the sensor there.
        CliProcess change({"address", "change", "7", "--station", "5", "--port", port});
        QVERIFY2(change.finish() && change.exitCode() == 0, change.diagnosis());
        CliProcess measure({"measure", "--station", "7", "--csv", "--port", port});
        QVERIFY2(measure.finish() && measure.exitCode() == 0, measure.diagnosis());
        QVERIFY2(measure.outLines().value(1).contains(QLatin1String(",7,")), measure.diagnosis());
    }

    void verdicts_data()
    {
        // pdu is the reply as replyTo() takes it, unit id first and with no CRC, as Modbus TCP has
        // none.
        QTest::addColumn<QString>("pdu");
        QTest::addColumn<bool>("staleFirst");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("detail");
        // clang-format off
        QTest::newRow("a reading") << "0103040d0508ba" << false << "ok" << "";
        QTest::newRow("after a reply of another transaction") << "0103040d0508ba" << true << "ok" << "";
        QTest::newRow("unit 2") << "0203040d0508ba" << false << "wrong-station" << "a reply from station 2 to a request for station 1";
        // An exception reply: 83 is function 3 with its top bit set, and 0b is the exception code,
        // here from the gateway and not the sensor.
        QTest::newRow("a gateway whose sensor is silent") << "01830b" << false << "gateway-target-device-failed-to-respond" << "the sensor refused the request";
        // The length field says 6, but a byte count of 2 accounts for only five bytes: unit,
        // function, count and two of data.
        QTest::newRow("a length beyond the PDU") << "0103020d05ff" << false << "bad-header" << "is this the device server's Modbus TCP port?";
        QTest::newRow("nothing") << "" << false << "timeout" << "no reply from station 1 within 122 ms";
        // clang-format on
    }

    void verdicts()
    {
        QFETCH(QString, pdu);
        QFETCH(bool, staleFirst);
        // The script refers to pdu and staleFirst, which are declared before the server and so
        // outlive it.
        ScriptedServer server([&](const QByteArray &request) {
            if (pdu.isEmpty())
                return QByteArray();
            // The stale reply is well formed and has other values, so only its transaction id
            // tells it from the real one.
            QByteArray stale = replyTo(request, "0103040000ffff");
            // Lowers the low byte of the id by one: the first request has the id 0001, so the
            // stale reply carries 0000.
            stale[1] = char(stale[1] - 1);
            // Both replies go out in one write, the stale one first, so the command has to drop it
            // and go on to the next in the same data.
            return (staleFirst ? stale : QByteArray()) + replyTo(request, pdu.toLatin1());
        });
        CliProcess cli({"measure", "--csv", "--retries", "0", "--verbose", "--port", server.url()});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QFETCH(QString, status);
        QFETCH(QString, detail);
        const QString row = cli.outLines().value(1);
        QVERIFY2(row.contains(QStringLiteral(",%1,").arg(status)), cli.diagnosis());
        QVERIFY2(row.contains(detail), cli.diagnosis());
        // Id 1, protocol 0, length 6, unit 1, function 3, then two registers from address 0.
        QCOMPARE(server.requests.value(0), QByteArray::fromHex("000100000006010300000002"));
        // What another transaction brought is told as set aside.
        QCOMPARE(cli.err().contains(QLatin1String(" dropped ")), staleFirst);
    }

    void monitorSaysWhyNot()
    {
        CliProcess cli({"monitor", "--port", "modbus-tcp://127.0.0.1"});
        // Refused as a wrong use of the command, with 2: no server is needed at that address, as
        // the reason lies in the protocol.
        QVERIFY2(cli.finish() && cli.exitCode() == 2, cli.diagnosis());
        QVERIFY2(cli.err().contains(QLatin1String("a Modbus TCP device server tells each client "
                                                  "only the replies to its own requests")),
                 cli.diagnosis());
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("the port 502 unless given") << "modbus-tcp://127.0.0.1" << "modbus-tcp://127.0.0.1: Connection refused. Is the device server on, and does it speak Modbus TCP on TCP port 502?";
        QTest::newRow("a path") << "modbus-tcp://127.0.0.1/x" << "\"modbus-tcp://127.0.0.1/x\" is not a Modbus TCP address";
        // clang-format on
    }

    void addresses()
    {
        QFETCH(QString, port);
        QFETCH(QString, text);
        CliProcess cli({"measure", "--port", port});
        QVERIFY2(cli.finish(), cli.diagnosis());
        QVERIFY2(cli.err().contains(text), cli.diagnosis());
    }

private:
    // A member, so it is in place before the first command runs and stays until the last has
    // ended.
    SettingsSandbox m_sandbox;
};

QTEST_GUILESS_MAIN(ModbusTcpTest)

#include "tst_cli_modbustcp.moc"
