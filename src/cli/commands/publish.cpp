// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish.h"

#include "cli/exitstatus.h"
#include "cli/rows/poller.h"
#include "cli/rows/readingrow.h"
#include "cli/session.h"
#include "cli/textout.h"
#include "cli/usageerror.h"
#include "publish/brokeraddress.h"
#include "publish/gateway.h"
#include "publish/mqttclient.h"
#include "publish/spool.h"
#include "quit/quitonsignals.h"
#include "sensor/reading.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace cli {

using namespace std::chrono;

namespace {

// clang-format off
constexpr const char *kHelp = R"(Polls the stations of --station (1,2,5 or 1-4) in turn every --interval and publishes each
reading to the MQTT broker of --broker at QoS 1, as the JSON object of measure --json, on
PREFIX/SENSOR/state: SENSOR is the line's name and the station (ttyUSB0_1), or the station's
--name. A reading that failed is published too, with its status, so that a dashboard sees a
dead sensor rather than an old value.

PREFIX/LINE/availability says "online" (retained) once connected, and "offline" when the
gateway stops, or through the broker's last will when it dies. Home Assistant's MQTT discovery
gets one retained config for each sensor's moisture and temperature, a device per sensor
(--discovery-prefix, --no-discovery); --remove-discovery takes them out again and ends.

Readings the broker has not acknowledged are kept, in memory or with --spool in a folder
that survives a restart, at most --spool-max of them (the oldest dropped first, counted), and
published in order with their own times once the broker is back. The spool's file holds at
most --spool-max lines and a quarter more (at least 100 more): what was dropped or published
stays in it, marked done, until it is rewritten at that size. The gateway reconnects
with a delay growing from 1 s to 60 s while it goes on polling the line. A disk that refuses
the spool (full) is told once: the readings stay in memory until it takes them again. The
password comes from --password-file or the environment variable HV7140K_MQTT_PASSWORD, never
from the command line. Ctrl+C or SIGTERM end it with a summary.)";
// clang-format on

QString description()
{
    return QString::fromUtf8(kHelp);
}

constexpr int kDefaultIntervalMs = 10000;
constexpr int kDefaultSpoolMax = 100000;
constexpr int kLargestSpoolMax = 10000000;
constexpr int kRemovalPatienceMs = 30000;
const char *const kPasswordVariable = "HV7140K_MQTT_PASSWORD";

QString option(const CommandLine &commandLine, const char *name, const char *fallback = "")
{
    const QString key = QLatin1String(name);
    return commandLine.isSet(key) ? commandLine.value(key) : QLatin1String(fallback);
}

// Never from the command line, where ps shows it to every user.
QString password(const CommandLine &commandLine)
{
    const QString path = option(commandLine, "password-file");
    if (path.isEmpty())
        return qEnvironmentVariable(kPasswordVariable);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(
            QStringLiteral("--password-file: %1 does not open: %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll()).section(QLatin1Char('\n'), 0, 0);
}

publish::BrokerSettings brokerSettings(const CommandLine &commandLine, const QString &gateway,
                                       const QString &availability)
{
    if (!commandLine.isSet(QStringLiteral("broker")))
        refuse(QStringLiteral("publish needs --broker mqtt://HOST[:PORT] or mqtts://HOST[:PORT]"));
    QString error;
    const auto address = publish::brokerAddress(option(commandLine, "broker"), &error);
    if (!address)
        refuse(QStringLiteral("--broker: ") + error);
    publish::BrokerSettings s;
    s.host = address->host;
    s.port = address->port;
    s.tls = address->tls;
    s.caFile = option(commandLine, "cafile");
    s.insecure = commandLine.isSet(QStringLiteral("insecure"));
    if ((s.insecure || !s.caFile.isEmpty()) && !s.tls)
        refuse(QStringLiteral("--cafile and --insecure go with an mqtts:// broker"));
    if (!s.caFile.isEmpty() && !QFileInfo(s.caFile).isReadable())
        refuse(QStringLiteral("--cafile: %1 cannot be read").arg(s.caFile));
    if (s.insecure)
        tell(QStringLiteral("--insecure: the broker's host name is not checked, so anyone between "
                            "here and %1 can pose as it and read the password: for a test bench "
                            "only")
                 .arg(s.host));
    s.clientId = option(commandLine, "client-id").isEmpty() ? QStringLiteral("hv7140k-") + gateway
                                                            : option(commandLine, "client-id");
    s.username = option(commandLine, "username");
    s.password = password(commandLine);
    s.willTopic = availability;
    s.willPayload = QByteArrayLiteral("offline");
    return s;
}

// --name 1=10cm,2=30cm
QList<std::pair<std::uint8_t, QString>> names(const CommandLine &commandLine)
{
    QList<std::pair<std::uint8_t, QString>> named;
    if (!commandLine.isSet(QStringLiteral("name")))
        return named;
    for (const QString &item : commandLine.list(QStringLiteral("name"))) {
        const QString station = item.section(QLatin1Char('='), 0, 0).trimmed();
        const QString name = publish::topicLevel(item.section(QLatin1Char('='), 1).trimmed());
        if (!item.contains(QLatin1Char('=')) || name.isEmpty())
            refuse(QStringLiteral("--name takes STATION=NAME items, not \"%1\"").arg(item));
        named.append({std::uint8_t(wholeNumber(station, QStringLiteral("--name"), 1, 247)), name});
    }
    return named;
}

// The line as a topic level: the device's own name, or the device server's address.
QString gatewayOf(const master::LineAddress &address)
{
    return publish::topicLevel(address.isTcp()
                                   ? QStringLiteral("%1_%2").arg(address.host).arg(address.tcpPort)
                                   : QFileInfo(address.device).fileName());
}

// Takes the gateway's sensors out of Home Assistant: an empty retained config for each.
int removeDiscovery(publish::MqttClient &client, const publish::GatewaySettings &settings)
{
    if (settings.discoveryPrefix.isEmpty())
        refuse(QStringLiteral("--remove-discovery and --no-discovery exclude each other"));
    QSet<int> unconfirmed;
    int status = NoReply;
    QEventLoop loop;
    QObject::connect(&client, &publish::MqttClient::connected, &loop, [&] {
        for (const publish::PublishedSensor &sensor : settings.sensors)
            for (const publish::RetainedMessage &config :
                 publish::discoveryConfigs(settings.discoveryPrefix, settings.prefix,
                                           settings.gateway, settings.line, sensor))
                unconfirmed.insert(client.publish(config.topic, {}, true));
    });
    QObject::connect(&client, &publish::MqttClient::acknowledged, &loop, [&](int id) {
        unconfirmed.remove(id);
        if (!unconfirmed.isEmpty())
            return;
        status = Success;
        loop.quit();
    });
    QObject::connect(&client, &publish::MqttClient::disconnected, &loop,
                     [&](const QString &reason, bool refused) {
                         if (!refused)
                             return;
                         tell(QStringLiteral("the broker refused the gateway: %1").arg(reason));
                         status = LineFailed;
                         loop.quit();
                     });
    QTimer::singleShot(kRemovalPatienceMs, &loop, [&] {
        tell(QStringLiteral("the broker did not confirm the removal within %1 s")
                 .arg(kRemovalPatienceMs / 1000));
        loop.quit();
    });
    QString error;
    if (!client.start(&error)) {
        tell(QStringLiteral("the broker cannot be reached: ") + error);
        return LineFailed;
    }
    loop.exec();
    client.stop();
    if (status == Success)
        tell(QStringLiteral("%1 sensor(s) removed from Home Assistant")
                 .arg(settings.sensors.size()));
    return status;
}

class Progress
{
public:
    explicit Progress(const publish::Gateway &gateway)
        : m_gateway(gateway), m_shown(::isatty(STDERR_FILENO))
    {}
    void update() const
    {
        if (m_shown)
            std::fprintf(stderr, "\r\033[Kpublish: %lld taken, %lld published, %lld waiting",
                         qint64(m_gateway.taken()), qint64(m_gateway.published()),
                         qint64(m_gateway.taken() - m_gateway.published()));
    }
    void clear() const
    {
        if (m_shown)
            std::fprintf(stderr, "\r\033[K");
    }

private:
    const publish::Gateway &m_gateway;
    bool m_shown;
};

int runPublish(const CommandLine &commandLine)
{
#ifdef HV_WITHOUT_MQTT
    // A build without libmosquitto (Windows') has no MQTT plugin to load.
    tell(QStringLiteral("this build has no MQTT: publish needs the build for Linux"));
    return LineFailed;
#endif
    if (!commandLine.arguments().isEmpty())
        refuse(QStringLiteral("publish takes no arguments, not \"%1\"")
                   .arg(commandLine.arguments().join(QLatin1Char(' '))));
    const LineOptions line = lineOptions(commandLine);
    const QList<std::uint8_t> stations = stationListOption(commandLine);
    const QString gateway = gatewayOf(line.address);
    const QString prefix = option(commandLine, "topic-prefix", "hv7140k");
    publish::GatewaySettings settings{
        gateway, line.address.name, prefix,
        commandLine.isSet(QStringLiteral("no-discovery"))
            ? QString()
            : option(commandLine, "discovery-prefix", "homeassistant"),
        publish::publishedSensors(gateway, stations, names(commandLine))};
    const milliseconds interval(
        commandLine.wholeNumber(QStringLiteral("interval"), 1, LongestIntervalMs)
            .value_or(kDefaultIntervalMs));
    const int spoolMax = commandLine.wholeNumber(QStringLiteral("spool-max"), 1, kLargestSpoolMax)
                             .value_or(kDefaultSpoolMax);
    publish::MqttClient client(
        brokerSettings(commandLine, gateway, publish::availabilityTopic(prefix, gateway)));
    if (commandLine.isSet(QStringLiteral("remove-discovery")))
        return removeDiscovery(client, settings);

    QString error;
    const std::unique_ptr<publish::Spool> spool =
        publish::Spool::open(option(commandLine, "spool"), spoolMax, &error, tell);
    if (!spool) {
        tell(QStringLiteral("--spool: ") + error);
        return LineFailed;
    }
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    publish::Gateway publisher(client, *spool, settings);
    bool refused = false;
    QObject::connect(&client, &publish::MqttClient::disconnected, &publisher,
                     [&](const QString &reason, bool byBroker) {
                         if (!byBroker)
                             return;
                         refused = true;
                         tell(QStringLiteral("the broker refused the gateway: %1").arg(reason));
                         QCoreApplication::quit();
                     });
    QObject::connect(&publisher, &publish::Gateway::news, &publisher,
                     [](const QString &text) { tell(text); });
    if (!client.start(&error)) {
        tell(QStringLiteral("the broker cannot be reached: ") + error);
        return LineFailed;
    }
    if (spool->restored() > 0)
        tell(QStringLiteral("%1 reading(s) of an earlier run are still to publish")
                 .arg(spool->restored()));

    ReadingRows rows(RowFormat::Json, line.address.name, stations.size() > 1);
    QList<master::Request> requests;
    for (const std::uint8_t station : stations)
        requests << line.read(
            modbus::readRegistersHead(station, sensor::MoistureRegister, sensor::ReadingRegisters));
    Rounds rounds;
    rounds.interval = interval;
    // Until stopped, unless a count of rounds is given, as for a run from cron.
    rounds.count =
        commandLine.wholeNumber(QStringLiteral("count"), 1, LongestIntervalMs).value_or(0);
    const Progress progress(publisher);
    Poller poller(session->master(), requests, rounds,
                  [&](system_clock::time_point at, const master::Request &request,
                      const master::Outcome &outcome) {
                      publisher.reading(std::uint8_t(request.frame[0]),
                                        rows.row(at, request, outcome).chopped(1));
                      progress.update();
                      return true;
                  });
    QObject::connect(&poller, &Poller::finished, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    poller.start();
    quit::exec();
    // Nothing more comes in while the gateway says goodbye.
    poller.stop();
    progress.clear();

    // The goodbye, while the event loop still runs for it.
    bool gone = false;
    publisher.finish([&gone] { gone = true; });
    while (!gone)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    tell(QStringLiteral("%1; %2 published, %3 spooled while the broker was away, %4 dropped from "
                        "the spool, %5 still to publish, %6 broker outage(s)")
             .arg(poller.tally().summary())
             .arg(publisher.published())
             .arg(publisher.spooled())
             .arg(spool->dropped())
             .arg(spool->size())
             .arg(publisher.outages()));
    if (spool->dropped() > 0)
        tell(QStringLiteral("the spool held at most %1 reading(s): the oldest were dropped; "
                            "--spool-max keeps more")
                 .arg(spoolMax));
    return refused ? LineFailed : poller.tally().status();
}

} // namespace

constexpr CommandEntry commands::publish{
    Command::Publish, "publish", "publish", "a gateway into MQTT, with Home Assistant discovery",
    description,      runPublish};

} // namespace cli
