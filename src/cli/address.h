#pragma once

class CommandLine;

// address query; address change NEW.
int runAddress(const CommandLine &commandLine);
