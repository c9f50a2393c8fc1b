// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace publish {

struct BrokerAddress
{
    QString host;
    int port = 1883;
    bool tls = false;
};

// mqtt://HOST[:PORT] (1883 by default) or mqtts://HOST[:PORT] (TLS, 8883). Nothing, with what is
// wrong in *error, for anything else.
std::optional<BrokerAddress> brokerAddress(const QString &text, QString *error);

} // namespace publish
