// register.dat: the file encoder program. It takes the encoder option grammar
// (options, "-i INPUT", the output path last) and converts with ffmpeg; with
// "-i INPUT" alone it prints a report of the input's streams.
#include "ChildProcess.h"
#include "Conversion.h"
#include "Invocation.h"
#include "Probe.h"
#include "Terminal.h"

#include <string>
#include <vector>

int main(int argc, char **argv)
{
    using namespace tw::encoder;
    ensureStandardDescriptors();
    installSignalForwarding();

    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const std::optional<Invocation> invocation = parseInvocation(args, error);
    if (!invocation) {
        writeErr(error + "\n");
        return 1;
    }
    const Request request = makeRequest(*invocation);
    return invocation->output ? runConversion(request) : runProbe(request);
}
