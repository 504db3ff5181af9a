// tobrin-records: prints a record file as JSON, or writes one from JSON, and lists the
// reminders due at a minute, for users and support.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>
#include <date/date.h>
#include <date/tz.h>
#include <fmt/format.h>

#include "DueReminders.h"
#include "ExitCode.h"
#include "RecordFile.h"
#include "engine/core/Log.h"

namespace {

using app::ExitCode;

// Without a default label the compiler can warn when a new Kind has no case. The return after the
// switch is reached only by a value outside the enumerators.
ExitCode CodeFor(app::RecordFileError::Kind kind) {
    switch (kind) {
    case app::RecordFileError::Kind::MissingFile: return ExitCode::MissingFile;
    case app::RecordFileError::Kind::NotARecord: return ExitCode::NotARecord;
    case app::RecordFileError::Kind::Damaged: return ExitCode::DamagedStream;
    case app::RecordFileError::Kind::CannotWrite: return ExitCode::CannotWrite;
    }
    return ExitCode::CannotWrite;
}

// Only prints and hands the number back; it does not end the program, so the caller has to return
// the result.
int Fail(ExitCode code, const std::string& message) {
    std::cerr << "tobrin-records: " << message << "\n";
    return static_cast<int>(code);
}

// The whole JSON text exists before the first byte is printed, so a record that fails to load
// leaves standard output empty.
int Dump(const std::string& file) {
    std::string json = app::RecordFile::Dump(app::RecordFile::ReadBytes(file));
    std::fwrite(json.data(), 1, json.size(), stdout);
    // Output is buffered, so a full disk may show only at the flush; a failed flush becomes exit
    // code 1.
    return std::fflush(stdout) == 0 ? 0 : Fail(ExitCode::CannotWrite, "cannot write to standard output");
}

// The conversion is an argument of Write and so finishes first: bad JSON throws before the output
// path is touched, and an existing OUT keeps its content.
int Convert(const std::string& input, const std::string& output, bool raw) {
    app::Bytes bytes = app::RecordFile::ReadBytes(input);
    app::RecordFile::Write(output, app::RecordFile::Convert(std::string(bytes.begin(), bytes.end()), raw));
    return 0;
}

// Throws CLI::ValidationError when text is not YYYY-MM-DDTHH:MM.
date::local_seconds ParseMinute(const std::string& text) {
    // The whole text has to be used up: 2024-05-01T08:30 gives 08:30:00, but 2024-05-01T08:30:15
    // leaves ":15" unread, and the peek below refuses it.
    std::istringstream in(text);
    date::local_seconds minute;
    in >> date::parse("%Y-%m-%dT%H:%M", minute);
    if (in.fail() || in.peek() != std::char_traits<char>::eof())
        throw CLI::ValidationError("--at", fmt::format("expected a local minute as YYYY-MM-DDTHH:MM, not '{}'", text));
    return minute;
}

// Throws CLI::ValidationError for a zone the time zone database does not know.
const date::time_zone& FindZone(const std::string& name) {
    try {
        // An empty name means this machine's zone. The library reports an unknown name as a
        // runtime_error, which is turned into a ValidationError so that main ends with the usage
        // code.
        return name.empty() ? *date::current_zone() : *date::locate_zone(name);
    } catch (const std::runtime_error& error) {
        throw CLI::ValidationError("--tz", fmt::format("unknown time zone '{}': {}", name, error.what()));
    }
}

int Due(const std::string& file, const std::string& at, const std::string& zoneName) {
    // Minute and zone are settled before the file is read, so a bad --at gives exit code 2 even
    // when the file is missing too.
    const date::local_seconds minute = ParseMinute(at);
    const date::time_zone& zone = FindZone(zoneName);
    // The tool reports failures itself; the envelope's log lines would only repeat them.
    engine::Log::SetEchoToStderr(false);
    const std::vector<nrbf::String> texts = app::DueReminders::Texts(app::RecordFile::ReadBytes(file), minute, zone);
    // If a zone's clock jumps from 02:00 to 03:00, 02:30 is nonexistent and the list is empty. The
    // note explains that on standard error, leaving standard output to the texts, and the exit
    // code stays 0.
    if (zone.get_info(minute).result == date::local_info::nonexistent)
        std::cerr << "tobrin-records: " << at << " does not exist in " << zone.name() << ": the clock skips it\n";
    std::string out;
    for (const nrbf::String& text : texts)
        out += text.Value() + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : Fail(ExitCode::CannotWrite, "cannot write to standard output");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Prints Tobrin record files as JSON and writes record files from JSON."};
    // Exactly one subcommand has to be given; the dispatch at the end of main relies on it.
    cli.require_subcommand(1);

    // The options below are bound to these variables by reference and filled during parse, so the
    // variables must live at least until then.
    std::string dumpFile;
    CLI::App* dump = cli.add_subcommand("dump", "Print a record file (envelope or raw MS-NRBF) as JSON");
    dump->add_option("FILE", dumpFile, "Record file, e.g. L2dSyncData.data")->required();

    std::string jsonFile;
    std::string outFile;
    bool raw = false;
    CLI::App* convert = cli.add_subcommand("convert", "Write a record file from its JSON form");
    convert->add_option("IN", jsonFile, "JSON as printed by dump; the root class comes from \"$type\"")->required();
    convert->add_option("OUT", outFile, "Record file to write (replaced as a whole)")->required();
    convert->add_flag("--raw", raw, "Write raw MS-NRBF instead of the gzip envelope");

    std::string dueFile;
    std::string dueAt;
    std::string dueZone;
    CLI::App* due = cli.add_subcommand("due", "Print the texts of the reminders due at a local minute, one per line");
    due->add_option("FILE", dueFile, "Reminder file, e.g. notionData.data")->required();
    due->add_option("--at", dueAt, "Local minute as YYYY-MM-DDTHH:MM")->required();
    due->add_option("--tz", dueZone, "Time zone of the minute, e.g. Asia/Shanghai (default: this machine's)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // exit prints the help or the error and returns 0 for a help request. The library's own
        // non-zero codes are folded into BadUsage, because a script expects only the numbers of
        // ExitCode.
        int code = cli.exit(error);
        return code == 0 ? 0 : static_cast<int>(ExitCode::BadUsage);
    }

    // A second try is needed because Due checks --at and --tz itself, after parsing is over; its
    // ValidationError would otherwise leave main uncaught.
    try {
        if (dump->parsed())
            return Dump(dumpFile);
        if (due->parsed())
            return Due(dueFile, dueAt, dueZone);
        // With neither dump nor due parsed, the required subcommand can only be convert.
        return Convert(jsonFile, outFile, raw);
    } catch (const app::RecordFileError& error) {
        return Fail(CodeFor(error.GetKind()), error.what());
    } catch (const CLI::ValidationError& error) {
        return Fail(ExitCode::BadUsage, error.what());
    }
}
