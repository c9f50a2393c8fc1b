#include "timeout.h"

#include "modbus/replycheck.h"

namespace {
// Sensors answer within a few milliseconds; this leaves room for a slow one and a busy computer.
constexpr std::chrono::milliseconds kAnswerAllowance{100};
} // namespace

int replyTimeOutMs(int baud, const RequestFrame &request)
{
    return int((std::chrono::ceil<std::chrono::milliseconds>(exchangeLineTime(request, baud)) +
                kAnswerAllowance)
                   .count());
}
