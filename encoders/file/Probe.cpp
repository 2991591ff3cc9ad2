#include "Probe.h"

#include "ChildProcess.h"
#include "ProbeReport.h"
#include "Terminal.h"

#include <QJsonDocument>

#include <cerrno>
#include <unistd.h>

namespace tw::encoder {

std::optional<QJsonObject> probeInput(const std::string &ffprobe, const std::string &input)
{
    ChildProcess child;
    std::string error;
    const std::vector<std::string> args {"-v", "error", "-print_format", "json", "-show_format",
                                         "-show_streams", input};
    if (!child.start(ffprobe, args, {.captureStdout = true}, error)) {
        writeErr("register.dat: " + error + "\n");
        return std::nullopt;
    }
    QByteArray json;
    int fd = child.stdoutFd();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        json.append(buffer, got);
    }
    child.closeRead(fd);
    if (child.wait() != 0)
        return std::nullopt;
    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        writeErr("register.dat: ffprobe gave no readable description\n");
        return std::nullopt;
    }
    return document.object();
}

int runProbe(const Request &request)
{
    const std::string ffprobe = findProgram("ffprobe", "TARNWICK_FFPROBE");
    if (ffprobe.empty()) {
        writeErr("register.dat: ffprobe was not found\n");
        return 1;
    }
    const std::optional<QJsonObject> description = probeInput(ffprobe, request.input());
    if (!description)
        return 1;
    std::string report;
    for (const std::string &line : probeReport(*description))
        report += line + "\n";
    writeOut(report);
    writeErr("At least one output file must be specified\n");
    return 1;
}

}  // namespace tw::encoder
