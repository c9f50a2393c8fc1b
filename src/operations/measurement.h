// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

namespace operations {

class LineTalk;
class Form;
class MessageBoxes;

// Single and cyclic measurement: "单次", "循环", "停止" and the ticks of the polling timer.
class Measurement : public QObject
{
    Q_OBJECT

public:
    Measurement(LineTalk &lineTalk, Form &form, MessageBoxes &messages, QObject *parent = nullptr);

    void singleMeasurement();
    void startCyclic();
    void stopCyclic();
    void tick();

    // Stopped until "循环" gives it a valid interval.
    const QTimer &pollTimer() const { return m_pollTimer; }

private:
    LineTalk &m_lineTalk;
    Form &m_form;
    MessageBoxes &m_messages;
    QTimer m_pollTimer;
};

} // namespace operations
