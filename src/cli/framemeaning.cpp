// SPDX-License-Identifier: GPL-3.0-or-later
#include "framemeaning.h"

#include "meaning/frametext.h"

namespace cli {

QString FrameMeaning::describe(QByteArrayView frame)
{
    const meaning::Heard heard = meaning::hear(frame, m_request);
    if (heard.isReply) {
        // Answered: the same write sent again is a request again, not an echo.
        m_request.reset();
        return QStringLiteral("reply: ") + meaning::describe(heard.reply);
    }
    m_request = modbus::requestFrameOf(frame);
    return QStringLiteral("request: ") + meaning::describe(heard.request);
}

} // namespace cli
