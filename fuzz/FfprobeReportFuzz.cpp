// The file encoder's probe report, made from ffprobe's JSON of a file that
// may carry any tag and number.
#include "FuzzInput.h"
#include "ProbeReport.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(tw::fuzz::bytes(data, size));
    if (!document.isObject())
        return 0;
    for (const std::string &line : tw::encoder::probeReport(document.object())) {
        // A rate that no integer holds must not come out as a negative one.
        for (std::size_t unit = line.find(" kb/s"); unit != std::string::npos; unit = line.find(" kb/s", unit + 1)) {
            const std::size_t blank = line.rfind(' ', unit - 1);
            if (blank != std::string::npos && blank + 1 < unit && line[blank + 1] == '-')
                __builtin_trap();
        }
    }
    tw::encoder::hasVideo(document.object());
    return 0;
}
