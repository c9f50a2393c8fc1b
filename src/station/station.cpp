// SPDX-License-Identifier: GPL-3.0-or-later
#include "station.h"

namespace station {

// Members are built in the order the class declares them, so the line, its LineTalk and the
// register reads precede the operations given them.
Station::Station(operations::Form &form, operations::MessageBoxes &messages)
    : m_lineTalk(m_line, form, messages), m_registerReads(m_lineTalk, form),
      m_measurement(m_lineTalk, form, messages),
      m_parameters(m_lineTalk, m_registerReads, form, messages),
      m_deviceAddress(m_lineTalk, form, messages), m_calibration(m_registerReads, form, messages)
{}

} // namespace station
