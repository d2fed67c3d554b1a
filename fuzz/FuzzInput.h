#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Reads a fuzzer's input as a sequence of choices and lines.
//
// A line runs up to a backslash followed by any byte but a backslash (both are
// taken with it); two backslashes stand for one. So a readable seed holds one
// line per text line, each ending with a backslash:  55\<LF>8B\<LF>EC
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(reinterpret_cast<const char*>(data), size) {}

    bool Empty() const { return pos_ >= data_.size(); }

    // The next byte, or 0 when the input is used up.
    std::uint8_t TakeByte() { return Empty() ? 0 : static_cast<std::uint8_t>(data_[pos_++]); }

    // A number from 0 to `limit` taken from the next byte.
    unsigned TakeUpTo(unsigned limit) { return TakeByte() % (limit + 1); }

    std::string TakeLine()
    {
        std::string line;
        while (!Empty()) {
            const char c = data_[pos_++];
            if (c != '\\') {
                line += c;
                continue;
            }
            if (Empty())
                break;
            if (data_[pos_++] != '\\')
                break;
            line += '\\';
        }
        return line;
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};
