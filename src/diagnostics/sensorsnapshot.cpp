#include "sensorsnapshot.h"

#include "modbus/rtubytes.h"
#include "registers.h"
#include "trafficlog.h"

namespace diagnostics {

using modbus::wordAt;

void SensorSnapshot::take(const ClosedExchange &exchange, qint64 wallMsecs)
{
    const modbus::RequestFrame &request = exchange.request;
    if (const auto span = readSpan(request)) {
        // Measurements, read again and again, hold none of these.
        if (span->start + span->count <= sensor::FirstParameterRegister)
            return;
        for (int reg = span->start; reg < span->start + span->count; ++reg) {
            const auto raw = repliedRegister(*span, exchange.reply, reg);
            if (!raw)
                break;
            if (const auto parameter = sensor::parameterReadAt(reg))
                m_parameters[std::size_t(*parameter)] = Known{*raw, wallMsecs, false};
            else if (reg == sensor::ResistanceRegister)
                m_resistance = Known{*raw, wallMsecs, false};
        }
        return;
    }
    if (request[1] != modbus::WriteSingleRegister)
        return;
    const QByteArrayView bytes = modbus::frameBytes(request);
    if (const auto parameter = sensor::parameterWrittenAt(wordAt(bytes, 2)))
        m_parameters[std::size_t(*parameter)] = Known{wordAt(bytes, 4), wallMsecs, true};
}

} // namespace diagnostics
