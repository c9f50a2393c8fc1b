// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish.h"

#include "about/about.h"
#include "cli/exitstatus.h"
#include "cli/rows/poller.h"
#include "cli/rows/readingrow.h"
#include "cli/rows/soiloption.h"
#include "cli/session.h"
#include "cli/textout.h"
#include "cli/usageerror.h"
#include "files/failure.h"
#include "files/wholefile.h"
#include "linehealth.h"
#include "linename.h"
#include "modbus/rtubytes.h"
#include "publish/brokeraddress.h"
#include "publish/gateway.h"
#include "publish/mqttclient.h"
#include "publish/spool.h"
#include "quit/quitonsignals.h"
#include "sensor/reading.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDevice>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>
#include <QTimer>
#include <cstdio>
#include <map>
#include <unistd.h>

namespace cli {

using namespace std::chrono;

namespace {

// clang-format off
constexpr const char *kHelp = R"(Polls the stations of --station (1,2,5 or 1-4) in turn every --interval and publishes each
reading to the MQTT broker of --broker at QoS 1, as the JSON object of measure --json, on
PREFIX/SENSOR/state: SENSOR is the line's name and the station (ttyUSB0_1), or the station's
--name. The line is named as given when that is a window's port (COM4), else by its device
(ttyUSB0; pts_3 for a pty) or its device server (HOST_PORT). A reading that failed is
published too, with its status, so that a dashboard sees a dead sensor rather than an old
value.

PREFIX/GATEWAY/availability says "online" (retained) once connected, and "offline" when the
gateway stops, or through the broker's last will when it dies. GATEWAY is --gateway-id, by
default the host's name and the line's (fieldpc-ttyUSB0): it is in the client id, the
availability topic and every discovery topic and id, so that gateways on several hosts share
a broker; two gateways on one host with lines of one name need an id each. A broker that
closes the connection twice within seconds of taking it, as it does when another client
connects with the same client id, is told once, with this cure.

Home Assistant's MQTT discovery (--discovery-prefix, --no-discovery) gets retained configs:
a device for the gateway with its line, rate and polling interval (PREFIX/GATEWAY/gateway),
and a device per sensor, reached through the gateway's, with its moisture and temperature
and, as diagnostic entities, the health of its line over its last 100 readings: the share
of good exchanges, the time-outs, the CRC errors and the median latency, published on
PREFIX/SENSOR/health at the first reading, then at most once a minute and at the end.
A value older than --stale-after seconds (by default three intervals, at least 30) is shown
unavailable, so that a gateway that hangs while connected shows no old values as new.
--retain-state has the broker keep the last state and health of each sensor, so that Home
Assistant shows them at once after its own restart; by default they are not retained, and a
subscriber sees only what comes after it. --remove-discovery takes the configs out again
and ends.
With --soil (as for measure) a station's state also holds moisture_calibrated_percent and
calibrated_range, and its device a second moisture entity, Moisture (calibrated).

Readings the broker has not acknowledged are kept, in memory or with --spool in a folder
that survives a restart, at most --spool-max of them (the oldest dropped first, counted), and
published in order with their own times once the broker is back. The spool's file holds at
most --spool-max lines and a quarter more (at least 100 more): what was dropped or published
stays in it, marked done, until it is rewritten at that size. A disk that refuses the spool
(full) is told once: the readings stay in memory until it takes them again. The password
comes from --password-file or the environment variable HV7140K_MQTT_PASSWORD, never from the
command line.

The gateway speaks MQTT 5, in which the broker tells a reading it does not take (an access
rule that denies the topic): said once for each topic and reason, and counted. A broker of
MQTT 3.1.1 only is spoken to in 3.1.1, and that is said once. A broker that cannot be reached
is said at once, and again once a minute or when the reason changes, while the gateway goes
on polling the line: it tries again every second at most, so that it is back soon after the
broker; a broker that takes the connection and lets it go again is tried less and less often,
down to once a minute.

Ctrl+C or SIGTERM end it with a summary. The exit status is 4 when the broker refused the
gateway, or when readings were not published: refused by the broker, dropped from the spool,
or still to publish at the end (a --spool keeps those for the next run); else as for measure.)";
// clang-format on

QString description()
{
    return QString::fromUtf8(kHelp);
}

constexpr int kDefaultIntervalMs = 10000;
constexpr int kDefaultSpoolMax = 100000;
constexpr int kLargestSpoolMax = 10000000;
// The limit covers the whole removal, connecting included, not each message.
constexpr int kRemovalPatienceMs = 30000;
// The upper bound of --stale-after: seven days in seconds, 604800.
constexpr int kLongestStaleAfterS = 7 * 86400;
// The health of a sensor's line is told at most this often.
constexpr milliseconds kHealthPeriod(60000);

// Three rounds missed, and at least half a minute, so that a round slowed by a sensor that does
// not answer is not taken for a gateway that hangs.
seconds defaultStaleAfter(milliseconds interval)
{
    // With the default interval of 10 s, three rounds are just the 30 s minimum. An interval of
    // 15500 ms gives 46.5 s, which ceil turns into 47, so the limit is never shorter than three
    // rounds.
    return std::max(seconds(30), ceil<seconds>(3 * interval));
}
// Both password() and the hint in refusal() take the name from here, so the message cannot differ
// from what is read.
const char *const kPasswordVariable = "HV7140K_MQTT_PASSWORD";
// A password file larger than this is not one.
constexpr qint64 kLongestPasswordFile = 4096;

// The fallback stands in only for an option that was not given; one given with an empty value
// stays empty.
QString option(const CommandLine &commandLine, const char *name, const char *fallback = "")
{
    const QString key = QLatin1String(name);
    return commandLine.isSet(key) ? commandLine.value(key) : QLatin1String(fallback);
}

// Never from the command line, where ps shows it to every user.
QString password(const CommandLine &commandLine)
{
    // Without a file the environment variable is read, and an unset one gives an empty password.
    // refusal() tests for that to explain a broker's no.
    const QString path = option(commandLine, "password-file");
    if (path.isEmpty())
        return qEnvironmentVariable(kPasswordVariable);
    files::Failure failure;
    const auto content = files::readFile(path, kLongestPasswordFile, &failure);
    if (!content)
        refuse(QStringLiteral("--password-file: %1 cannot be read: %2")
                   .arg(path, files::reason(failure)));
    // Neither this nor the missing user name stops the command: both are only told, and the
    // password is still read.
    if (QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        tell(QStringLiteral("--password-file: %1 may be read by other users than its owner: "
                            "chmod 600 %1 keeps the password to them")
                 .arg(path));
    if (!commandLine.isSet(QStringLiteral("username")))
        tell(QStringLiteral("--password-file: without --username the password is not sent"));
    // Its first line, without the line end of whichever system wrote it.
    const qsizetype end = content->indexOf('\n');
    // A file holding "secret\r\n" has its line feed at index 7; the first 7 bytes still end in the
    // carriage return, which is then cut. A file without a line feed is taken whole. Spaces are
    // kept, since they may belong to the password.
    QByteArray line = end < 0 ? *content : content->first(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

// The broker's no, with what the gateway can tell of its cause.
QString refusal(const publish::BrokerSettings &settings, const QString &reason)
{
    QString text = QStringLiteral("the broker refused the gateway: %1").arg(reason);
    // A user name without a password is a likely cause that the broker's reason does not spell
    // out, so the hint is added only in that case.
    if (!settings.username.isEmpty() && settings.password.isEmpty())
        text += QStringLiteral("; --username %1 was given without a password: give it with "
                               "--password-file or %2")
                    .arg(settings.username, QLatin1String(kPasswordVariable));
    return text;
}

// Turns the options into the settings of the MQTT client and refuses contradictions before a
// client exists. Removal and polling both use it, so they log in to the broker in the same way.
publish::BrokerSettings brokerSettings(const CommandLine &commandLine, const QString &gatewayId,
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
    // An empty --client-id counts as none given. The default is built on the gateway's id, so two
    // gateways with different ids get different client ids, which a broker requires: it drops the
    // older connection when an id is used again.
    s.clientId = option(commandLine, "client-id").isEmpty() ? QStringLiteral("hv7140k-") + gatewayId
                                                            : option(commandLine, "client-id");
    s.username = option(commandLine, "username");
    s.password = password(commandLine);
    // The will is handed to the broker on connecting and published by it when the connection is
    // lost without a goodbye. Its topic therefore has to be the gateway's own availability topic,
    // which runPublish passes in.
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
        // Only the first equals sign divides: "1=a=b" gives station 1 and the name made from
        // "a=b".
        const QString station = item.section(QLatin1Char('='), 0, 0).trimmed();
        const QString name = publish::topicLevel(item.section(QLatin1Char('='), 1).trimmed());
        // The name is tested after topicLevel() has made it fit for a topic, so one of which
        // nothing is left is refused too.
        if (!item.contains(QLatin1Char('=')) || name.isEmpty())
            refuse(QStringLiteral("--name takes STATION=NAME items, not \"%1\"").arg(item));
        // The number is checked against the range of Modbus stations before it is narrowed to a
        // byte, so the cast cannot wrap it onto another station.
        named.append({std::uint8_t(wholeNumber(station, QStringLiteral("--name"),
                                               modbus::LowestStation, modbus::HighestStation)),
                      name});
    }
    return named;
}

QString gatewayIdOf(const CommandLine &commandLine, const QString &line)
{
    // The default is built from the host's name and the line's. An id that was given is never
    // altered to fit: it is used as it stands or refused, so the topics carry just what the user
    // typed.
    if (!commandLine.isSet(QStringLiteral("gateway-id")))
        return publish::defaultGatewayId(QSysInfo::machineHostName(), line);
    QString id = option(commandLine, "gateway-id");
    if (!publish::isGatewayId(id))
        refuse(QStringLiteral("--gateway-id takes 1 to 64 letters, digits, - and _, not \"%1\"")
                   .arg(id));
    return id;
}

// Takes the gateway's sensors out of Home Assistant: an empty retained config for each.
int removeDiscovery(publish::MqttClient &client, const publish::BrokerSettings &broker,
                    const publish::GatewaySettings &settings)
{
    // runPublish leaves the discovery prefix empty for --no-discovery, and without it there are no
    // topics to clear.
    if (settings.discoveryPrefix.isEmpty())
        refuse(QStringLiteral("--remove-discovery and --no-discovery exclude each other"));
    // The ids of the removals the broker has yet to acknowledge; the one that empties the set ends
    // the wait with success.
    QSet<int> unconfirmed;
    // This value stays if the wait runs out; the other ways out of the loop set their own.
    int status = NoReply;
    QEventLoop loop;
    // These lambdas use local variables by reference. With the loop as their context the
    // connections go when it does, so the client, which lives longer, cannot call into a function
    // that has returned. The timer below is tied to the loop for the same reason.
    QObject::connect(&client, &publish::MqttClient::publishRefused, &loop,
                     [&](int, const QString &reason) {
                         tell(QStringLiteral("the broker refused the removal: %1").arg(reason));
                         status = LineFailed;
                         loop.quit();
                     });
    // Publishing waits for the connection. In MQTT an empty retained message deletes the one the
    // broker keeps on that topic, and Home Assistant takes an empty config as the entity's
    // removal.
    QObject::connect(&client, &publish::MqttClient::connected, &loop, [&] {
        for (const publish::RetainedMessage &config : publish::discoveryConfigs(settings))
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
                         // A connection merely lost does not end the wait, which then lasts until
                         // the removals are acknowledged or the time is up.
                         if (!refused)
                             return;
                         tell(refusal(broker, reason));
                         status = LineFailed;
                         loop.quit();
                     });
    QTimer::singleShot(kRemovalPatienceMs, &loop, [&] {
        tell(QStringLiteral("the broker did not confirm the removal within %1 s")
                 .arg(kRemovalPatienceMs / 1000));
        loop.quit();
    });
    QString error;
    // Started only now that all handlers are connected, so no signal can come before there is
    // someone to hear it.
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

// A counter line on standard error, rewritten in place after each reading. It shows itself only on
// a terminal, so a log file or a service's journal is not filled with control sequences. The
// gateway is held by reference and must outlive it.
class Progress
{
public:
    explicit Progress(const publish::Gateway &gateway)
        : m_gateway(gateway), m_shown(::isatty(STDERR_FILENO))
    {}
    void update() const
    {
        // The carriage return and the erase sequence clear the old line first, so a shorter text
        // leaves no tail of a longer one. No line feed is written, which is why clear() is needed
        // before the closing messages.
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

// Runs in stages: all options are read and checked, the spool, the serial line and the broker are
// opened in that order, the poller feeds the gateway until a quit, and then comes the goodbye. The
// objects are declared in the order of their dependence, so that each is destroyed before what it
// refers to.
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
    // Despite its name this is the line's part of the topics, from which the sensors' names are
    // made; the gateway's own id is gatewayId below.
    const QString gateway = lineTopicName(line.address);
    const QString gatewayId = gatewayIdOf(commandLine, gateway);
    const QString prefix = option(commandLine, "topic-prefix", "hv7140k");
    const milliseconds interval(
        commandLine.wholeNumber(QStringLiteral("interval"), 1, LongestIntervalMs)
            .value_or(kDefaultIntervalMs));
    publish::GatewaySettings settings;
    settings.id = gatewayId;
    settings.line = line.address.name;
    settings.prefix = prefix;
    // Left empty, the prefix stands for no discovery, which removeDiscovery() relies on.
    if (!commandLine.isSet(QStringLiteral("no-discovery")))
        settings.discoveryPrefix = option(commandLine, "discovery-prefix", "homeassistant");
    settings.sensors = publish::publishedSensors(gateway, stations, names(commandLine));
    const Calibrations calibrations = soilOption(commandLine, stations);
    // Taken out of Home Assistant, a calibrated moisture goes too, with its file or without.
    for (publish::PublishedSensor &sensor : settings.sensors)
        sensor.calibrated = calibrations.contains(sensor.station) ||
                            commandLine.isSet(QStringLiteral("remove-discovery"));
    settings.version = QCoreApplication::applicationVersion();
    // The maker's address is passed on only if it is a full web address; otherwise supportUrl
    // keeps its default.
    if (const QString web = about::maker().web;
        web.startsWith(QLatin1String("https://")) || web.startsWith(QLatin1String("http://")))
        settings.supportUrl = web;
    settings.baud = line.baud;
    settings.interval = interval;
    // The default depends on the interval, so the interval must be read before this.
    settings.staleAfter =
        seconds(commandLine.wholeNumber(QStringLiteral("stale-after"), 0, kLongestStaleAfterS)
                    .value_or(defaultStaleAfter(interval).count()));
    settings.retainState = commandLine.isSet(QStringLiteral("retain-state"));
    const int spoolMax = commandLine.wholeNumber(QStringLiteral("spool-max"), 1, kLargestSpoolMax)
                             .value_or(kDefaultSpoolMax);
    const publish::BrokerSettings broker =
        brokerSettings(commandLine, gatewayId, publish::availabilityTopic(prefix, gatewayId));
    publish::MqttClient client(broker);
    // Removal leaves before the spool and the serial line are opened: it needs only the broker,
    // and so works while the adapter is unplugged or another program holds the port.
    if (commandLine.isSet(QStringLiteral("remove-discovery")))
        return removeDiscovery(client, broker, settings);

    QString error;
    const std::unique_ptr<publish::Spool> spool =
        publish::Spool::open(option(commandLine, "spool"), spoolMax, &error, tell);
    if (!spool) {
        tell(QStringLiteral("--spool: ") + error);
        return LineFailed;
    }
    // The line is opened before the broker is contacted, so a port that cannot be opened ends the
    // run without the gateway ever having shown up as online.
    const std::unique_ptr<Session> session = Session::open(commandLine);
    if (!session)
        return LineFailed;
    publish::Gateway publisher(client, *spool, settings);
    bool refused = false;
    // A lost connection is left to pass, and polling goes on; only a refusal ends the run. It
    // quits the event loop instead of leaving at once, so the goodbye and the summary below still
    // happen, and the flag carries the refusal to the exit status.
    QObject::connect(&client, &publish::MqttClient::disconnected, &publisher,
                     [&](const QString &reason, bool byBroker) {
                         if (!byBroker)
                             return;
                         refused = true;
                         tell(refusal(broker, reason));
                         QCoreApplication::quit();
                     });
    QObject::connect(&publisher, &publish::Gateway::news, &publisher,
                     [](const QString &text) { tell(text); });
    if (!client.start(&error)) {
        tell(QStringLiteral("the broker cannot be reached: ") + error);
        return LineFailed;
    }
    // Readings left from an earlier run are announced because they also count in this run's exit
    // status if they are still there at the end.
    if (spool->restored() > 0)
        tell(QStringLiteral("%1 reading(s) of an earlier run are still to publish")
                 .arg(spool->restored()));

    ReadingRows rows(RowFormat::Json, line.address.name, stations.size() > 1, calibrations);
    QList<master::Request> requests;
    // One request for each station, built once and in the order given.
    for (const std::uint8_t station : stations)
        requests << line.read(
            modbus::readRegistersHead(station, sensor::MoistureRegister, sensor::ReadingRegisters));
    Rounds rounds;
    rounds.interval = interval;
    // Until stopped, unless a count of rounds is given, as for a run from cron.
    rounds.count =
        commandLine.wholeNumber(QStringLiteral("count"), 1, LongestIntervalMs).value_or(0);
    const Progress progress(publisher);
    // One health record for each station that has had an exchange, kept out here because it must
    // last from one callback to the next and be read once more after polling.
    std::map<std::uint8_t, LineHealth> healths;
    Poller poller(session->master(), requests, rounds,
                  [&](system_clock::time_point at, const master::Request &request,
                      const master::Outcome &outcome) {
                      // In an RTU frame the first byte is the station, so the request tells whose
                      // reading this is even when no reply came.
                      const auto station = std::uint8_t(request.frame[0]);
                      // Failed exchanges are published as well: there is no test of the outcome
                      // here, and the row carries its status. The last character of the row is cut
                      // off, so row() must go on ending each row with exactly one character that
                      // is not part of the JSON.
                      publisher.reading(station, rows.row(at, request, outcome).chopped(1));
                      auto health = healths.find(station);
                      // Looked up first because a record is made with its period, which operator[]
                      // could not pass on.
                      if (health == healths.end())
                          health = healths.emplace(station, LineHealth(kHealthPeriod)).first;
                      // Holds a value only when the health is due to be told. The steady clock
                      // measures that period, so setting the system's time neither delays nor
                      // hurries it; the reading itself carries the system's time in at.
                      if (const auto told = health->second.ended(outcome, steady_clock::now()))
                          publisher.health(station, *told);
                      progress.update();
                      return true;
                  });
    // A run with a count ends through the same quit as one stopped by a signal, so both go through
    // the goodbye and the summary.
    QObject::connect(&poller, &Poller::finished, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    poller.start();
    quit::exec();
    // Nothing more comes in while the gateway says goodbye.
    poller.stop();
    progress.clear();
    // The latest state of each line, whether or not its period is over. It has to come before
    // finish(), while the gateway still takes messages.
    for (const auto &[station, health] : healths)
        publisher.health(station, health.snapshot());

    // The goodbye, while the event loop still runs for it.
    bool gone = false;
    QEventLoop goodbye;
    // finish() may call back before it returns. A quit() sent to a loop that is not running yet
    // has no effect, and exec() would then wait for good; the flag catches that case and skips the
    // loop.
    publisher.finish([&] {
        gone = true;
        goodbye.quit();
    });
    if (!gone)
        goodbye.exec();
    tell(QStringLiteral("%1; %2 published, %3 spooled while the broker was away, %4 dropped from "
                        "the spool, %5 still to publish, %6 broker outage(s), %7 refused by the "
                        "broker")
             .arg(poller.tally().summary())
             .arg(publisher.published())
             .arg(publisher.spooled())
             .arg(spool->dropped())
             .arg(spool->size())
             .arg(publisher.outages())
             .arg(publisher.refused()));
    // Said only when something was dropped, with the limit that caused it, since the count alone
    // does not show the cure.
    if (spool->dropped() > 0)
        tell(QStringLiteral("the spool held at most %1 reading(s): the oldest were dropped; "
                            "--spool-max keeps more")
                 .arg(spoolMax));
    // A service or a cron job learns that readings did not reach the broker, kept in the spool
    // for the next run or not.
    const bool unpublished = publisher.refused() > 0 || spool->dropped() > 0 || spool->size() > 0;
    // The broker's side outranks the sensors': the poller's own status is returned only when every
    // reading got through and the broker did not turn the gateway away.
    return refused || unpublished ? LineFailed : poller.tally().status();
}

} // namespace

// LineChoice and Asking are joined with the options of publishing itself. An option newly read by
// runPublish or its helpers belongs in this set as well.
constexpr CommandEntry commands::publish{
    "publish",
    "publish",
    "a gateway into MQTT, with Home Assistant discovery",
    description,
    runPublish,
    LineChoice | Asking |
        optionSet({Option::StationList, Option::Verbose,         Option::Interval,
                   Option::Count,       Option::Broker,          Option::GatewayId,
                   Option::ClientId,    Option::Username,        Option::PasswordFile,
                   Option::Cafile,      Option::Insecure,        Option::TopicPrefix,
                   Option::Name,        Option::DiscoveryPrefix, Option::NoDiscovery,
                   Option::StaleAfter,  Option::RetainState,     Option::RemoveDiscovery,
                   Option::Spool,       Option::SpoolMax,        Option::Soil})};

} // namespace cli
