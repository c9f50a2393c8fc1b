// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modbus/request.h"
#include "verdict.h"

#include <QByteArrayView>
#include <QString>

// What the traffic log's rows mean, in the window's language: a frame in the words every program
// says it in, and what only the log can tell of bytes that no request awaited.
namespace diagnostics {

QString requestMeaning(const modbus::RequestFrame &request);
// What a reply with this verdict tells from the bytes it holds; only a good reply and an echo
// that differs tell anything.
QString replyMeaning(const modbus::RequestFrame &request, QByteArrayView reply, Verdict verdict);
// What bytes that no request awaited are, where they make one whole frame: a reply to the last
// request, an echo of it, a frame of another master. Empty otherwise.
QString strayMeaning(QByteArrayView bytes, const modbus::RequestFrame &lastRequest);

} // namespace diagnostics
