#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

// Small byte-for-byte file helpers for tests, kept apart from the code under
// test on purpose.

inline void PutFile(const std::string& name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    ASSERT_TRUE(out) << "cannot write " << name;
}

inline std::string FileBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every byte value from 0x00 to 0xFF, in order.
inline std::string AllByteValues()
{
    std::string bytes;
    for (int b = 0; b <= 0xFF; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}
