// tobrin-records: prints a record file as JSON, or writes one from JSON, for users and support.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "ExitCode.h"
#include "RecordFile.h"

namespace {

using app::ExitCode;

ExitCode CodeFor(app::RecordFileError::Kind kind) {
    switch (kind) {
    case app::RecordFileError::Kind::MissingFile: return ExitCode::MissingFile;
    case app::RecordFileError::Kind::NotARecord: return ExitCode::NotARecord;
    case app::RecordFileError::Kind::Damaged: return ExitCode::DamagedStream;
    case app::RecordFileError::Kind::CannotWrite: return ExitCode::CannotWrite;
    }
    return ExitCode::CannotWrite;
}

int Fail(ExitCode code, const std::string& message) {
    std::cerr << "tobrin-records: " << message << "\n";
    return static_cast<int>(code);
}

int Dump(const std::string& file) {
    std::string json = app::RecordFile::Dump(app::RecordFile::ReadBytes(file));
    std::fwrite(json.data(), 1, json.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : Fail(ExitCode::CannotWrite, "cannot write to standard output");
}

int Convert(const std::string& input, const std::string& output, bool raw) {
    app::Bytes bytes = app::RecordFile::ReadBytes(input);
    app::RecordFile::Write(output, app::RecordFile::Convert(std::string(bytes.begin(), bytes.end()), raw));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Prints Tobrin record files as JSON and writes record files from JSON."};
    cli.require_subcommand(1);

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

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        int code = cli.exit(error);
        return code == 0 ? 0 : static_cast<int>(ExitCode::BadUsage);
    }

    try {
        if (dump->parsed())
            return Dump(dumpFile);
        return Convert(jsonFile, outFile, raw);
    } catch (const app::RecordFileError& error) {
        return Fail(CodeFor(error.GetKind()), error.what());
    }
}
