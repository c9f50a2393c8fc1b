// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensorsnapshot.h"

namespace diagnostics {

using meaning::Register;

// Newer values replace older ones, and what a reply leaves out keeps its earlier value and time.
void SensorSnapshot::take(const meaning::Reply &reply, qint64 wallMsecs)
{
    for (const meaning::RegisterValue &value : reply.values) {
        if (value.reg.kind == Register::Kind::Parameter)
            m_parameters[std::size_t(value.reg.parameter)] = Known{value.raw, wallMsecs, false};
        else if (value.reg.kind == Register::Kind::Resistance)
            m_resistance = Known{value.raw, wallMsecs, false};
    }
    // A negative parameter means the confirmed write concerned none, and would be no valid index.
    // The flag makes the report name the write as source.
    if (reply.kind == meaning::Reply::Kind::Confirmed && reply.echoed.parameter >= 0)
        m_parameters[std::size_t(reply.echoed.parameter)] =
            Known{reply.echoed.value, wallMsecs, true};
}

} // namespace diagnostics
