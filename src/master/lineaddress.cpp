// SPDX-License-Identifier: GPL-3.0-or-later
#include "lineaddress.h"

#include "serial/portinfo.h"
#include "serial/portnames.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace master {

namespace {

const QLatin1String kTcpScheme("tcp://");
const QLatin1String kModbusTcpScheme("modbus-tcp://");

// COM and a number, in any case.
bool isPortName(const QString &text)
{
    const QStringView digits = QStringView(text).sliced(std::min<qsizetype>(3, text.size()));
    return text.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) && !digits.isEmpty() &&
           std::all_of(digits.begin(), digits.end(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<LineAddress> tcpAddress(const QString &text, bool modbusTcp, QString *error)
{
    const QUrl url(text, QUrl::StrictMode);
    const int port = url.port(modbusTcp ? ModbusTcpPort : -1);
    if (!url.isValid() || url.host().isEmpty() || port < 1 || !url.path().isEmpty() ||
        !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) {
        *error = modbusTcp ? QStringLiteral("\"%1\" is not a Modbus TCP address: write "
                                            "modbus-tcp://HOST or modbus-tcp://HOST:PORT, for "
                                            "example modbus-tcp://192.168.1.20")
                                 .arg(text)
                           : QStringLiteral("\"%1\" is not a TCP address: write tcp://HOST:PORT, "
                                            "for example tcp://192.168.1.20:4001")
                                 .arg(text);
        return std::nullopt;
    }
    LineAddress address;
    address.host = url.host();
    address.tcpPort = quint16(port);
    address.name = text;
    address.modbusTcp = modbusTcp;
    return address;
}

} // namespace

LineAddress portAddress(int n, const QString &device)
{
    return portAddress(serial::PortDevice{QStringLiteral("COM%1").arg(n), device, {}});
}

LineAddress portAddress(const serial::PortDevice &port)
{
    // Windows' COM4 is its device's own name, not to be said twice.
    const QString name = port.name == port.device
                             ? port.name
                             : QStringLiteral("%1 (%2)").arg(port.name, port.device);
    return {port.device, {}, 0, name, port.link, port.name};
}

std::optional<LineAddress> lineAddressAgain(const LineAddress &address, QString *error)
{
    if (address.link.isEmpty())
        return address;
    const auto port = serial::portAgain(
        serial::PortDevice{QFileInfo(address.link).fileName(), address.device, address.link});
    if (const auto *failure = std::get_if<serial::OpenFailure>(&port)) {
        *error = serial::explanation(*failure);
        return std::nullopt;
    }
    return portAddress(std::get<serial::PortDevice>(port));
}

std::optional<LineAddress> lineAddress(const QString &text, QString *error)
{
    if (text.isEmpty()) {
        *error = QStringLiteral("the port is empty");
        return std::nullopt;
    }
    if (text.startsWith(kTcpScheme, Qt::CaseInsensitive))
        return tcpAddress(text, false, error);
    if (text.startsWith(kModbusTcpScheme, Qt::CaseInsensitive))
        return tcpAddress(text, true, error);
    if (isPortName(text)) {
        const QString name = text.toUpper();
        const auto n = serial::portNumberOf(name);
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
    LineAddress address;
    address.device = text;
    address.name = text;
    return address;
}

} // namespace master
