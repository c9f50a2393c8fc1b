// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The process's resident memory now and at its peak so far, from /proc/self/status.
struct MemoryUse
{
    long long rssKiB = -1;
    long long peakKiB = -1;
};

MemoryUse memoryUse();
