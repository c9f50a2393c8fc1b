// SPDX-License-Identifier: GPL-3.0-or-later
#include "portlink.h"

#include "serial/portnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sim {

// Makes a symbolic link in the ports folder and removes it again in the destructor if it still has
// the same target. A dangling link is cleared first, because QFile::link does not overwrite.
std::unique_ptr<PortLink> PortLink::create(const QString &portName, const QString &target,
                                           QString *error)
{
    const QString folder = serial::settingsFolder() + QStringLiteral("/ports");
    const QString path = folder + QLatin1Char('/') + portName;
    const QFileInfo existing(path);
    // exists follows the link, so both tests together mean a link whose target is gone.
    if (existing.isSymLink() && !existing.exists())
        QFile::remove(path);
    if (!QDir().mkpath(folder) || !QFile::link(target, path)) {
        *error = QStringLiteral("cannot make the link %1 (is something there already?)").arg(path);
        return nullptr;
    }
    // make_unique could not reach the private constructor.
    return std::unique_ptr<PortLink>(new PortLink(path, target));
}

PortLink::~PortLink()
{
    // Someone may have pointed the link elsewhere meanwhile; then it is theirs.
    if (QFileInfo(m_path).symLinkTarget() == m_target)
        QFile::remove(m_path);
}

} // namespace sim
