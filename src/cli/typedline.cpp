// SPDX-License-Identifier: GPL-3.0-or-later
#include "typedline.h"

#include "session.h"
#include "standardinput.h"

#include <QByteArray>
#include <QEventLoop>

namespace cli {

namespace {

// Standard input is read here, never through a blocking stream: a line typed half-way, or a
// script that wrote a few bytes and no newline, must not keep a stop waiting. What came after
// a line waits for the next prompt.
struct TypedInput
{
    QByteArray held;
    bool ended = false;
};

TypedInput &typedInput()
{
    static TypedInput input;
    return input;
}

} // namespace

bool lineTyped()
{
    TypedInput &input = typedInput();
    QEventLoop loop;
    const auto watch = standardinput::wakeOnInput(loop);
    for (;;) {
        if (Session::interrupted())
            return false;
        const qsizetype end = input.held.indexOf('\n');
        if (end >= 0) {
            input.held.remove(0, end + 1);
            return true;
        }
        if (input.ended) {
            // A last line without its newline still counts.
            const bool typed = !input.held.isEmpty();
            input.held.clear();
            return typed;
        }
        if (!standardinput::takeWaiting(input.held, input.ended))
            loop.exec();
    }
}

} // namespace cli
