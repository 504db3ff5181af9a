#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace app {

class SceneTester;

// Runs a command script against a scene, one command a line:
//   tap PATH | type PATH TEXT | frames N | wait SECONDS |
//   expect-text PATH TEXT | expect-shown PATH | expect-hidden PATH |
//   screenshot FILE | quit
// Lines starting with '#' and blank lines are skipped. TEXT is the rest of
// the line after PATH.
class ScriptRunner {
public:
    // Longest run a single frames or wait command may ask for (one hour).
    static constexpr long MaxFrames = 30L * 60 * 60;

    explicit ScriptRunner(SceneTester& tester) : tester_(tester) {}

    // nullopt when every line passed (or quit was reached); else the first
    // failure as "NAME:LINE: what went wrong".
    std::optional<std::string> Run(std::string_view script, std::string_view name);
    std::optional<std::string> RunFile(const std::filesystem::path& file);

private:
    enum class Flow { Continue, Quit };
    // Throws SceneTesterError or std::invalid_argument for a failing line.
    Flow RunLine(std::string_view line);

    SceneTester& tester_;
};

}  // namespace app
