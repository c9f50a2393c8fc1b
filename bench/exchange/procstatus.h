// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Voluntary context switches of the calling process so far: how often it blocked to wait.
long long voluntarySwitches();
