// A converter module for the tests of the bridge. FAKE_NAME names it ("832"
// or "632"); the environment variable FAKE_CONVERTER_<name> chooses what it
// does, and every call is appended as a line to the file FAKE_CONVERTER_LOG:
//   accept         takes the file and delivers a small RTF document
//   reject         does not take the file
//   initfail       fails to start
//   empty          takes the file and delivers nothing
//   pieces:N       N full pieces: "{\rtf1 " and letters up to N * 4096 bytes
//   failafter:N    N full pieces of letters, then a failure
//   oversize       hands on a piece larger than the buffer
//   throw          throws from the conversion
//   sleep:N        takes N milliseconds, then delivers as accept does
#include "platform/converters/ConverterApi.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace {
std::string behaviour()
{
    const char *value = std::getenv("FAKE_CONVERTER_" FAKE_NAME);
    return value ? value : "reject";
}

void log(const std::string &line)
{
    const char *file = std::getenv("FAKE_CONVERTER_LOG");
    if (!file)
        return;
    if (FILE *f = std::fopen(file, "a")) {
        std::fprintf(f, "%s %s\n", FAKE_NAME, line.c_str());
        std::fclose(f);
    }
}

int count(const std::string &b)
{
    return std::atoi(b.substr(b.find(':') + 1).c_str());
}

std::int32_t send(ConverterHandle buffer, ConverterOutputFunction output, const std::string &text)
{
    for (std::size_t at = 0; at < text.size(); at += ConverterBufferSize) {
        const std::size_t piece = std::min<std::size_t>(ConverterBufferSize, text.size() - at);
        std::memcpy(ConverterLock(buffer), text.data() + at, piece);
        ConverterUnlock(buffer);
        if (const std::int32_t answer = output(std::int32_t(piece), 50))
            return answer;
    }
    return 0;
}
} // namespace

CONVERTER_ENTRY_POINT std::int32_t InitConverter32(void *, const char *module)
{
    log(std::string("Init ") + (module ? module : ""));
    return behaviour() == "initfail" ? 0 : 1;
}

CONVERTER_ENTRY_POINT std::int32_t IsFormatCorrect32(ConverterHandle file, ConverterHandle cls)
{
    const char *name = ConverterString(file);
    const char *className = ConverterString(cls);
    log(std::string("IsFormatCorrect ") + (name ? name : "?") + " [" + (className ? className : "?")
        + "]");
    return behaviour() == "reject" ? 0 : 1;
}

CONVERTER_ENTRY_POINT std::int32_t ForeignToRtf32(ConverterHandle file, void *storage,
    ConverterHandle buffer, ConverterHandle, ConverterHandle, ConverterOutputFunction output)
{
    const char *name = ConverterString(file);
    log(std::string("ForeignToRtf ") + (name ? name : "?") + (storage ? " storage" : "")
        + " buffer " + std::to_string(ConverterBlockSize(buffer)));
    const std::string b = behaviour();
    if (b == "accept")
        return send(buffer, output, "{\\rtf1\\ansi converted by " FAKE_NAME "\\par}");
    if (b == "empty")
        return 0;
    if (b.rfind("sleep:", 0) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(count(b)));
        return send(buffer, output, "{\\rtf1\\ansi converted by " FAKE_NAME "\\par}");
    }
    if (b == "throw")
        throw std::runtime_error("the converter broke down");
    if (b == "oversize") {
        const std::int32_t answer = output(ConverterBufferSize + 1, 0);
        log("oversize answer " + std::to_string(answer));
        return answer;
    }
    if (b.rfind("pieces:", 0) == 0) {
        const std::size_t total = std::size_t(count(b)) * ConverterBufferSize;
        std::string rtf = "{\\rtf1 ";
        rtf += std::string(total - rtf.size() - 1, 'a');
        rtf += '}';
        return send(buffer, output, rtf);
    }
    if (b.rfind("failafter:", 0) == 0) {
        const std::int32_t answer
            = send(buffer, output, std::string(std::size_t(count(b)) * ConverterBufferSize, 'a'));
        return answer ? answer : -7;
    }
    return -1;
}

CONVERTER_ENTRY_POINT std::int32_t RtfToForeign32(
    ConverterHandle, void *, ConverterHandle, ConverterHandle, ConverterOutputFunction)
{
    log("RtfToForeign");
    return -1;
}
