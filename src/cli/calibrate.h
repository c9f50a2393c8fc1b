#pragma once

class CommandLine;

// calibrate RL RH RA RB; calibrate RL RH --read-points; --write.
int runCalibrate(const CommandLine &commandLine);
