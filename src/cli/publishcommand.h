// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace cli {

class CommandLine;

// publish: the line's sensors polled in turn, each reading published to an MQTT broker.
int runPublish(const CommandLine &commandLine);

} // namespace cli
