// SPDX-License-Identifier: GPL-3.0-or-later
#include "networkaddress.h"

#include <QFile>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <climits>
#include <unistd.h>
#endif

namespace serial {

namespace {
// Tells device server addresses from device paths by their scheme alone, which gates both the
// strict parsing into host and port and the reading of an address out of a symbolic link.
const QLatin1String kTcpScheme("tcp://");
const QLatin1String kModbusTcpScheme("modbus-tcp://");
} // namespace

bool isNetworkAddress(const QString &text)
{
    return text.startsWith(kTcpScheme, Qt::CaseInsensitive) ||
           text.startsWith(kModbusTcpScheme, Qt::CaseInsensitive);
}

std::optional<NetworkAddress> networkAddress(const QString &text)
{
    if (!isNetworkAddress(text))
        return std::nullopt;
    const bool modbusTcp = text.startsWith(kModbusTcpScheme, Qt::CaseInsensitive);
    const QUrl url(text, QUrl::StrictMode);
    const int port = url.port(modbusTcp ? ModbusTcpPort : -1);
    if (!url.isValid() || url.host().isEmpty() || port < 1 || !url.path().isEmpty() ||
        !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    return NetworkAddress{url.host(), quint16(port), modbusTcp};
}

std::optional<QString> networkLinkTarget(const QString &link)
{
#ifdef Q_OS_UNIX
    // The link's own text: resolved as a path, "tcp://host:4001" would be a folder "tcp:" beside
    // the link.
    char target[PATH_MAX];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), target, sizeof target);
    // readlink cuts silently and adds no terminator, so a full buffer may hold only part of the
    // address and is refused.
    if (length <= 0 || length == ssize_t(sizeof target))
        return std::nullopt;
    const QString text = QFile::decodeName(QByteArray(target, length));
    if (isNetworkAddress(text))
        return text;
#else
    Q_UNUSED(link)
#endif
    return std::nullopt;
}

} // namespace serial
