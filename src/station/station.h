// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagnostics/diagnostics.h"
#include "operations/calibration.h"
#include "operations/deviceaddress.h"
#include "operations/linetalk.h"
#include "operations/measurement.h"
#include "operations/parameters.h"
#include "operations/registerread.h"
#include "serial/serialline.h"

namespace station {

// What the service window works with, without a widget: the serial line, the LineTalk that is its
// only listener, the operations on the fields of a form, and the diagnostics that follow the
// line from the start. The form and the messages are whoever shows them: the window, or a
// test's fields without widgets.
class Station
{
public:
    Station(operations::Form &form, operations::MessageBoxes &messages);
    Station(const Station &) = delete;
    Station &operator=(const Station &) = delete;

    serial::SerialLine &line() { return m_line; }
    operations::LineTalk &lineTalk() { return m_lineTalk; }
    operations::Measurement &measurement() { return m_measurement; }
    operations::Parameters &parameters() { return m_parameters; }
    operations::DeviceAddress &deviceAddress() { return m_deviceAddress; }
    operations::Calibration &calibration() { return m_calibration; }
    diagnostics::Diagnostics &diagnostics() { return m_diagnostics; }

private:
    serial::SerialLine m_line;
    operations::LineTalk m_lineTalk;
    operations::RegisterRead m_registerReads;
    operations::Measurement m_measurement;
    operations::Parameters m_parameters;
    operations::DeviceAddress m_deviceAddress;
    operations::Calibration m_calibration;
    // Kept from the start, so that opening 通信诊断 after a fault still shows it.
    diagnostics::Diagnostics m_diagnostics{m_lineTalk};
};

} // namespace station
