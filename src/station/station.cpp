// SPDX-License-Identifier: GPL-3.0-or-later
#include "station.h"

namespace station {

Station::Station(operations::Form &form, operations::MessageBoxes &messages)
    : m_exchange(m_line, form, messages), m_registerReads(m_exchange, form),
      m_measurement(m_exchange, form, messages),
      m_parameters(m_exchange, m_registerReads, form, messages),
      m_deviceAddress(m_exchange, form, messages), m_calibration(m_registerReads, form, messages)
{}

} // namespace station
