// SPDX-License-Identifier: GPL-3.0-or-later
#include "sandbox.h"

#include <QDir>
#include <QFile>

// Redirects the settings folder by changing the process environment, so it must exist before the
// code under test looks the folder up. The helpers then put port links and comm.set there, and the
// destructor restores the variable.
SettingsSandbox::SettingsSandbox()
    : m_previous(qgetenv("XDG_CONFIG_HOME")),
      m_hadPrevious(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
    QDir().mkpath(folder() + QStringLiteral("/ports"));
}

SettingsSandbox::~SettingsSandbox()
{
    // An unset variable and an empty one both read as empty, hence the separate flag.
    if (m_hadPrevious)
        qputenv("XDG_CONFIG_HOME", m_previous);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString SettingsSandbox::folder() const
{
    return m_dir.path() + QStringLiteral("/hv7140k-tool");
}

void SettingsSandbox::linkPort(int n, const QString &device) const
{
    const QString link = folder() + QStringLiteral("/ports/COM%1").arg(n);
    // QFile::link does not replace an existing name; this removes only the link, not its device.
    QFile::remove(link);
    QFile::link(device, link);
}

bool SettingsSandbox::moveOnto(const QString &elsewhere) const
{
    const QString port = QFile::symLinkTarget(folder() + QStringLiteral("/ports/COM4"));
    // Read before the folder is deleted; a missing or empty file gives empty content and is not
    // written again.
    const QByteArray content = commSet();
    const bool moved = QDir(folder()).removeRecursively() && QFile::link(elsewhere, folder()) &&
                       QDir().mkpath(folder() + QStringLiteral("/ports"));
    if (!port.isEmpty())
        linkPort(4, port);
    if (!content.isEmpty())
        writeCommSet(content);
    return moved;
}

void SettingsSandbox::writeCommSet(const QByteArray &content) const
{
    QFile file(folder() + QStringLiteral("/comm.set"));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QByteArray SettingsSandbox::commSet() const
{
    QFile file(folder() + QStringLiteral("/comm.set"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
