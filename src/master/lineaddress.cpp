// SPDX-License-Identifier: GPL-3.0-or-later
#include "lineaddress.h"

#include "serial/networkaddress.h"
#include "serial/portinfo.h"
#include "serial/portnames.h"

#include <QFileInfo>
#include <algorithm>

namespace master {

namespace {

// COM and a number, in any case.
bool isPortName(const QString &text)
{
    // sliced() must not start past the end, so a text shorter than three characters, such as "CO",
    // is cut at its own length and leaves no digits.
    const QStringView digits = QStringView(text).sliced(std::min<qsizetype>(3, text.size()));
    return text.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) && !digits.isEmpty() &&
           std::all_of(digits.begin(), digits.end(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<LineAddress> tcpAddress(const QString &text, QString *error)
{
    const auto server = serial::networkAddress(text);
    if (!server) {
        *error = text.startsWith(QLatin1String("modbus-tcp://"), Qt::CaseInsensitive)
                     ? QStringLiteral("\"%1\" is not a Modbus TCP address: write "
                                      "modbus-tcp://HOST or modbus-tcp://HOST:PORT, for "
                                      "example modbus-tcp://192.168.1.20")
                           .arg(text)
                     : QStringLiteral("\"%1\" is not a TCP address: write tcp://HOST:PORT, "
                                      "for example tcp://192.168.1.20:4001")
                           .arg(text);
        return std::nullopt;
    }
    // device stays empty, which is what makes isTcp() true.
    LineAddress address;
    address.host = server->host;
    address.tcpPort = server->port;
    address.name = text;
    address.modbusTcp = server->modbusTcp;
    return address;
}

} // namespace

LineAddress portAddress(int n, const QString &device)
{
    // With no link given, lineAddressAgain answers this address as it is.
    return portAddress(serial::PortDevice{QStringLiteral("COM%1").arg(n), device, {}});
}

LineAddress portAddress(const serial::PortDevice &port)
{
    // A port linked to a device server reaches it as --port with its address would; a link
    // whose address is no whole one leads to no host rather than to a file of its name.
    if (serial::isNetworkAddress(port.device)) {
        const serial::NetworkAddress server =
            serial::networkAddress(port.device).value_or(serial::NetworkAddress{});
        // Even with no host found, the empty device keeps this a TCP line, and name still shows
        // the address the port leads to.
        LineAddress address;
        address.host = server.host;
        address.tcpPort = server.port;
        address.name = QStringLiteral("%1 (%2)").arg(port.name, port.device);
        address.link = port.link;
        address.port = port.name;
        address.modbusTcp = server.modbusTcp;
        return address;
    }
    // Windows' COM4 is its device's own name, not to be said twice.
    const QString name = port.name == port.device
                             ? port.name
                             : QStringLiteral("%1 (%2)").arg(port.name, port.device);
    // The empty host and the 0 are the TCP fields; modbusTcp keeps its default, false.
    return {port.device, {}, 0, name, port.link, port.name};
}

std::optional<LineAddress> lineAddressAgain(const LineAddress &address, QString *error)
{
    // A typed path or TCP address has no link to follow, so it cannot have changed.
    if (address.link.isEmpty())
        return address;
    // The port's name is taken back from the link's file name: a link ending in ports/COM4 is
    // asked for as COM4. For a port linked to a device server the device passed here is empty.
    const auto port = serial::portAgain(
        serial::PortDevice{QFileInfo(address.link).fileName(), address.device, address.link});
    if (const auto *failure = std::get_if<serial::OpenFailure>(&port)) {
        *error = serial::explanation(*failure);
        return std::nullopt;
    }
    // Built anew from what the link leads to now, so a serial line may come back as a TCP one, or
    // the other way round.
    return portAddress(std::get<serial::PortDevice>(port));
}

// Tried in order: a network address, a COM name, then a device path. A text taken for one of the
// first two but not valid as such is an error and is not tried as a path. A path is not looked up
// here; a wrong one shows when the line is opened.
std::optional<LineAddress> lineAddress(const QString &text, QString *error)
{
    if (text.isEmpty()) {
        *error = QStringLiteral("the port is empty");
        return std::nullopt;
    }
    if (serial::isNetworkAddress(text))
        return tcpAddress(text, error);
    if (isPortName(text)) {
        const QString name = text.toUpper();
        const auto n = serial::portNumberOf(name);
        // A name that gives no number and a number that gives no port both end in the message
        // below.
        const auto port = n ? serial::portDevice(*n) : std::nullopt;
        if (!port) {
            *error =
                QStringLiteral("\"%1\" is no port number: the window's ports are COM1 to COM%2")
                    .arg(text)
                    .arg(serial::HighestPortNumber);
            return std::nullopt;
        }
        return portAddress(*port);
    }
    // The name equal to the device tells Line::openSerial that an error need not name the port
    // besides.
    LineAddress address;
    address.device = text;
    address.name = text;
    return address;
}

} // namespace master
