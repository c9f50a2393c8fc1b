// SPDX-License-Identifier: GPL-3.0-or-later
#include "broker.h"
#include "clitest.h"
#include "fullfilesystem.h"
#include "homeassistant.h"
#include "ptypair.h"
#include "sandbox.h"
#include "sensorprocess.h"
#include "soil/calibration.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <sys/stat.h>

namespace {

// What the simulator answered since the mark: a reading each.
qsizetype answered(const SensorProcess &sensor, qsizetype mark)
{
    // Eight bytes make one exchange; the integer division leaves out one still under way, so 23
    // bytes count as 2.
    return sensor.receivedSince(mark).size() / 8;
}

// The topic level a pty's path gives: its folder and number, "pts_3".
QString ptyLevel(const QString &device)
{
    return QStringLiteral("pts_") + QFileInfo(device).fileName();
}

QList<QDateTime> timesOf(const QList<Subscriber::Message> &states)
{
    // The times come in the order the messages were heard, not sorted, which is what lets
    // ascending() find a reading delivered out of order.
    QList<QDateTime> times;
    for (const Subscriber::Message &m : states)
        times << QDateTime::fromString(
            QJsonDocument::fromJson(m.payload).object()[QStringLiteral("time")].toString(),
            Qt::ISODateWithMs);
    return times;
}

bool ascending(const QList<QDateTime> &times)
{
    // Strictly ascending: two equal times fail, so a reading published twice is caught as well as
    // one out of order. An empty list passes, so callers first wait for a number of states.
    for (qsizetype i = 1; i < times.size(); ++i)
        if (!(times[i - 1] < times[i]))
            return false;
    return true;
}

// The number before the words in the gateway's summary: "12 published".
int counted(const QString &err, const QString &words)
{
    // The first match counts. Without one the capture is empty and the result is 0, so a summary
    // that lacks the words fails a check for a minimum but looks the same as a count of zero.
    const QRegularExpression number(QStringLiteral("(\\d+) ") + QRegularExpression::escape(words));
    return number.match(err).captured(1).toInt();
}

// What the subscriber heard on the topics that end so, as "/top_moisture/config".
QList<Subscriber::Message> endingWith(const Subscriber &subscriber, const QString &end)
{
    // The middle of a discovery topic holds the gateway's id, which may come from the host's name,
    // so the tests match on the end instead.
    QList<Subscriber::Message> found;
    for (const Subscriber::Message &m : subscriber.messages())
        if (m.topic.endsWith(end))
            found << m;
    return found;
}

QJsonObject jsonOf(const Subscriber::Message &message)
{
    // A payload that is no JSON object gives an empty one; what is then looked up in it is
    // undefined, and the comparison fails without a crash.
    return QJsonDocument::fromJson(message.payload).object();
}

// The discovery configs the subscriber heard, the latest of each topic, removals left out.
QList<DiscoveredConfig> configsOf(const Subscriber &subscriber)
{
    // A later message on a topic replaces the earlier one. A config followed by an empty payload
    // thus ends up empty and is left out below, so the list is empty once everything has been
    // removed.
    QMap<QString, QByteArray> latest;
    for (const Subscriber::Message &m : subscriber.messages())
        if (m.topic.startsWith(QLatin1String("homeassistant/")))
            latest.insert(m.topic, m.payload);
    QList<DiscoveredConfig> configs;
    for (auto it = latest.cbegin(); it != latest.cend(); ++it)
        if (!it.value().isEmpty())
            configs << DiscoveredConfig{it.key(), it.value()};
    return configs;
}

// A CA of this name and a certificate it signed for 127.0.0.1, made by openssl in the folder:
// name-ca.crt, name-server.crt and name-server.key.
bool makeCertificates(const QString &folder, const QString &name)
{
    const QString base = folder + QLatin1Char('/') + name;
    QFile extensions(base + QStringLiteral(".ext"));
    if (!extensions.open(QIODevice::WriteOnly) ||
        extensions.write("subjectAltName=IP:127.0.0.1\n") < 0)
        return false;
    // Closing flushes the line to disk before openssl, another process, reads the file.
    extensions.close();
    // Shared by the CA's and the server's key. The keys are left unencrypted, so neither openssl
    // nor the broker stops to ask for a passphrase.
    const QStringList key{QStringLiteral("-newkey"), QStringLiteral("ec"),
                          QStringLiteral("-pkeyopt"),
                          QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    const auto openssl = [](const QStringList &arguments) {
        return QProcess::execute(QStringLiteral("/usr/bin/openssl"), arguments) == 0;
    };
    // The order matters, as the third command reads what the first two wrote: the CA's key and
    // certificate, and the server's request. The first failure ends the chain. Two days of
    // validity are plenty for files made anew by each test.
    return openssl(QStringList{"req", "-x509"} + key +
                   QStringList{"-keyout", base + "-ca.key", "-out", base + "-ca.crt", "-days", "2",
                               "-subj", "/CN=" + name + " test CA"}) &&
           openssl(QStringList{"req"} + key +
                   QStringList{"-keyout", base + "-server.key", "-out", base + "-server.csr",
                               "-subj", "/CN=127.0.0.1"}) &&
           openssl({"x509", "-req", "-in", base + "-server.csr", "-CA", base + "-ca.crt", "-CAkey",
                    base + "-ca.key", "-CAcreateserial", "-out", base + "-server.crt", "-days", "2",
                    "-extfile", base + ".ext"});
}

} // namespace

// hv7140k publish against the simulator and a mosquitto broker started by the test: what a
// subscriber sees, and readings kept through a broker's outage and the gateway's restart.
class PublishTest : public QObject
{
    Q_OBJECT

private slots:
    void statesDiscoveryAndAvailability()
    {
        Broker broker;
        QVERIFY(broker.start());
        Subscriber early(broker.port());
        // The gateway starts only after the subscription stands. States are not retained by
        // default, so one published earlier would be lost to this subscriber.
        QVERIFY(QTest::qWaitFor([&] { return early.subscribed(); }, 10000));
        auto sensor = SensorProcess::simulator({});
        CliProcess gateway({"publish", "--broker", broker.url(), "-p", sensor->devicePath(),
                            "--interval", "100", "--name", "1=top"});
        const QString state = QStringLiteral("hv7140k/top/state");
        // Three states, so that the check for ascending times further down has pairs to compare.
        QVERIFY2(QTest::qWaitFor([&] { return early.on(state).size() >= 3; }, 30000),
                 gateway.diagnosis());
        const Subscriber::Message first = early.on(state).first();
        // The subscription asks for QoS 1 and a broker delivers at the lower of the two levels, so
        // a 1 here shows that the gateway did not publish at 0.
        QCOMPARE(first.qos, 1);
        const QJsonObject reading = QJsonDocument::fromJson(first.payload).object();
        QCOMPARE(reading[QStringLiteral("station")].toInt(), 1);
        QCOMPARE(reading[QStringLiteral("status")].toString(), QStringLiteral("ok"));
        // A number, where a sensor that does not answer has null.
        QVERIFY(reading[QStringLiteral("moisture_percent")].isDouble());
        QVERIFY(ascending(timesOf(early.on(state))));

        // What is retained, as a subscriber that comes later sees it.
        Subscriber late(broker.port());
        QString availability;
        // The availability topic contains the host's name, so it is found by its ending and kept
        // for the checks that follow. Retained messages come one by one, hence the wait for both
        // topics.
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const Subscriber::Message &m : late.messages())
                    if (m.topic.endsWith(QLatin1String("/availability")))
                        availability = m.topic;
                return !availability.isEmpty() &&
                       endingWith(late, QStringLiteral("/top_temperature/config")).size() == 1;
            },
            10000));
        // A broker sets this flag on what it had stored when the subscription was made, not on
        // what it passes on live, so it proves that the message was retained.
        QVERIFY(late.on(availability).first().retained);
        QCOMPARE(late.on(availability).first().payload, QByteArray("online"));
        // value(0) gives an empty message if none was heard, so the checks below fail instead of
        // reading past the list's end.
        const Subscriber::Message config =
            endingWith(late, QStringLiteral("/top_moisture/config")).value(0);
        QVERIFY(config.topic.startsWith(QLatin1String("homeassistant/sensor/hv7140k_")));
        QVERIFY(config.retained);
        const QJsonObject discovery = QJsonDocument::fromJson(config.payload).object();
        // Compared with the topic the states were really heard on, so the config and the
        // publishing cannot drift apart unnoticed.
        QCOMPARE(discovery[QStringLiteral("state_topic")].toString(), state);
        QCOMPARE(discovery[QStringLiteral("device_class")].toString(), QStringLiteral("moisture"));
        QCOMPARE(discovery[QStringLiteral("state_class")].toString(),
                 QStringLiteral("measurement"));
        QCOMPARE(discovery[QStringLiteral("availability_topic")].toString(), availability);
        QCOMPARE(discovery[QStringLiteral("device")].toObject()[QStringLiteral("model")].toString(),
                 QStringLiteral("HV7140K"));

        // Killed, the gateway says nothing; the broker's last will says it is offline.
        gateway.kill();
        // The subscriber has "online" from before as its first message on the topic; the will
        // arrives after it, so the last one is looked at.
        QVERIFY(QTest::qWaitFor(
            [&] { return late.on(availability).last().payload == QByteArray("offline"); }, 30000));
    }

    // A line is named in topics by what it was given as, or by its device's own name; the
    // gateway's id, unless given, by the host's name without its domain and the line.
    void lineNamedAsGiven_data()
    {
        QTest::addColumn<bool>("byPortName");
        QTest::newRow("a window's port, COM1, that leads to a pty") << true;
        QTest::newRow("a pty's path") << false;
    }

    void lineNamedAsGiven()
    {
        QFETCH(bool, byPortName);
        Broker broker;
        QVERIFY(broker.start());
        Subscriber subscriber(broker.port());
        QVERIFY(QTest::qWaitFor([&] { return subscriber.subscribed(); }, 10000));
        // Set up before the gateway starts, as the link for COM1 has to be there when the gateway
        // looks the port up.
        const SettingsSandbox sandbox;
        auto sensor = SensorProcess::simulator({});
        sandbox.linkPort(1, sensor->devicePath());
        // The port is given in lower case while the topic is expected with "COM1", so the test
        // also covers how the name is normalised.
        CliProcess gateway({"publish", "--broker", broker.url(), "-p",
                            byPortName ? QStringLiteral("com1") : sensor->devicePath(), "--count",
                            "1", "--no-discovery"});
        QVERIFY2(gateway.finish() && gateway.exitCode() == 0, gateway.diagnosis());
        const QString level = byPortName ? QStringLiteral("COM1") : ptyLevel(sensor->devicePath());
        // The gateway has ended by now, but the broker passes its messages on over another
        // connection, so they may arrive a little later.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return !subscriber.on(QStringLiteral("hv7140k/%1_1/state").arg(level))
                                     .isEmpty();
                     },
                     10000),
                 gateway.diagnosis());
        // The part before the first dot: a host called "pi.local" on COM1 gives the topic
        // "hv7140k/pi-COM1/availability".
        const QString host = QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0);
        const QString availability = QStringLiteral("hv7140k/%1-%2/availability").arg(host, level);
        QVERIFY2(QTest::qWaitFor([&] { return !subscriber.on(availability).isEmpty(); }, 10000),
                 qPrintable(availability));
    }

    void aProfileWithADeadSensor()
    {
        Broker broker;
        QVERIFY(broker.start());
        Subscriber subscriber(broker.port());
        QVERIFY(QTest::qWaitFor([&] { return subscriber.subscribed(); }, 10000));
        // Every third reply lost, and the stations polled in turn: station 3 never answers.
        auto sensor = SensorProcess::simulator({"--station", "1-3", "--fault", "silent/3"});
        // Shared by both runs, as the removal has to be given the same line, stations and names to
        // arrive at the same discovery topics.
        const QStringList line{"--broker", broker.url(), "-p",     sensor->devicePath(),
                               "-a",       "1-3",        "--name", "1=a,2=b,3=c"};
        // The replies lost are numbers 3, 6, 9 and so on, and the stations are asked in the order
        // 1, 2, 3, so the losses fall on station 3. An extra exchange in a round would shift them
        // to another station.
        CliProcess gateway(QStringList{"publish", "--interval", "50", "-r", "0", "-t", "150"} +
                           line);
        // A second state from station 3 means that the stations have been gone through twice.
        QVERIFY2(
            QTest::qWaitFor([&] { return subscriber.on("hv7140k/c/state").size() >= 2; }, 30000),
            gateway.diagnosis());
        gateway.interrupt();
        QVERIFY2(gateway.finish(), gateway.diagnosis());
        for (const char *name : {"a", "b"})
            for (const Subscriber::Message &m :
                 subscriber.on(QStringLiteral("hv7140k/%1/state").arg(QLatin1String(name))))
                QCOMPARE(QJsonDocument::fromJson(m.payload).object()["status"].toString(),
                         QStringLiteral("ok"));
        const QJsonObject dead =
            QJsonDocument::fromJson(subscriber.on("hv7140k/c/state").first().payload).object();
        QCOMPARE(dead["station"].toInt(), 3);
        QCOMPARE(dead["status"].toString(), QStringLiteral("timeout"));
        // The key has to be there with a null value; isNull() is false for a key that is absent.
        QVERIFY(dead["moisture_percent"].isNull());

        // Taken out of Home Assistant again: empty retained configs, and nothing polled.
        const qsizetype mark = sensor->mark();
        CliProcess removal(QStringList{"publish", "--remove-discovery"} + line);
        QVERIFY2(removal.finish() && removal.exitCode() == 0, removal.diagnosis());
        // The configs of the first run were heard before, so the removal is recognised by the last
        // message on the topic being empty.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto configs =
                    endingWith(subscriber, QStringLiteral("/c_temperature/config"));
                return !configs.isEmpty() && configs.last().payload.isEmpty();
            },
            10000));
        // The wait above has shown that the removal did its work; this shows that it did so
        // without a byte on the line.
        QCOMPARE(sensor->receivedSince(mark), QByteArray());
    }

    // Two fields on one broker, their sensors named alike: each gateway keeps its connection, and
    // Home Assistant gets a device and entities of each.
    void twoGatewaysOnOneBroker()
    {
        Broker broker;
        QVERIFY(broker.start());
        Subscriber subscriber(broker.port());
        QVERIFY(QTest::qWaitFor([&] { return subscriber.subscribed(); }, 10000));
        auto north = SensorProcess::simulator({});
        auto south = SensorProcess::simulator({});
        // The sensors get the same name on purpose. The id and the topic prefix are what differ,
        // so they alone have to keep the topics and ids apart.
        const auto gateway = [&](const SensorProcess &sensor, const QString &id) {
            return std::make_unique<CliProcess>(QStringList{
                "publish", "--broker", broker.url(), "-p", sensor.devicePath(), "--interval", "100",
                "--name", "1=10cm", "--gateway-id", id, "--topic-prefix", id});
        };
        const auto first = gateway(*north, QStringLiteral("north"));
        const auto second = gateway(*south, QStringLiteral("south"));
        // Ten states of each give a clash of the two connections time to show: a broker closes the
        // older of two clients with one id, and the gateways would report it.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return subscriber.on("north/10cm/state").size() >= 10 &&
                                subscriber.on("south/10cm/state").size() >= 10;
                     },
                     30000),
                 first->diagnosis() + second->diagnosis());
        for (const auto *process : {first.get(), second.get()})
            QVERIFY2(!process->err().contains(QLatin1String("the broker went")),
                     process->diagnosis());

        const QList<Subscriber::Message> configs =
            endingWith(subscriber, QStringLiteral("/10cm_moisture/config"));
        // One config from each gateway. If the ids did not tell them apart, both would be on one
        // topic.
        QCOMPARE(configs.size(), 2);
        QVERIFY(configs[0].topic != configs[1].topic);
        const QJsonObject a = jsonOf(configs[0]);
        const QJsonObject b = jsonOf(configs[1]);
        QVERIFY(a["unique_id"].toString() != b["unique_id"].toString());
        QVERIFY(a["device"].toObject()["identifiers"] != b["device"].toObject()["identifiers"]);
        QVERIFY(a["availability_topic"].toString() != b["availability_topic"].toString());
        // The first level is the topic prefix and the second the gateway's id, which are the same
        // word here.
        QCOMPARE(subscriber.on("north/north/availability").value(0).payload, QByteArray("online"));
        QCOMPARE(subscriber.on("south/south/availability").value(0).payload, QByteArray("online"));

        // Each gateway's device with three entities, and its sensor's with two values and four
        // of its line's health; all as Home Assistant takes them, no id used twice.
        QList<DiscoveredConfig> all;
        // Per gateway 3 entities of its own, 2 values and 4 of health make 9, and two gateways 18.
        // The assignment inside the condition keeps the list that met it for the checks below.
        QVERIFY(QTest::qWaitFor([&] { return (all = configsOf(subscriber)).size() == 18; }, 10000));
        // Both gateways' configs go into one call, as the uniqueness of ids is judged within a
        // call.
        const QStringList objections =
            homeAssistantObjections(QStringLiteral("homeassistant"), all);
        QVERIFY2(objections.isEmpty(), qPrintable(objections.join(QLatin1Char('\n'))));
        for (const DiscoveredConfig &c : std::as_const(all))
            QVERIFY2(!QJsonDocument::fromJson(c.payload).object()["device"].toObject().contains(
                         "serial_number"),
                     qPrintable(c.topic));
    }

    // Two gateways with one id on one broker: it closes each for the other in turn. Each is
    // told so once, with the cure.
    void aTakeoverIsToldOnce()
    {
        Broker broker;
        QVERIFY(broker.start());
        auto north = SensorProcess::simulator({});
        auto south = SensorProcess::simulator({});
        // Both use the id "twin", so the broker takes the second for a reconnect of the first and
        // closes the older connection; when that one comes back, it pushes out the other.
        const auto gateway = [&](const SensorProcess &sensor) {
            return std::make_unique<CliProcess>(
                QStringList{"publish", "--broker", broker.url(), "-p", sensor.devicePath(),
                            "--interval", "1000", "--no-discovery", "--gateway-id", "twin"});
        };
        const auto first = gateway(*north);
        const auto second = gateway(*south);
        const QString told = QStringLiteral("give each gateway its own --gateway-id");
        // Waiting for four losses gives the advice the chance to be repeated; checked after the
        // first loss, a count of one would prove little.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return first->err().contains(told) && second->err().contains(told) &&
                                first->err().count(QLatin1String("the broker went")) >= 4;
                     },
                     60000),
                 first->diagnosis() + second->diagnosis());
        for (const auto *process : {first.get(), second.get()})
            QVERIFY2(process->err().count(told) == 1, process->diagnosis());
    }

    // The check of the configs finds what Home Assistant would not take, as the gateway's
    // configs once were.
    void homeAssistantsRulesRefuse_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("objection");
        // A config that meets every rule, in short forms, so that the expansion is exercised too.
        // Each row spoils one thing in it or in its topic.
        const QByteArray good =
            R"({"name":"M","uniq_id":"a_m","stat_t":"p/a/state","dev":{"ids":["a"]},"o":{"name":"x"}})";
        // The copy is needed because replace() changes the array it is called on, and the good one
        // serves the other rows.
        QTest::newRow("the deprecated object_id")
            << "homeassistant/sensor/a/m/config"
            << QByteArray(good).replace("\"name\":\"M\"", "\"name\":\"M\",\"object_id\":\"a_m\"")
            << "takes no \"object_id\"";
        QTest::newRow("no origin")
            << "homeassistant/sensor/a/m/config"
            << QByteArray(good).replace(",\"o\":{\"name\":\"x\"}", "") << "no origin";
        // "moisture" is a known class whose one unit is "%", so the objection comes from the unit
        // and not from the class.
        QTest::newRow("a unit its class does not take")
            << "homeassistant/sensor/a/m/config"
            << QByteArray(good).replace(
                   "\"name\":\"M\"",
                   "\"name\":\"M\",\"dev_cla\":\"moisture\",\"unit_of_meas\":\"g\"")
            << "takes no unit";
        // The payload is good and the dot in "a.b" is the fault, as a level takes letters, digits,
        // "_" and "-".
        QTest::newRow("a level a topic cannot have")
            << "homeassistant/sensor/a.b/m/config" << good << "not a discovery topic";
    }

    void homeAssistantsRulesRefuse()
    {
        QFETCH(QString, topic);
        QFETCH(QByteArray, payload);
        QFETCH(QString, objection);
        const QStringList objections = homeAssistantObjections("homeassistant", {{topic, payload}});
        // Exactly one objection: the right one must be there, and the rest of the config must not
        // raise others.
        QVERIFY2(objections.size() == 1 && objections.first().contains(objection),
                 qPrintable(objections.join(QLatin1Char('\n'))));
    }

    // expire_after from the interval or --stale-after, and states retained only when asked.
    void staleAfterAndRetainedStates_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("expireAfter"); // 0: none
        QTest::addColumn<bool>("retained");
        // At the 100 ms polling of the test, three intervals would be 0.3 s; 30 seconds are
        // expected instead. In the next row 600000 ms are 600 s, and the 1800 expected are three
        // times that.
        QTest::newRow("by default") << QStringList() << 30 << false;
        QTest::newRow("of ten minutes' polling, retained")
            << QStringList{"--interval", "600000", "--retain-state"} << 1800 << true;
        QTest::newRow("given, retained")
            << QStringList{"--stale-after", "5", "--retain-state"} << 5 << true;
        QTest::newRow("never") << QStringList{"--stale-after", "0"} << 0 << false;
    }

    void staleAfterAndRetainedStates()
    {
        QFETCH(QStringList, options);
        QFETCH(int, expireAfter);
        QFETCH(bool, retained);
        Broker broker;
        QVERIFY(broker.start());
        auto sensor = SensorProcess::simulator({});
        // The row's options come last, so its "--interval 600000" is to override the 100 given
        // here. That row needs its retained state: with one reading in ten minutes, a subscriber
        // that missed the first would wait too long.
        CliProcess gateway(QStringList{"publish", "--broker", broker.url(), "-p",
                                       sensor->devicePath(), "--interval", "100", "--name",
                                       "1=top"} +
                           options);
        Subscriber early(broker.port());
        QVERIFY2(QTest::qWaitFor([&] { return !early.on("hv7140k/top/state").isEmpty(); }, 30000),
                 gateway.diagnosis());
        // A subscriber that comes later is given what is retained first.
        Subscriber late(broker.port());
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return !late.on("hv7140k/top/state").isEmpty() &&
                                !endingWith(late, QStringLiteral("/top_moisture/config")).isEmpty();
                     },
                     30000),
                 gateway.diagnosis());
        // The first message decides. If the state was stored, it comes with the flag set; if not,
        // the first one heard is a live one without it.
        QCOMPARE(late.on("hv7140k/top/state").first().retained, retained);
        const QJsonObject config =
            jsonOf(endingWith(late, QStringLiteral("/top_moisture/config")).first());
        QCOMPARE(config["expire_after"].toInt(), expireAfter);
        // toInt() gives 0 for an absent key too, so this tells "no expire_after" from one that is
        // 0, which Home Assistant would refuse.
        QCOMPARE(config.contains("expire_after"), expireAfter > 0);
    }

    // A technician sees a bad line from the dashboard: each sensor's share of good exchanges,
    // its time-outs and CRC errors and the median latency, under a device for the gateway.
    void lineHealthAndTheGatewayDevice()
    {
        Broker broker;
        QVERIFY(broker.start());
        Subscriber subscriber(broker.port());
        QVERIFY(QTest::qWaitFor([&] { return subscriber.subscribed(); }, 10000));
        // Both faults occur within 24 exchanges. They coincide at multiples of 12, so the test
        // does not assume how many of each there are but compares with the gateway's own summary.
        auto sensor = SensorProcess::simulator({"--fault", "bad-crc/3", "--fault", "silent/4"});
        CliProcess gateway({"publish", "--broker", broker.url(), "-p", sensor->devicePath(),
                            "--interval", "50", "-r", "0", "-t", "150", "--count", "24", "--name",
                            "1=top", "--gateway-id", "field"});
        QVERIFY2(gateway.finish(), gateway.diagnosis());
        QVERIFY2(
            QTest::qWaitFor([&] { return subscriber.on("hv7140k/top/health").size() >= 2; }, 10000),
            gateway.diagnosis());
        // At the first reading, and the last 24 at the end.
        const QJsonObject first = jsonOf(subscriber.on("hv7140k/top/health").first());
        // Health comes with the first reading already, so a dashboard need not wait for a full
        // count.
        QCOMPARE(first["readings"].toInt(), 1);
        const QJsonObject health = jsonOf(subscriber.on("hv7140k/top/health").last());
        QCOMPARE(health["readings"].toInt(), 24);
        const int timeouts = health["timeouts"].toInt();
        const int crcErrors = health["crc_errors"].toInt();
        QVERIFY2(timeouts > 0 && crcErrors > 0, subscriber.on("hv7140k/top/health").last().payload);
        // The tally's own figures, as the summary gives them.
        QCOMPARE(timeouts, counted(gateway.err(), QStringLiteral("timeout")));
        QCOMPARE(crcErrors, counted(gateway.err(), QStringLiteral("crc")));
        // A percentage rounded to one decimal: 13 answered of 24 is 541.67 per mille, rounded to
        // 542, so 54.2.
        QCOMPARE(health["good_percent"].toDouble(),
                 std::round(1000.0 * counted(gateway.err(), QStringLiteral("answered")) / 24) / 10);
        QVERIFY(health["latency_median_ms"].toDouble() > 0);

        const QJsonObject own = jsonOf(subscriber.on("hv7140k/field/gateway").value(0));
        QCOMPARE(own["baud"].toInt(), 9600);
        // The interval was given as 50 ms and is published in seconds.
        QCOMPARE(own["interval_s"].toDouble(), 0.05);
        QVERIFY(own["line"].toString().contains(sensor->devicePath()));
        const QJsonObject line =
            jsonOf(subscriber.on("homeassistant/sensor/hv7140k_field/line/config").value(0));
        QCOMPARE(line["entity_category"].toString(), QStringLiteral("diagnostic"));
        const QJsonObject latency =
            jsonOf(subscriber.on("homeassistant/sensor/hv7140k_field/top_latency/config").value(0));
        QCOMPARE(latency["entity_category"].toString(), QStringLiteral("diagnostic"));
        QCOMPARE(latency["state_topic"].toString(), QStringLiteral("hv7140k/top/health"));
        // The sensor's device points to the gateway's by its identifier; if the two differed, Home
        // Assistant could not show the sensor as connected through the gateway.
        QCOMPARE(latency["device"].toObject()["via_device"],
                 line["device"].toObject()["identifiers"].toArray().first());
    }

    void readingsKeptWhileTheBrokerIsAway()
    {
        // Not started yet, but its port is already chosen, so the gateway can be given the address
        // of a broker that will come.
        Broker broker;
        auto sensor = SensorProcess::simulator({});
        // Taken before the gateway starts, so that no exchange is missed in the count.
        const qsizetype mark = sensor->mark();
        QTemporaryDir spool;
        CliProcess gateway({"publish", "--broker", broker.url(), "-p", sensor->devicePath(),
                            "--interval", "50", "--spool", spool.path(), "--no-discovery"});
        // Ten readings with nobody listening, the number that the summary must at least show as
        // spooled later on.
        QVERIFY2(QTest::qWaitFor([&] { return answered(*sensor, mark) >= 10; }, 30000),
                 gateway.diagnosis());
        QVERIFY(broker.start());
        Subscriber subscriber(broker.port());
        const QString state =
            QStringLiteral("hv7140k/%1_1/state").arg(ptyLevel(sensor->devicePath()));
        QVERIFY2(QTest::qWaitFor([&] { return subscriber.on(state).size() >= 15; }, 30000),
                 gateway.diagnosis());
        gateway.interrupt();
        // Exit code 0 although the broker was away at first: an outage is no failure as long as
        // nothing is left unpublished.
        QVERIFY2(gateway.finish() && gateway.exitCode() == 0, gateway.diagnosis());
        // Every reading, in order, with the time it was taken; none left behind.
        QVERIFY(ascending(timesOf(subscriber.on(state))));
        QVERIFY2(counted(gateway.err(), QStringLiteral("spooled while the broker was away")) >= 10,
                 gateway.diagnosis());
        // The space before the 0 matters: without it "10 still to publish" would match as well.
        QVERIFY2(gateway.err().contains(QLatin1String(" 0 still to publish")), gateway.diagnosis());
        // What the broker acknowledged reaches the subscriber a moment later.
        const int published = counted(gateway.err(), QStringLiteral("published"));
        // The summary's count is the measure here, as the test cannot know beforehand how many
        // readings the gateway took before it was interrupted.
        QVERIFY2(QTest::qWaitFor([&] { return subscriber.on(state).size() >= published; }, 10000),
                 gateway.diagnosis());
    }

    void brokerRestartedMidRun()
    {
        Broker broker;
        QVERIFY(broker.start());
        auto sensor = SensorProcess::simulator({});
        CliProcess gateway({"publish", "--broker", broker.url(), "-p", sensor->devicePath(),
                            "--interval", "50", "--no-discovery", "--name", "1=top"});
        // The broker is stopped only after a connection was made, so that this is an outage in
        // mid-run and not a late first connection.
        QVERIFY2(gateway.waitFor(QStringLiteral("connected to the broker")), gateway.diagnosis());
        broker.stop();
        QVERIFY2(gateway.waitFor(QStringLiteral("the broker went")), gateway.diagnosis());
        // The mark follows the gateway's notice of the loss, so the ten readings awaited next are
        // all taken during the outage.
        const qsizetype mark = sensor->mark();
        QVERIFY2(QTest::qWaitFor([&] { return answered(*sensor, mark) >= 10; }, 30000),
                 gateway.diagnosis());
        // Taken just before the broker is started again. A state with a later time was measured
        // after that, so hearing one as the latest shows that the gateway has gone back to live
        // readings.
        const QDateTime away = QDateTime::currentDateTime();
        QVERIFY(broker.start());
        // Readings taken while it was away arrive after it is back, older than its return.
        Subscriber subscriber(broker.port());
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const QList<QDateTime> times = timesOf(subscriber.on("hv7140k/top/state"));
                         return !times.isEmpty() && times.last() > away;
                     },
                     60000),
                 gateway.diagnosis());
        gateway.interrupt();
        QVERIFY2(gateway.finish() && gateway.exitCode() == 0, gateway.diagnosis());
        // A single stop must count as one outage, however many attempts to reconnect it took.
        QVERIFY2(gateway.err().contains(QLatin1String("1 broker outage(s)")), gateway.diagnosis());
        QVERIFY2(gateway.err().contains(QLatin1String(" 0 still to publish")), gateway.diagnosis());
    }

    void spoolSurvivesARestartOfTheGateway()
    {
        Broker broker;
        auto sensor = SensorProcess::simulator({});
        const qsizetype mark = sensor->mark();
        QTemporaryDir spool;
        // Both runs share the broker, the line and the spool folder, and differ in the interval
        // alone, so the second finds what the first left.
        const QStringList common{"publish",    "--broker",           broker.url(),
                                 "-p",         sensor->devicePath(), "--spool",
                                 spool.path(), "--no-discovery"};
        CliProcess away(common + QStringList{"--interval", "50"});
        // Seven answers are awaited but five kept readings required below, which leaves room for
        // an answer that had not become a reading when the signal came.
        QVERIFY2(QTest::qWaitFor([&] { return answered(*sensor, mark) >= 7; }, 30000),
                 away.diagnosis());
        ::kill(pid_t(away.processId()), SIGTERM);
        // Readings left to publish, though kept for the next run, fail this one.
        QVERIFY2(away.finish() && away.exitCode() == 4, away.diagnosis());
        // The number the first run reports is what the second run has to deliver, neither a fixed
        // count nor an estimate.
        const int kept = counted(away.err(), QStringLiteral("still to publish"));
        QVERIFY2(kept >= 5, away.diagnosis());

        QVERIFY(broker.start());
        Subscriber subscriber(broker.port());
        QVERIFY(QTest::qWaitFor([&] { return subscriber.subscribed(); }, 10000));
        const QDateTime restarted = QDateTime::currentDateTime();
        // With a minute between readings, the second run takes a single one within the 30 s of the
        // wait, so kept + 1 states are expected.
        CliProcess back(common + QStringList{"--interval", "60000"});
        const QString state =
            QStringLiteral("hv7140k/%1_1/state").arg(ptyLevel(sensor->devicePath()));
        QVERIFY2(QTest::qWaitFor([&] { return subscriber.on(state).size() >= kept + 1; }, 30000),
                 back.diagnosis());
        const QList<QDateTime> times = timesOf(subscriber.on(state));
        QVERIFY(ascending(times));
        // The kept readings come first, at indexes 0 to kept - 1, with the times they were taken
        // at in the first run; the new one follows.
        QVERIFY(times[kept - 1] < restarted);
        QVERIFY2(back.err().contains(QStringLiteral("%1 reading(s) of an earlier run").arg(kept)),
                 back.diagnosis());
    }

    // More readings than --spool-max while the broker is away: the oldest go, from memory, and
    // in the file they are marked done; after a restart the newest are published, each once.
    void spoolBoundDropsTheOldest()
    {
        Broker broker; // not started yet
        auto sensor = SensorProcess::simulator({});
        const qsizetype mark = sensor->mark();
        QTemporaryDir spool;
        const QStringList common{"publish", "--broker",   broker.url(),  "-p", sensor->devicePath(),
                                 "--spool", spool.path(), "--spool-max", "5",  "--no-discovery",
                                 "--name",  "1=top"};
        CliProcess away(common + QStringList{"--interval", "20"});
        // With 20 readings and room for 5, about 15 have to go. The check below asks for 10, so
        // that it does not depend on the last few being stored in time.
        QVERIFY2(QTest::qWaitFor([&] { return answered(*sensor, mark) >= 20; }, 30000),
                 away.diagnosis());
        away.interrupt();
        QVERIFY2(away.finish() && away.exitCode() == 4, away.diagnosis());
        QVERIFY2(counted(away.err(), QStringLiteral("dropped from the spool")) >= 10,
                 away.diagnosis());
        // The bound is used in full: exactly the five newest readings remain, not fewer.
        QVERIFY2(away.err().contains(QLatin1String(" 5 still to publish")), away.diagnosis());
        QVERIFY2(away.err().contains(QLatin1String("--spool-max keeps more")), away.diagnosis());
        // The dropped stay in the file, below the done mark, until it holds 100 lines more.
        QFile file(spool.filePath(QStringLiteral("spool")));
        QFile done(spool.filePath(QStringLiteral("spool.done")));
        QVERIFY(file.open(QIODevice::ReadOnly) && done.open(QIODevice::ReadOnly));
        QByteArrayList lines = file.readAll().split('\n');
        // The file ends with a line end, so the split leaves an empty last piece. If the last line
        // were cut short, that piece would hold its beginning.
        QCOMPARE(lines.takeLast(), QByteArray());
        QVERIFY(lines.size() <= 5 + 100);
        // The done file holds one number, the first that is still to be published. Lines that
        // start with a smaller number are finished, though they are still in the spool.
        const qint64 firstUndone = done.readAll().trimmed().toLongLong();
        QByteArrayList kept;
        // A line is its number, a tab and more, with the reading's payload at the end; the numbers
        // are compared as integers, not as text.
        for (const QByteArray &line : lines)
            if (line.split('\t').first().toLongLong() >= firstUndone)
                kept << line;
        QCOMPARE(kept.size(), 5);
        // The five undone lines must be the last five in the file, which shows that it was the
        // oldest readings that were dropped.
        QCOMPARE(lines.mid(lines.size() - kept.size()), kept);

        QVERIFY(broker.start());
        Subscriber subscriber(broker.port());
        QVERIFY(QTest::qWaitFor([&] { return subscriber.subscribed(); }, 10000));
        CliProcess back(common + QStringList{"--interval", "60000"});
        const QString state = QStringLiteral("hv7140k/top/state");
        // Five kept readings and the first of this run make six; the next would come a minute
        // later.
        QVERIFY2(QTest::qWaitFor([&] { return subscriber.on(state).size() >= 6; }, 30000),
                 back.diagnosis());
        back.interrupt();
        QVERIFY2(back.finish() && back.exitCode() == 0, back.diagnosis());
        QVERIFY2(back.err().contains(QLatin1String("5 reading(s) of an earlier run")),
                 back.diagnosis());
        const QList<Subscriber::Message> states = subscriber.on(state);
        // The payload published must be the one stored, byte for byte, and in the same order, so
        // it is compared with the end of the line in the spool.
        for (qsizetype i = 0; i < kept.size(); ++i)
            QVERIFY2(kept[i].endsWith(states[i].payload), states[i].payload.constData());
        // Nothing twice, and nothing of the earlier runs on the next start.
        QVERIFY(ascending(timesOf(states)));
        // A third run on the same spool. The second run published everything, so this one must
        // report nothing left from before.
        CliProcess third(common + QStringList{"--count", "1"});
        QVERIFY2(third.finish() && third.exitCode() == 0, third.diagnosis());
        QVERIFY2(!third.err().contains(QLatin1String("of an earlier run")), third.diagnosis());
        // Compared with the list copied before the third run, so the wait ends when that run's
        // reading has arrived.
        QVERIFY2(
            QTest::qWaitFor([&] { return subscriber.on(state).size() > states.size(); }, 10000),
            third.diagnosis());
        // Covers the second and third run together: a reading sent again by the third would break
        // the strict order of times.
        QVERIFY(ascending(timesOf(subscriber.on(state))));
    }

    // The spool on a full file system: told once, the readings kept in memory, the spool written
    // again once there is room, and every reading published once the broker is back.
    void spoolOnAFullFileSystem()
    {
        FullFileSystem small;
        if (!small.isMounted())
            QSKIP(qPrintable(small.whyNot()));
        // Filled before the gateway starts, so that the spool cannot be written from the
        // beginning.
        QVERIFY(small.fill());
        Broker broker; // not started yet
        auto sensor = SensorProcess::simulator({});
        const qsizetype mark = sensor->mark();
        CliProcess gateway({"publish", "--broker", broker.url(), "-p", sensor->devicePath(),
                            "--interval", "50", "--spool", small.path() + QStringLiteral("/spool"),
                            "--no-discovery"});
        QVERIFY2(gateway.waitFor(QStringLiteral("cannot be written")), gateway.diagnosis());
        // The gateway has to go on polling while the spool fails; these ten readings exist in its
        // memory alone until there is room.
        QVERIFY2(QTest::qWaitFor([&] { return answered(*sensor, mark) >= 10; }, 30000),
                 gateway.diagnosis());
        // Room is made while the broker is still away, so the readings held in memory have to
        // reach the spool and not the broker.
        QVERIFY(small.free());
        QVERIFY2(gateway.waitFor(QStringLiteral("is written again")), gateway.diagnosis());
        // The least number that must be published in the end. It is taken before the broker starts
        // and includes the readings from the time the file system was full.
        const qsizetype beforeTheBroker = answered(*sensor, mark);
        QVERIFY(broker.start());
        QVERIFY2(gateway.waitFor(QStringLiteral("connected to the broker")), gateway.diagnosis());
        gateway.interrupt();
        QVERIFY2(gateway.finish() && gateway.exitCode() == 0, gateway.diagnosis());
        // One message for the failure and one for the recovery, although several readings met the
        // full file system in between.
        QVERIFY2(gateway.err().count(QLatin1String("cannot be written")) == 1 &&
                     gateway.err().count(QLatin1String("is written again")) == 1,
                 gateway.diagnosis());
        QVERIFY2(counted(gateway.err(), QStringLiteral("published")) >= beforeTheBroker,
                 gateway.diagnosis());
        QVERIFY2(gateway.err().contains(QLatin1String(" 0 dropped from the spool, 0 still to "
                                                      "publish")),
                 gateway.diagnosis());
    }

    // A broker whose access rules deny the state topic says so for each reading, in MQTT 5:
    // told once with the topic and the reason, counted, and the run fails.
    void readingsRefusedByTheBrokersAccessRules()
    {
        // The folder exists as soon as the object does, so the rules can be written before start()
        // names them in the configuration.
        Broker broker;
        const QString rules = broker.folder() + QStringLiteral("/acl");
        QFile file(rules);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Rules before any user line apply to anonymous clients. Writing is allowed on the
        // availability topic alone, so "hv7140k/top/state" is refused, while reading is open to
        // everyone.
        file.write("topic write hv7140k/+/availability\ntopic read #\n");
        file.close();
        QVERIFY(broker.start(QStringLiteral("acl_file %1\n").arg(rules).toUtf8()));
        auto sensor = SensorProcess::simulator({});
        CliProcess gateway({"publish", "--broker", broker.url(), "-p", sensor->devicePath(),
                            "--interval", "50", "--count", "3", "--no-discovery", "--name",
                            "1=top"});
        QVERIFY2(gateway.finish() && gateway.exitCode() == 4, gateway.diagnosis());
        // Three readings are refused but the message appears once. The reason can be given because
        // in MQTT 5 the answer to a QoS 1 message carries a reason code.
        QVERIFY2(gateway.err().count(QLatin1String(
                     "the broker refused the reading on hv7140k/top/state: Not authorized "
                     "(MQTT reason code 135)")) == 1,
                 gateway.diagnosis());
        // The refused readings have a count of their own and must not be among the published ones.
        QVERIFY2(gateway.err().contains(QLatin1String(" 0 published,")) &&
                     gateway.err().contains(QLatin1String("3 refused by the broker")),
                 gateway.diagnosis());
    }

    // A broker of MQTT 3.1.1 only refuses MQTT 5: the gateway says so once, and speaks 3.1.1.
    void brokerOfAnOlderMqtt()
    {
        Broker broker;
        QVERIFY(broker.start());
        // This connects to the real broker and not to the front, so what it hears has passed
        // through the front from the gateway.
        Subscriber subscriber(broker.port());
        QVERIFY(QTest::qWaitFor([&] { return subscriber.subscribed(); }, 10000));
        // The front is served by this thread's event loop, so the waits while the gateway runs
        // have to keep that loop going.
        OlderBrokerFront older(broker.port());
        auto sensor = SensorProcess::simulator({});
        CliProcess gateway({"publish", "--broker",
                            QStringLiteral("mqtt://127.0.0.1:%1").arg(older.port()), "-p",
                            sensor->devicePath(), "--interval", "50", "--count", "3",
                            "--no-discovery", "--name", "1=top"});
        QVERIFY2(gateway.finish() && gateway.exitCode() == 0, gateway.diagnosis());
        QVERIFY2(gateway.err().count(QLatin1String("does not speak MQTT 5")) == 1,
                 gateway.diagnosis());
        // One refusal means that the gateway did not try MQTT 5 again after the first answer.
        QCOMPARE(older.refused(), 1);
        // The refusal is part of agreeing on a protocol, so it must not be counted as an outage.
        QVERIFY2(gateway.err().contains(QLatin1String("0 broker outage(s)")), gateway.diagnosis());
        QVERIFY2(
            QTest::qWaitFor([&] { return subscriber.on("hv7140k/top/state").size() == 3; }, 10000),
            gateway.diagnosis());
    }

    // Nothing listens where the broker should be: said at once, and once while the reason stays
    // the same; an outage; readings left unpublished fail the run.
    void brokerNeverReachable()
    {
        auto sensor = SensorProcess::simulator({});
        // The port was free a moment ago and no broker is started on it, so a connection is
        // refused at once and does not run into a time-out.
        CliProcess gateway(
            {"publish", "--broker", QStringLiteral("mqtt://127.0.0.1:%1").arg(Broker::freePort()),
             "-p", sensor->devicePath(), "--interval", "50", "--count", "3", "--no-discovery"});
        QVERIFY2(gateway.finish() && gateway.exitCode() == 4, gateway.diagnosis());
        // One message in the whole run, and it must be the one of the first attempt, which shows
        // that the gateway does not wait before telling.
        QVERIFY2(gateway.err().count(QLatin1String("the broker cannot be reached")) == 1 &&
                     gateway.err().contains(QLatin1String(
                         "the broker cannot be reached (1 attempt(s) so far): Connection refused")),
                 gateway.diagnosis());
        // Three readings taken, three spooled, three left: the numbers must agree, and the time
        // without a broker counts as one outage although there was no connection to lose.
        QVERIFY2(
            gateway.err().contains(QLatin1String(" 0 published, 3 spooled")) &&
                gateway.err().contains(QLatin1String("3 still to publish, 1 broker outage(s)")),
            gateway.diagnosis());
    }

    // However long the outage, the gateway is back soon after the broker: it looks for a
    // broker that is not there every second at most.
    void reconnectedSoonAfterTheBrokersReturn()
    {
        Broker broker;
        QVERIFY(broker.start());
        auto sensor = SensorProcess::simulator({});
        CliProcess gateway({"publish", "--broker", broker.url(), "-p", sensor->devicePath(),
                            "--interval", "50", "--no-discovery"});
        QVERIFY2(gateway.waitFor(QStringLiteral("connected to the broker")), gateway.diagnosis());
        broker.stop();
        QVERIFY2(gateway.waitFor(QStringLiteral("the broker went")), gateway.diagnosis());
        // Several seconds away: delays that grow with each attempt would be seconds long by now.
        const qsizetype mark = sensor->mark();
        // At 50 ms between readings, 120 of them take about 6 s.
        QVERIFY2(QTest::qWaitFor([&] { return answered(*sensor, mark) >= 120; }, 60000),
                 gateway.diagnosis());
        QVERIFY(broker.start());
        // Started after start() has returned, when the broker already listens, so the time
        // measured is the gateway's own delay.
        QElapsedTimer back;
        back.start();
        QVERIFY2(
            QTest::qWaitFor(
                [&] { return gateway.err().count(QLatin1String("connected to the broker")) == 2; },
                30000),
            gateway.diagnosis());
        // The aim is 2 s; the rest is the margin of a loaded machine.
        QVERIFY2(back.elapsed() < 3000, qPrintable(QString::number(back.elapsed())));
        gateway.interrupt();
        QVERIFY2(gateway.finish() && gateway.exitCode() == 0, gateway.diagnosis());
    }

    void tlsWithTheBrokersCaOrAnother_data()
    {
        QTest::addColumn<QString>("ca");
        QTest::addColumn<int>("exit");
        QTest::newRow("the CA that signed the broker's certificate") << "broker" << 0;
        QTest::newRow("another CA") << "other" << 4;
    }

    void tlsWithTheBrokersCaOrAnother()
    {
        QFETCH(QString, ca);
        QFETCH(int, exit);
        Broker broker;
        // Both sets lie in the same folder and are made in the same way, so the rows differ in
        // nothing but the CA the gateway is told to trust.
        QVERIFY(makeCertificates(broker.folder(), QStringLiteral("broker")) &&
                makeCertificates(broker.folder(), QStringLiteral("other")));
        // A second port, as the plain listener of the configuration stays for the subscriber.
        const int tlsPort = Broker::freePort();
        const QString base = broker.folder() + QStringLiteral("/broker");
        // The extra lines come after the broker's own, so the certificate options belong to the
        // listener they follow and the plain one is left without TLS. The base path fills in all
        // three file names.
        QVERIFY(broker.start(QStringLiteral("listener %1 127.0.0.1\ncafile %2-ca.crt\n"
                                            "certfile %2-server.crt\nkeyfile %2-server.key\n")
                                 .arg(tlsPort)
                                 .arg(base)
                                 .toUtf8()));
        Subscriber subscriber(broker.port());
        QVERIFY(QTest::qWaitFor([&] { return subscriber.subscribed(); }, 10000));
        auto sensor = SensorProcess::simulator({});
        CliProcess gateway({"publish", "--broker",
                            QStringLiteral("mqtts://127.0.0.1:%1").arg(tlsPort), "--cafile",
                            broker.folder() + "/" + ca + "-ca.crt", "-p", sensor->devicePath(),
                            "--interval", "100", "--name", "1=top"});
        // A gateway that is accepted would run on, so it is interrupted after a first state. With
        // the wrong CA it has to give up by itself, so it is only waited for.
        if (exit == 0) {
            QVERIFY2(QTest::qWaitFor([&] { return !subscriber.on("hv7140k/top/state").isEmpty(); },
                                     30000),
                     gateway.diagnosis());
            gateway.interrupt();
        }
        QVERIFY2(gateway.finish(), gateway.diagnosis());
        QVERIFY2(gateway.exitCode() == exit, gateway.diagnosis());
        if (exit != 0)
            QVERIFY2(gateway.err().contains(QLatin1String("its TLS certificate does not verify")),
                     gateway.diagnosis());
    }

    // The password from the environment or a file's first line, whatever its line end; a file
    // others may read is warned of, a user name without a password is told.
    void password_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("told");
        // Without file contents no file is made, so the mode of this row is not used.
        QTest::newRow("a wrong one from the environment")
            << "wrong" << QByteArray() << 0 << 4 << "the broker refused the gateway: ";
        QTest::newRow("a file's first line, its owner's only")
            << "" << QByteArray("secret\nsecond line\n") << 0600 << 0 << "";
        // The line end of Windows leaves a carriage return before the newline; were it taken as
        // part of the password, the broker would refuse the gateway, and the row expects 0.
        QTest::newRow("a file of Windows, others may read it")
            << "" << QByteArray("secret\r\n") << 0644 << 0
            << "may be read by other users than its owner: chmod 600 ";
        QTest::newRow("none") << "" << QByteArray() << 0 << 4
                              << "--username gateway was given without a password";
    }

    void password()
    {
        QFETCH(QString, environment);
        QFETCH(QByteArray, file);
        QFETCH(int, mode);
        QFETCH(int, exit);
        QFETCH(QString, told);
        Broker broker;
        const QString passwords = broker.folder() + QStringLiteral("/passwords");
        // Makes the broker's password file with one user. Passing the password as an argument
        // avoids a prompt, which nobody would answer here.
        QVERIFY(QProcess::execute(QStringLiteral("/usr/bin/mosquitto_passwd"),
                                  {QStringLiteral("-b"), QStringLiteral("-c"), passwords,
                                   QStringLiteral("gateway"), QStringLiteral("secret")}) == 0);
        // Anonymous clients are refused here; otherwise the row without a password would be let in
        // and would not fail.
        QVERIFY(broker.start(QStringLiteral("password_file %1\n").arg(passwords).toUtf8(), false));
        auto sensor = SensorProcess::simulator({});
        QStringList arguments{"publish",    "--broker", broker.url(), "-p", sensor->devicePath(),
                              "--username", "gateway",  "--count",    "1",  "--no-discovery"};
        if (!file.isEmpty()) {
            const QString path = broker.folder() + QStringLiteral("/password");
            QFile password(path);
            QVERIFY(password.open(QIODevice::WriteOnly) && password.write(file) == file.size());
            password.close();
            // Set explicitly, as the mode a new file gets depends on the umask of whoever runs the
            // test.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
            arguments << QStringLiteral("--password-file") << path;
        }
        if (!environment.isEmpty())
            qputenv("HV7140K_MQTT_PASSWORD", environment.toUtf8());
        CliProcess gateway(arguments);
        // The gateway got its copy of the environment when it was started, so the variable is
        // removed at once and does not reach the rows that follow.
        qunsetenv("HV7140K_MQTT_PASSWORD");
        QVERIFY2(gateway.finish(), gateway.diagnosis());
        QVERIFY2(gateway.exitCode() == exit, gateway.diagnosis());
        // Here the absence of a warning is the point: a file that its owner alone may read must
        // not be complained about.
        if (told.isEmpty())
            QVERIFY2(!gateway.err().contains(QLatin1String("may be read")), gateway.diagnosis());
        else
            QVERIFY2(gateway.err().contains(told), gateway.diagnosis());
    }

    // With --soil the calibrated station's state holds its calibrated moisture, and its device a
    // second moisture; the other station's state has null there, and no such entity.
    void calibratedMoisture()
    {
        Broker broker;
        QVERIFY(broker.start());
        Subscriber subscriber(broker.port());
        QVERIFY(QTest::qWaitFor([&] { return subscriber.subscribed(); }, 10000));
        auto sensor = SensorProcess::simulator({"--station", "1,2"});
        QTemporaryDir dir;
        soil::Calibration calibration;
        // The constant comes first: -2 + 0.9 times the reading, so a reading of 30 becomes 25. The
        // check further down works out the same line.
        calibration.fit.coefficients = {-2, 0.9};
        calibration.fit.readingMin = 10;
        calibration.fit.readingMax = 60;
        const QString path = dir.filePath("top.json");
        // The result is negated because the function returns something that is true when writing
        // failed.
        QVERIFY(!soil::writeCalibration(path, calibration));
        CliProcess gateway({"publish", "--broker", broker.url(), "-p", sensor->devicePath(),
                            "--station", "1,2", "--interval", "100", "--name", "1=top,2=deep",
                            "--gateway-id", "field", "--soil", path});
        const QString top = QStringLiteral("hv7140k/top/state");
        const QString deep = QStringLiteral("hv7140k/deep/state");
        const QString deepTemperature =
            QStringLiteral("homeassistant/sensor/hv7140k_field/deep_temperature/config");
        // A config of the second station is awaited as well. Without it, the later check that this
        // station has no calibrated entity could pass simply because its configs had not arrived.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return !subscriber.on(top).isEmpty() && !subscriber.on(deep).isEmpty() &&
                                !subscriber.on(deepTemperature).isEmpty();
                     },
                     30000),
                 gateway.diagnosis());
        const QJsonObject calibrated =
            QJsonDocument::fromJson(subscriber.on(top).first().payload).object();
        // The expected value is computed from the reading in the same message. The tolerance
        // leaves room for a value rounded to two decimals, which is off by at most 0.005.
        QVERIFY(qAbs(calibrated.value("moisture_calibrated_percent").toDouble() -
                     (0.9 * calibrated.value("moisture_percent").toDouble() - 2)) < 0.006);
        // Compared as a JSON value, so that an absent key or a null fails and does not pass for a
        // false.
        QCOMPARE(calibrated.value("calibrated_range"), QJsonValue(true));
        const QJsonObject raw =
            QJsonDocument::fromJson(subscriber.on(deep).first().payload).object();
        // The keys are there with null, so a template that reads them finds something at either
        // station.
        QVERIFY(raw.value("moisture_calibrated_percent").isNull());
        QVERIFY(raw.value("calibrated_range").isNull());
        const QList<Subscriber::Message> configs = subscriber.on(
            QStringLiteral("homeassistant/sensor/hv7140k_field/top_moisture_calibrated/config"));
        QCOMPARE(configs.size(), 1);
        const QJsonObject config = QJsonDocument::fromJson(configs.first().payload).object();
        // The calibrated entity reads the same state topic as the plain moisture and differs in
        // the key its template picks.
        QCOMPARE(config.value("value_template").toString(),
                 QStringLiteral("{{ value_json.moisture_calibrated_percent }}"));
        QCOMPARE(config.value("state_topic").toString(), top);
        QCOMPARE(config.value("device_class").toString(), QStringLiteral("moisture"));
        QVERIFY(subscriber
                    .on(QStringLiteral(
                        "homeassistant/sensor/hv7140k_field/deep_moisture_calibrated/config"))
                    .isEmpty());
        // The gateway's 3 entities, each sensor's 6 and the calibrated one, as Home Assistant
        // takes them.
        QList<DiscoveredConfig> all;
        // The sum is 3 + 2 * 6 + 1 = 16. An entity too many at the second station would make it
        // 17, and the wait would fail.
        QVERIFY(QTest::qWaitFor([&] { return (all = configsOf(subscriber)).size() == 16; }, 10000));
        const QStringList objections =
            homeAssistantObjections(QStringLiteral("homeassistant"), all);
        QVERIFY2(objections.isEmpty(), qPrintable(objections.join(QLatin1Char('\n'))));

        // Taken out of Home Assistant, the calibrated moisture goes with the rest.
        gateway.interrupt();
        QVERIFY2(gateway.finish(), gateway.diagnosis());
        // The removal gets the calibration too, as without it the gateway would have no reason to
        // know of the calibrated entity and its config would stay.
        CliProcess removal({"publish", "--remove-discovery", "--broker", broker.url(), "-p",
                            sensor->devicePath(), "--station", "1,2", "--name", "1=top,2=deep",
                            "--gateway-id", "field", "--soil", path});
        QVERIFY2(removal.finish() && removal.exitCode() == 0, removal.diagnosis());
        QVERIFY2(QTest::qWaitFor([&] { return configsOf(subscriber).isEmpty(); }, 10000),
                 removal.diagnosis());
    }

    void soilRefusesABadCalibration_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("told");
        // Empty contents mean that no file is written, so the path leads nowhere.
        QTest::newRow("missing") << QByteArray() << " is not read: No such file";
        QTest::newRow("no JSON") << QByteArray("model,linear\n")
                                 << " is not a calibration file: no JSON";
    }

    // Refused before the line or the broker hears anything: a connection the gateway had
    // opened would wait where the broker would be.
    void soilRefusesABadCalibration()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, told);
        // A bare TCP server is enough, as no MQTT is to be spoken: it shows whether anyone has
        // tried to connect.
        QTcpServer broker;
        QVERIFY(broker.listen(QHostAddress::LocalHost));
        auto sensor = SensorProcess::simulator({});
        QVERIFY(sensor->isListening());
        const qsizetype mark = sensor->mark();
        QTemporaryDir dir;
        const QString path = dir.filePath("cal.json");
        if (!contents.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
        }
        CliProcess gateway({"publish", "--broker",
                            QStringLiteral("mqtt://127.0.0.1:%1").arg(broker.serverPort()), "-p",
                            sensor->devicePath(), "--soil", path});
        // Code 2, where a run that fails at the broker gives 4 in the other tests, so a wrong
        // option can be told from a failed delivery.
        QVERIFY2(gateway.finish() && gateway.exitCode() == 2, gateway.diagnosis());
        QVERIFY2(gateway.err().contains(QStringLiteral("--soil: ") + path + told),
                 gateway.diagnosis());
        QCOMPARE(sensor->receivedSince(mark), QByteArray());
        // The system completes a connection in the background even if nobody accepts it, so one
        // made during the run would be found now without waiting.
        QVERIFY(!broker.waitForNewConnection(0));
    }

    // On a terminal one line keeps the count up to date; it is cleared for the summary.
    void progressOnATerminal()
    {
        Broker broker;
        QVERIFY(broker.start());
        auto sensor = SensorProcess::simulator({});
        PtyPair terminal;
        QVERIFY(terminal.isValid());
        QProcess gateway;
        // Standard error goes to the terminal's side of the pair, so the gateway finds a terminal
        // there. It has to be set before the process starts.
        gateway.setStandardErrorFile(terminal.slavePath());
        gateway.start(QStringLiteral(HV_CLI_PATH),
                      {QStringLiteral("publish"), QStringLiteral("--broker"), broker.url(),
                       QStringLiteral("-p"), sensor->devicePath(), QStringLiteral("--interval"),
                       QStringLiteral("50"), QStringLiteral("--count"), QStringLiteral("3")});
        QVERIFY(gateway.waitForFinished(30000));
        QCOMPARE(gateway.exitCode(), 0);
        // Read after the process has ended, so the output holds both the progress lines and the
        // summary.
        const QByteArray shown = terminal.received();
        // The carriage return and the escape sequence go back to the start of the line and clear
        // it, so each text replaces the one before. The summary begins in the same way, so nothing
        // of the progress line is left behind it.
        for (const char *line : {"\r\x1b[Kpublish: 1 taken, ", "\r\x1b[Kpublish: 3 taken, ",
                                 "\r\x1b[Khv7140k: 3 sent, 3 answered"})
            QVERIFY2(shown.contains(line), shown.constData());
    }

    // The program copied away from its MQTT plugin says what is missing, and where it looked.
    void withoutItsPlugin()
    {
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("hv7140k"));
        // Only the program is copied, so the folder it now runs from has no plugin beside it.
        QVERIFY(QFile::copy(QStringLiteral(HV_CLI_PATH), program));
        auto sensor = SensorProcess::simulator({});
        QProcess gateway;
        // Whether anything listens on this port does not matter, as without the plugin no
        // connection is attempted.
        gateway.start(program, {QStringLiteral("publish"), QStringLiteral("--broker"),
                                QStringLiteral("mqtt://127.0.0.1:1"), QStringLiteral("-p"),
                                sensor->devicePath()});
        QVERIFY(gateway.waitForFinished(30000));
        const QString err = QString::fromUtf8(gateway.readAllStandardError());
        QCOMPARE(gateway.exitCode(), 4);
        // The temporary folder in the message shows that the search began beside the program that
        // was started, and not where it was built.
        QVERIFY2(err.contains(QStringLiteral("the broker cannot be reached: hv7140k-mqtt.so is "
                                             "missing from %1 and ")
                                  .arg(folder.path())),
                 qPrintable(err));
    }
};

// Runs without a display, yet with the application object that the sockets, processes and waits of
// these tests need for their event loop.
QTEST_GUILESS_MAIN(PublishTest)

#include "tst_publish.moc"
