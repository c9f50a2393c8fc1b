// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sensorprocess.h"
#include "windowfixture.h"

#include <QByteArray>
#include <QString>
#include <memory>

// The real window on COM4 with a sensor process at the other end of the line. The window
// fixture's own pseudo-terminal stays idle: COM4 leads to the sensor instead.
class SensorWindow
{
public:
    explicit SensorWindow(std::unique_ptr<SensorProcess> first, int baud = 9600);

    // Another sensor takes over the line: COM4 leads to it, the operator chooses COM4 again, and
    // the one before ends.
    void replaceSensor(std::unique_ptr<SensorProcess> next);

    // The sensor listens and the window opened its port without a word.
    bool isReady() const;

    // The operator selects the field's text and types over it.
    void type(operations::Field field, const QString &text);
    // Clicks and waits until the window shows the sensor's reply; false if it never does. The
    // window takes what has come in once the receive threshold is reached and drops the rest, so
    // the reply to a write or to the address query may show only its first six or seven bytes.
    bool exchange(app::Button button);
    // Clicks and waits until the sensor has taken the request and logged this note about it.
    bool exchangeNoted(app::Button button, const QString &note);

    QString text(operations::Field field) const { return ui.text(field); }
    double number(operations::Field field) const { return ui.text(field).toDouble(); }
    // The bytes that the reply field shows.
    QByteArray shownReply() const
    {
        return QByteArray::fromHex(text(operations::Field::Reply).toLatin1());
    }
    // What the test log shows when an exchange went wrong; valid until the next call.
    const char *diagnosis() const;

    std::unique_ptr<SensorProcess> sensor;
    WindowFixture ui;

private:
    mutable QByteArray m_diagnosis;
};
