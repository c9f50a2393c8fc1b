// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QTableWidget;

namespace serial {
class SerialLine;
}

namespace diagnostics::window {

// The ports the settings folder links to devices, the adapter behind each, the one in use, and why
// the port last failed to open.
class PortsPage : public QWidget
{
    Q_OBJECT

public:
    explicit PortsPage(const serial::SerialLine &line, QWidget *parent = nullptr);

    QTableWidget *ports() const { return m_ports; }
    QLabel *lastFailure() const { return m_lastFailure; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    const serial::SerialLine &m_line;
    QTableWidget *m_ports;
    QLabel *m_lastFailure;
};

} // namespace diagnostics::window
