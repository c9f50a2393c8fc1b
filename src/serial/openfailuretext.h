// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace serial {

struct OpenFailure;

// Why a port did not open, in the window's language, with the fix where one is known.
QString openFailureText(const OpenFailure &failure);

} // namespace serial
