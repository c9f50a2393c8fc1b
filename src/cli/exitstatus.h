#pragma once

namespace cli {

// What the program's exit status tells a script.
enum ExitStatus
{
    Success = 0,
    Failed = 1,  // the sensor or the line failed
    BadUsage = 2 // bad usage or bad input; nothing was sent
};

} // namespace cli
