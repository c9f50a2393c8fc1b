// SPDX-License-Identifier: GPL-3.0-or-later
#include "brokeraddress.h"

#include <QUrl>

namespace publish {

// Lets QUrl split the text, turns away parts that a broker address has no place for, and fills the
// result from the rest. The error is written on failure alone and must not be null then.
std::optional<BrokerAddress> brokerAddress(const QString &text, QString *error)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    // A single slash after the host is already a path and is turned away.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("mqtt") && scheme != QLatin1String("mqtts")) ||
        !url.path().isEmpty() || url.hasQuery() || !url.userInfo().isEmpty()) {
        *error = QStringLiteral("\"%1\" is not a broker: mqtt://HOST[:PORT] or "
                                "mqtts://HOST[:PORT], without a user or a path")
                     .arg(text);
        return std::nullopt;
    }
    BrokerAddress address;
    address.tls = scheme == QLatin1String("mqtts");
    address.host = url.host();
    address.port = url.port(address.tls ? 8883 : 1883);
    return address;
}

} // namespace publish
