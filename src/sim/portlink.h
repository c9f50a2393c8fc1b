// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

namespace sim {

// ports/COMn in the tool's settings folder pointing at the simulated line, so that the tool
// finds the simulator under an ordinary port number. The link goes when this object does.
class PortLink
{
public:
    // Nothing, with the reason in *error, when the link cannot be made. A link left behind by
    // a simulator that was killed points nowhere and is replaced; anything else there is the
    // operator's and stays.
    static std::unique_ptr<PortLink> create(const QString &portName, const QString &target,
                                            QString *error);
    ~PortLink();

    PortLink(const PortLink &) = delete;
    PortLink &operator=(const PortLink &) = delete;

    QString path() const { return m_path; }

private:
    PortLink(QString path, QString target) : m_path(std::move(path)), m_target(std::move(target)) {}

    QString m_path;
    QString m_target;
};

} // namespace sim
