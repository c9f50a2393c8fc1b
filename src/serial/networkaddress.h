// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace serial {

// A serial device server on the network: one that carries the line's bytes as they are
// (tcp://HOST:PORT) or that speaks Modbus TCP (modbus-tcp://HOST[:PORT]).
struct NetworkAddress
{
    QString host;
    quint16 port = 0;
    bool modbusTcp = false;
};

// The port Modbus TCP is served on unless the address names another.
inline constexpr quint16 ModbusTcpPort = 502;

// Whether the text is written as an address of either kind, well or not.
bool isNetworkAddress(const QString &text);
// The address the text writes; nothing for text that is no whole address of either kind (no
// host, no port for tcp://, a path, user, query or fragment).
std::optional<NetworkAddress> networkAddress(const QString &text);

// What a ports/COMn link that leads to a device server holds: its address, as written. Nothing
// for a link to a device or no link: a network link is never followed into the file system.
std::optional<QString> networkLinkTarget(const QString &link);

} // namespace serial
