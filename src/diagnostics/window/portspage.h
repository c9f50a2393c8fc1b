#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QTableWidget;
class SerialLine;
struct OpenFailure;

// The ports the settings folder links to devices, the adapter behind each, and why the port last
// failed to open.
class PortsPage : public QWidget
{
    Q_OBJECT

public:
    using FailureText = std::function<QString(const OpenFailure &)>;

    PortsPage(const SerialLine &line, FailureText failureText, QWidget *parent = nullptr);

    QTableWidget *ports() const { return m_ports; }
    QLabel *lastFailure() const { return m_lastFailure; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    const SerialLine &m_line;
    FailureText m_failureText;
    QTableWidget *m_ports;
    QLabel *m_lastFailure;
};
