// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/crc.h"
#include "serial/openfailuretext.h"
#include "serial/portinfo.h"
#include "serial/serialline.h"

#include <QSignalSpy>
#include <QTest>

using namespace serial;

namespace {

// The simulated sensors, each on a pseudo-terminal that Wine maps as a COM port
// (tests/support/windows/sim-ports): one as it is, one that splits its replies, one whose line
// is pulled as soon as a request comes.
QString portOf(const char *variable)
{
    return qEnvironmentVariable(variable);
}

const QByteArray kMeasurementRequest = QByteArray::fromHex("010300000002C40B");
constexpr int kReplyLength = 9;
// Far more than a reply takes, even on a loaded machine under Wine.
constexpr int kPatienceMs = 20000;

bool isMeasurementReply(const QByteArray &reply)
{
    return reply.size() == kReplyLength && reply.startsWith(QByteArray::fromHex("010304")) &&
           modbus::crcValid(reply);
}

} // namespace

// The Windows line, on Win32 overlapped I/O under Wine, with the simulator at the far end: every
// byte told once and taken whole, what waited before a request dropped and told, a pulled
// adapter told as a device gone, and a close under a pending wait clean.
class TestComPort : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aMeasurementIsReadWhole();
    void aReplyInPiecesIsTakenOnce();
    void whatWaitedBeforeARequestIsDropped();
    void aPulledAdapterIsTold();
    void closingUnderAPendingWaitIsClean();
    void thePortsAreListed();
    void aPortThatDoesNotOpenIsExplained();

private:
    struct Rig
    {
        SerialLine line;
        QList<QByteArray> arrivals;
        QList<QByteArray> taken;
        QByteArray discarded;
    };
    void openRig(const QString &port);
    QByteArray arrived() const { return rig->arrivals.join(); }
    std::unique_ptr<Rig> rig;
};

void TestComPort::initTestCase()
{
    for (const char *variable : {"HV_SIM_PORT", "HV_SPLIT_SIM_PORT", "HV_PULLED_SIM_PORT"})
        QVERIFY2(!portOf(variable).isEmpty(),
                 qPrintable(QStringLiteral("%1 names no port: run through sim-ports")
                                .arg(QLatin1String(variable))));
}

void TestComPort::init()
{
    rig = std::make_unique<Rig>();
}

void TestComPort::cleanup()
{
    rig.reset();
}

void TestComPort::openRig(const QString &port)
{
    QVERIFY2(rig->line.open(PortDevice{port, port, {}}), qPrintable(rig->line.errorString()));
    connect(&rig->line, &SerialLine::arrived, this,
            [r = rig.get()](const QByteArray &bytes, const QByteArray &taken) {
                r->arrivals.append(bytes);
                if (!taken.isEmpty())
                    r->taken.append(taken);
            });
    connect(&rig->line, &SerialLine::discarded, this,
            [r = rig.get()](const QByteArray &bytes) { r->discarded += bytes; });
}

void TestComPort::aMeasurementIsReadWhole()
{
    openRig(portOf("HV_SIM_PORT"));
    rig->line.arm(kReplyLength);
    QVERIFY(rig->line.send(kMeasurementRequest));
    QTRY_COMPARE_WITH_TIMEOUT(rig->taken.size(), 1, kPatienceMs);
    QVERIFY2(isMeasurementReply(rig->taken.first()), rig->taken.first().toHex(' ').constData());
    QCOMPARE(arrived(), rig->taken.first());
}

void TestComPort::aReplyInPiecesIsTakenOnce()
{
    openRig(portOf("HV_SPLIT_SIM_PORT"));
    rig->line.arm(kReplyLength);
    QVERIFY(rig->line.send(kMeasurementRequest));
    QTRY_COMPARE_WITH_TIMEOUT(rig->taken.size(), 1, kPatienceMs);
    QVERIFY2(rig->arrivals.size() >= 2, "the simulator's halves came as one arrival");
    QVERIFY(isMeasurementReply(rig->taken.first()));
    QCOMPARE(arrived(), rig->taken.first());
    QVERIFY(rig->line.waitingInput().isEmpty());
}

void TestComPort::whatWaitedBeforeARequestIsDropped()
{
    openRig(portOf("HV_SIM_PORT"));
    // Nothing armed: a reply that comes now waits, untaken, like one that came too late.
    QVERIFY(rig->line.send(kMeasurementRequest));
    QTRY_COMPARE_WITH_TIMEOUT(rig->line.bytesWaiting(), qint64(kReplyLength), kPatienceMs);
    rig->line.discardInput();
    QVERIFY(isMeasurementReply(rig->discarded));
    QCOMPARE(arrived(), rig->discarded);
    QCOMPARE(rig->line.bytesWaiting(), 0);
    QVERIFY(rig->taken.isEmpty());

    rig->arrivals.clear();
    rig->line.arm(kReplyLength);
    QVERIFY(rig->line.send(kMeasurementRequest));
    QTRY_COMPARE_WITH_TIMEOUT(rig->taken.size(), 1, kPatienceMs);
    QVERIFY(isMeasurementReply(rig->taken.first()));
    QCOMPARE(arrived(), rig->taken.first());
}

void TestComPort::aPulledAdapterIsTold()
{
    const QString port = portOf("HV_PULLED_SIM_PORT");
    openRig(port);
    QSignalSpy lost(&rig->line, &SerialLine::deviceLost);
    rig->line.arm(kReplyLength);
    // The simulator's line is closed as soon as it hears this.
    QVERIFY(rig->line.send(kMeasurementRequest));
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, kPatienceMs);
    // "串口COM7未连接，…": the port named once, its name being its device's.
    QCOMPARE(lost.first().first().toString(), adapterGoneText(port));
    QVERIFY(!rig->line.isOpen());
}

void TestComPort::closingUnderAPendingWaitIsClean()
{
    // An open line always has a wait pending; closing the handle under it crashed Wine.
    const QString port = portOf("HV_SIM_PORT");
    for (int round = 0; round < 50; ++round) {
        auto line = std::make_unique<SerialLine>();
        QVERIFY2(line->open(PortDevice{port, port, {}}), qPrintable(line->errorString()));
        // Closed at different points of Wine's wait: before its thread polls, and while it does.
        QTest::qWait(round % 5 * 4);
        line->close();
        QVERIFY(!line->isOpen());
        line.reset();
        // What a wait still wrote after the close would land in memory that is another's now.
        std::vector<std::unique_ptr<QByteArray>> reuse;
        for (int i = 0; i < 64; ++i)
            reuse.push_back(std::make_unique<QByteArray>(int(sizeof(SerialLine)), 'x'));
    }
    // And the port still serves the next opening.
    openRig(port);
    rig->line.arm(kReplyLength);
    QVERIFY(rig->line.send(kMeasurementRequest));
    QTRY_COMPARE_WITH_TIMEOUT(rig->taken.size(), 1, kPatienceMs);
    QVERIFY(isMeasurementReply(rig->taken.first()));
}

void TestComPort::thePortsAreListed()
{
    QStringList listed;
    for (const DeviceInfo &device : presentDevices())
        listed.append(device.path);
    const QStringList ports{portOf("HV_SIM_PORT"), portOf("HV_SPLIT_SIM_PORT"),
                            portOf("HV_PULLED_SIM_PORT")};
    // In the order of their numbers, whatever else the system has.
    QStringList ours;
    for (const QString &port : std::as_const(listed))
        if (ports.contains(port))
            ours.append(port);
    QCOMPARE(ours, ports);
    QCOMPARE(describeDevice(ports.first()).path, ports.first());
}

void TestComPort::aPortThatDoesNotOpenIsExplained()
{
    // Windows keeps a port to one handle, which Wine does not do for a pseudo-terminal: a port
    // held open is refused only on Windows itself, and not tried here.
    const QString port = QStringLiteral("COM9");
    SerialLine line;
    QSignalSpy refused(&line, &SerialLine::openRefused);
    QVERIFY(!line.open(PortDevice{port, port, {}}));
    QCOMPARE(refused.size(), 1);
    QCOMPARE(line.openFailure().kind, OpenFailure::Kind::NoSuchDevice);
    QCOMPARE(line.openFailure().device, port);
    QCOMPARE(openFailureText(line.openFailure()), reasonText(line.openFailure()));
    QVERIFY(!line.isOpen());
}

QTEST_GUILESS_MAIN(TestComPort)

#include "tst_comport.moc"
