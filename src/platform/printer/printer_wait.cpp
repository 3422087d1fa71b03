// Waiting for a printer destination; see printer_wait.hpp. Each poll lasts at most a short
// slice, so a signal that lands just before it is seen at the end of the slice.
#include "platform/printer/printer_wait.hpp"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <string_view>

#include "console/console.hpp"
#include "platform/process/signals.hpp"

namespace brelko {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kSlice{100};
constexpr double kLongestLimitSeconds = 24 * 60 * 60;

}  // namespace

std::optional<milliseconds> printerTimeLimit(const char* setting)
{
    if (setting == nullptr) return kDefaultPrinterLimit;
    std::string_view text = setting;
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // Digits with at most one full stop: no sign, exponent, hexadecimal or "inf", which
    // strtod would take; from_chars reads them the same in every locale.
    const bool plainDecimal = text.find_first_not_of("0123456789.") == std::string_view::npos &&
                              std::count(text.begin(), text.end(), '.') <= 1 && text != ".";
    double seconds = 0;
    if (!plainDecimal ||
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed).ptr !=
            text.data() + text.size())
        return std::nullopt;
    if (!(seconds > 0) || seconds > kLongestLimitSeconds) return std::nullopt;
    return milliseconds(static_cast<long long>(std::ceil(seconds * 1000)));
}

DestinationWait::DestinationWait(const PrinterWaitSettings& settings)
    : settings_(settings), deadline_(Clock::now() + settings.limit)
{
}

void DestinationWait::progressed() { deadline_ = Clock::now() + settings_.limit; }

WaitEnd DestinationWait::wait(int fd, short events, milliseconds pause)
{
    const Clock::time_point start = Clock::now();
    const bool paused = pause != milliseconds::max();
    for (;;) {
        // An ending signal stays pending: the run's end still sees it once the printer is closed.
        honourPendingSignal(SignalTaking::TakeBreak);
        const Clock::time_point now = Clock::now();
        if (now >= deadline_) return WaitEnd::LimitPassed;
        if (paused && now - start >= pause) return WaitEnd::Ready;
        Clock::duration left = deadline_ - now;
        if (paused) left = std::min(left, start + pause - now);
        const auto slice = std::min(std::chrono::ceil<milliseconds>(left), kSlice);

        pollfd fds[2];
        nfds_t count = 0;
        int destination = -1;
        int keyboard = -1;
        if (fd >= 0) {
            destination = static_cast<int>(count);
            fds[count++] = {fd, events, 0};
        }
        if (settings_.keyboard != nullptr && settings_.keyboard->keyDescriptor() >= 0) {
            keyboard = static_cast<int>(count);
            fds[count++] = {settings_.keyboard->keyDescriptor(), POLLIN, 0};
        }
        const int ready = ::poll(fds, count, static_cast<int>(slice.count()));
        if (ready < 0 && errno != EINTR) return WaitEnd::Ready;  // the next write names what is wrong
        // The keyboard is read at every turn, typed keys or not: a resize comes as a signal
        // and is read there as a key. A terminal that has gone away then ends the run as a
        // hang-up does.
        if (keyboard >= 0) {
            if (settings_.keyboard->breakTyped()) throw BreakRequested{};
            if (ready > 0 && (fds[keyboard].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
                throw TerminationRequested{SIGHUP};
        }
        if (ready <= 0) continue;
        if (destination >= 0 && fds[destination].revents != 0) return WaitEnd::Ready;
    }
}

}  // namespace brelko
