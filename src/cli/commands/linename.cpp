// SPDX-License-Identifier: GPL-3.0-or-later
#include "linename.h"

#include "publish/discovery.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace cli {

namespace {

// Makes a topic level from a line's address: host and TCP port first, then a port name, then the
// device file's name, each passed through publish::topicLevel.
bool isNumber(const QString &text)
{
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace

QString lineTopicName(const master::LineAddress &address)
{
    if (address.isTcp())
        return publish::topicLevel(QStringLiteral("%1_%2").arg(address.host).arg(address.tcpPort));
    if (!address.port.isEmpty())
        return publish::topicLevel(address.port);
    // A name all in digits takes its folder along: /dev/pts/3 gives pts_3, while /dev/ttyUSB0 goes
    // in as ttyUSB0.
    const QFileInfo device(address.device);
    const QString name = device.fileName();
    return publish::topicLevel(isNumber(name) ? device.dir().dirName() + QLatin1Char('_') + name
                                              : name);
}

} // namespace cli
