// Writes the benchmarks' data for the outside tools: "a-N.txt", the "a.txt"
// the conversions benchmark loads, and "values-N.bin", its values as bytes.
//   make_bench_data DIRECTORY N...

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "BenchData.h"
#include "conversions/Exception.h"
#include "conversions/FileIo.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: make_bench_data DIRECTORY N...\n";
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    try {
        for (int i = 2; i < argc; ++i) {
            const std::string count = argv[i];
            const std::string values = bytrow::bench::RandomValues(std::stoul(count));
            bytrow::WriteFileBytes((directory / ("a-" + count + ".txt")).string(), bytrow::bench::SourceText(values));
            bytrow::WriteFileBytes((directory / ("values-" + count + ".bin")).string(), values);
        }
    } catch (const bytrow::Exception& failure) {
        std::cerr << "make_bench_data: " << failure.Message() << '\n';
        return 1;
    } catch (const std::exception& failure) {
        std::cerr << "make_bench_data: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
