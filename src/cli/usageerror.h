// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace cli {

// Bad usage or bad input, found before anything is sent: thrown where it is found, and told,
// with exit status 2, where the command line is run.
struct UsageError
{
    QString message;
};

[[noreturn]] inline void refuse(const QString &message)
{
    throw UsageError{message};
}

} // namespace cli
