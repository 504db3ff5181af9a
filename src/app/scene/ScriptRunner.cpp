/*
 * Each script line is split into a command word and its arguments, checked, and turned into one
 * call on the scene tester. Run walks the lines and RunLine executes one of them; the helpers and
 * RunLine report trouble by throwing, and Run turns the exception into the returned message and
 * stops there. The views of the command and its arguments point into the line being run, so
 * nothing here keeps them past that line. RunFile loads the text and hands it to Run.
 */
#include "app/scene/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "app/scene/SceneTester.h"

namespace app {

namespace {

// The carriage return counts as blank because std::getline removes only the newline; without this,
// a line ending in CRLF would keep it in its last argument.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The first word and what follows it (trimmed).
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text) {
    const auto space = text.find_first_of(" \t");
    if (space == std::string_view::npos) return {text, {}};
    // Blanks inside the remainder stay: 'type a/b x  y' gives 'type' and 'a/b x  y', and splitting
    // that again gives 'a/b' and 'x  y'.
    return {text.substr(0, space), Trim(text.substr(space + 1))};
}

// Hands the value back so that the check can sit inside the call that uses it.
std::string_view Required(std::string_view value, std::string_view command, std::string_view what) {
    if (value.empty()) throw std::invalid_argument(fmt::format("'{}' needs {}", command, what));
    return value;
}

void NoMore(std::string_view rest, std::string_view command) {
    if (!rest.empty()) throw std::invalid_argument(fmt::format("'{}' takes no more than that, got '{}'", command, rest));
}

long ParseFrames(std::string_view text) {
    long frames = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // '12x' or '30 5'. The upper bound, 108000, also keeps the cast to int in RunLine lossless.
    if (error != std::errc() || end != text.data() + text.size() || frames < 0 || frames > ScriptRunner::MaxFrames)
        throw std::invalid_argument(
            fmt::format("'frames' needs a whole number from 0 to {}, got '{}'", ScriptRunner::MaxFrames, text));
    return frames;
}

double ParseSeconds(std::string_view text) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    const double limit = static_cast<double>(ScriptRunner::MaxFrames) / SceneTester::FramesPerSecond;
    // from_chars also reads 'nan' and 'inf'. A NaN would pass both range comparisons, so isfinite
    // has to reject it.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) || seconds < 0 ||
        seconds > limit)
        throw std::invalid_argument(fmt::format("'wait' needs seconds from 0 to {}, got '{}'", limit, text));
    return seconds;
}

}  // namespace

ScriptRunner::Flow ScriptRunner::RunLine(std::string_view line) {
    const auto [command, rest] = SplitWord(line);
    if (command == "tap") {
        const auto [path, extra] = SplitWord(Required(rest, command, "a PATH"));
        NoMore(extra, command);
        tester_.Tap(path);
    } else if (command == "type") {
        // Only the PATH is enforced: 'type a/b' passes an empty text on.
        const auto [path, text] = SplitWord(Required(rest, command, "a PATH and a TEXT"));
        tester_.Type(path, text);
    } else if (command == "frames") {
        tester_.StepFrames(static_cast<int>(ParseFrames(Required(rest, command, "a number of frames"))));
    } else if (command == "wait") {
        tester_.WaitSeconds(ParseSeconds(Required(rest, command, "a number of seconds")));
    } else if (command == "expect-text") {
        // Without a TEXT the expected string is empty, so the line passes only when the text found
        // is empty too. The comparison is exact.
        const auto [path, expected] = SplitWord(Required(rest, command, "a PATH and a TEXT"));
        const std::string found = tester_.ReadText(path);
        if (found != expected)
            throw SceneTesterError(fmt::format("expected text '{}' at '{}', found '{}'", expected, path, found));
    } else if (command == "expect-shown" || command == "expect-hidden") {
        const auto [path, extra] = SplitWord(Required(rest, command, "a PATH"));
        NoMore(extra, command);
        const bool wanted = command == "expect-shown";
        if (tester_.IsShown(path) != wanted)
            throw SceneTesterError(fmt::format("expected '{}' to be {}", path, wanted ? "shown" : "hidden"));
    } else if (command == "screenshot") {
        // The whole remainder is the file name, so it may contain spaces.
        tester_.SaveScreenshot(std::filesystem::path(std::string(Required(rest, command, "a FILE"))));
    } else if (command == "quit") {
        NoMore(rest, command);
        return Flow::Quit;
    } else {
        throw std::invalid_argument(fmt::format("unknown command '{}'", command));
    }
    return Flow::Continue;
}

std::optional<std::string> ScriptRunner::Run(std::string_view script, std::string_view name) {
    int number = 0;
    std::istringstream lines{std::string(script)};
    for (std::string raw; std::getline(lines, raw);) {
        // Counted before blank and comment lines are skipped, so the reported number matches the
        // line in the script.
        ++number;
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        try {
            // Lines after quit are not even parsed, so a mistake there cannot fail the script.
            if (RunLine(line) == Flow::Quit) return std::nullopt;
        } catch (const std::exception& failure) {
            return fmt::format("{}:{}: {}", name, number, failure.what());
        }
    }
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::RunFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fmt::format("{}: cannot read the script", file.string());
    std::ostringstream text;
    // An empty file leaves the string empty, and Run then returns nullopt as for a script that
    // passed.
    text << in.rdbuf();
    return Run(text.str(), file.string());
}

}  // namespace app
