#include "framemeaning.h"

#include "meaning/frame.h"
#include "meaningtext.h"

#include <algorithm>

namespace cli {

QString FrameMeaning::describe(QByteArrayView frame)
{
    const meaning::Heard heard = meaning::hear(frame, m_request);
    if (heard.isReply) {
        // Answered: the same write sent again is a request again, not an echo.
        m_request.reset();
        return QStringLiteral("reply: ") + cli::describe(heard.reply);
    }
    m_request.reset();
    if (frame.size() == modbus::RequestLength) {
        modbus::RequestFrame request;
        std::copy(frame.begin(), frame.end(), reinterpret_cast<char *>(request.data()));
        m_request = request;
    }
    return QStringLiteral("request: ") + cli::describe(heard.request);
}

} // namespace cli
