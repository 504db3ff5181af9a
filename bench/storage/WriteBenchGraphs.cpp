// bench_storage_graphs FOLDER: writes the benchmark's record graphs as envelope files, so that
// the platform serialiser can be timed on the same graphs.

#include <exception>
#include <iostream>

#include "BenchGraphs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bench_storage_graphs FOLDER\n";
        return 2;
    }
    try {
        BenchGraphs::WriteAll(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    std::cout << BenchGraphs::RemindersFile(argv[1]).string() << '\n'
              << BenchGraphs::DesignSetFile(argv[1]).string() << '\n';
    return 0;
}
