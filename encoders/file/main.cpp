// SPDX-License-Identifier: GPL-2.0-or-later
// register.dat: the file encoder program. It takes the encoder option grammar
// (options, "-i INPUT", the output path last) and converts with ffmpeg; with
// "-i INPUT" alone it prints a report of the input's streams, and with
// "--probe-list" the reports of the paths given on its standard input.
#include "ChildProcess.h"
#include "Conversion.h"
#include "Invocation.h"
#include "Probe.h"
#include "Terminal.h"

#include <csignal>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    using namespace tw::encoder;
    ensureStandardDescriptors();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args == std::vector<std::string>{"--probe-list"}) {
        // Nothing to forward a stop to: a stop signal ends the run as usual.
        std::signal(SIGPIPE, SIG_IGN);
        return runProbeList();
    }
    installSignalForwarding();

    std::string error;
    const std::optional<Invocation> invocation = parseInvocation(args, error);
    if (!invocation) {
        writeErr(error + "\n");
        return 1;
    }
    const Request request = makeRequest(*invocation);
    return invocation->output ? runConversion(request) : runProbe(request);
}
