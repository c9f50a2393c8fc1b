// SPDX-License-Identifier: GPL-3.0-or-later
#include "broker.h"
#include "clitest.h"
#include "sandbox.h"
#include "sensorprocess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// hv7140k publish from sensors behind a Modbus TCP gateway, the simulator as that gateway: each
// station's readings reach the broker as from a serial line.
class PublishModbusTcpTest : public QObject
{
    Q_OBJECT

private slots:
    void readingsThroughAGateway()
    {
        Broker broker;
        QVERIFY(broker.start());
        Subscriber subscriber(broker.port());
        // Waits for the subscription before anything publishes: a message sent earlier, unless
        // retained, would never reach this subscriber and the counts below would fall short.
        QVERIFY(QTest::qWaitFor([&] { return subscriber.subscribed(); }, 10000));
        auto gateway = SensorProcess::simulator({"--modbus-tcp", "0", "--station", "1,2"});
        QVERIFY(gateway->isListening());
        // Station 1 becomes top and station 2 deep, so with a count of 2 the topics
        // hv7140k/top/state and hv7140k/deep/state must each carry two messages.
        CliProcess publish({"publish", "--broker", broker.url(), "-p", gateway->devicePath(),
                            "--station", "1,2", "--interval", "100", "--count", "2", "--name",
                            "1=top,2=deep", "--no-discovery"});
        QVERIFY2(publish.finish() && publish.exitCode() == 0, publish.diagnosis());
        for (const char *name : {"top", "deep"}) {
            const auto states = subscriber.on(QStringLiteral("hv7140k/%1/state").arg(name));
            // A failed check returns from the test, so last() below is never called on an empty
            // list.
            QVERIFY2(states.size() == 2, publish.diagnosis());
            // A payload that is not JSON gives an empty object, whose status then fails the
            // comparison with "ok".
            const QJsonObject reading = QJsonDocument::fromJson(states.last().payload).object();
            QCOMPARE(reading[QStringLiteral("status")].toString(), QStringLiteral("ok"));
        }
    }

private:
    // A member, so it exists before the first test slot runs and outlasts the processes started
    // there.
    SettingsSandbox m_sandbox;
};

QTEST_GUILESS_MAIN(PublishModbusTcpTest)

#include "tst_publish_modbustcp.moc"
