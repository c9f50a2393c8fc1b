// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/crc.h"
#include "simprocess.h"

#include <QTcpSocket>
#include <QTest>
#include <QUrl>

using namespace modbus;

namespace {

constexpr int kTimeoutMs = 20000;

const QByteArray kMeasure = QByteArray::fromHex("010300000002c40b");

// A station on the simulator's bus, keeping all it hears.
class Station
{
public:
    explicit Station(const QUrl &bus)
    {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket,
                         [this] { heard += m_socket.readAll(); });
        m_socket.connectToHost(bus.host(), quint16(bus.port()));
    }
    bool connected() { return m_socket.waitForConnected(kTimeoutMs); }
    bool disconnected()
    {
        return m_socket.state() == QAbstractSocket::UnconnectedState ||
               m_socket.waitForDisconnected(kTimeoutMs);
    }
    void send(const QByteArray &bytes) { m_socket.write(bytes); }

    QByteArray heard;

private:
    QTcpSocket m_socket;
};

} // namespace

// The simulator listening on TCP as a serial device server does: every connection a station on
// one bus.
class TcpTest : public QObject
{
    Q_OBJECT

private slots:
    void stationsShareTheBus()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--tcp", "0"}));
        const QUrl bus(sim.devicePath());
        QCOMPARE(bus.scheme(), QStringLiteral("tcp"));
        QCOMPARE(bus.host(), QStringLiteral("127.0.0.1"));
        Station master(bus);
        Station listener(bus);
        QVERIFY(master.connected() && listener.connected());

        master.send(kMeasure);
        QTRY_COMPARE_WITH_TIMEOUT(master.heard.size(), 9, kTimeoutMs);
        QVERIFY(crcValid(master.heard));
        // The listener hears the request and the reply, in the order of the bus.
        QTRY_COMPARE_WITH_TIMEOUT(listener.heard, kMeasure + master.heard, kTimeoutMs);
        // The log reads as on a pseudo-terminal.
        QVERIFY(sim.log().contains(QLatin1String("rx 01 03 00 00 00 02 C4 0B\n")));
    }

    void aStationThatLeavesDoesNotStopTheBus()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--tcp", "0"}));
        const QUrl bus(sim.devicePath());
        {
            Station gone(bus);
            QVERIFY(gone.connected());
        }
        Station master(bus);
        QVERIFY(master.connected());
        master.send(kMeasure);
        QTRY_COMPARE_WITH_TIMEOUT(master.heard.size(), 9, kTimeoutMs);
    }

    // As a Modbus TCP gateway: a transaction's reply carries its id and its unit, once, though
    // three sensors answer the query station; a header of another protocol ends the connection.
    void aModbusTcpGateway()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--modbus-tcp", "0", "--station", "1-3"}));
        const QUrl gateway(sim.devicePath());
        QCOMPARE(gateway.scheme(), QStringLiteral("modbus-tcp"));
        Station client(gateway);
        QVERIFY(client.connected());

        client.send(QByteArray::fromHex("abcd00000006fa0300000001"));
        QTRY_COMPARE_WITH_TIMEOUT(client.heard.size(), 11, kTimeoutMs);
        QCOMPARE(client.heard.first(9), QByteArray::fromHex("abcd00000005010302"));
        // The sensors heard the RTU frame the transaction stands for, and all three answered.
        QVERIFY(sim.log().contains(QLatin1String("rx FA 03 00 00 00 01 91 81\n")));
        QTRY_VERIFY_WITH_TIMEOUT(sim.log().contains(QLatin1String("tx 03 03 02")), kTimeoutMs);

        client.heard.clear();
        client.send(QByteArray::fromHex("abce00000006020300000002"));
        QTRY_COMPARE_WITH_TIMEOUT(client.heard.size(), 13, kTimeoutMs);
        QCOMPARE(client.heard.first(9), QByteArray::fromHex("abce00000007020304"));

        client.heard.clear();
        client.send(QByteArray::fromHex("abcf00010006010300000002"));
        QVERIFY(client.disconnected());
    }
};

QTEST_GUILESS_MAIN(TcpTest)

#include "tst_sim_tcp.moc"
