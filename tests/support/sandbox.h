// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A settings folder of the test's own: XDG_CONFIG_HOME points at a temporary directory for the
// lifetime of the object.
class SettingsSandbox
{
public:
    SettingsSandbox();
    ~SettingsSandbox();

    QString folder() const; // .../hv7140k-tool
    // ports/COMn -> device
    void linkPort(int n, const QString &device) const;
    void writeCommSet(const QByteArray &content) const;
    // Moves the folder, with comm.set and the link of COM4, onto another file system and links
    // it there.
    bool moveOnto(const QString &elsewhere) const;
    QByteArray commSet() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};
