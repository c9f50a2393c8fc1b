// SPDX-License-Identifier: GPL-3.0-or-later
#include "meaningtext.h"

#include "meaning/frametext.h"
#include "modbus/framelength.h"

#include <QCoreApplication>

namespace diagnostics {

// Puts the log's frames into words by having the meaning helpers decode them against their
// request, and leaves the text empty where the bytes or their verdict cannot support one.
QString requestMeaning(const modbus::RequestFrame &request)
{
    return meaning::describe(meaning::requestOf(request));
}

QString replyMeaning(const modbus::RequestFrame &request, QByteArrayView reply, Verdict verdict)
{
    if (verdict != Verdict::Good && verdict != Verdict::EchoMismatch)
        return {};
    return meaning::describe(meaning::replyTo(request, reply));
}

QString strayMeaning(QByteArrayView bytes, const modbus::RequestFrame &lastRequest)
{
    // A part of a frame, or a frame with bytes to spare, gets no text.
    if (modbus::wholeFrameLength(bytes) != bytes.size())
        return {};
    const meaning::Heard heard = meaning::hear(bytes, lastRequest);
    if (heard.isReply)
        return meaning::describe(heard.reply);
    // Only a request can be an echo, so replies have returned above.
    if (bytes == modbus::frameBytes(lastRequest))
        return QCoreApplication::translate("diagnostics::Meaning",
                                           "所发请求原样返回（转换器回显？）：%1")
            .arg(meaning::describe(heard.request));
    return QCoreApplication::translate("diagnostics::Meaning", "一条请求（另一台主站？）：%1")
        .arg(meaning::describe(heard.request));
}

} // namespace diagnostics
