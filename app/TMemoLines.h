#pragma once

#include <functional>

#include "conversions/LineSource.h"

namespace bytrow {

class TMemo;

// The lines of a memo as a conversion reads them: each line is read from the
// memo as it stands when asked for. While it lives, `step` runs between the
// lines the memo measures to work out its lines (see TMemo::SetWorkStep).
class TMemoLines : public LineSource {
public:
    explicit TMemoLines(TMemo& memo, std::function<void()> step = {});
    TMemoLines(const TMemoLines&) = delete;
    TMemoLines& operator=(const TMemoLines&) = delete;
    ~TMemoLines() override;

    std::size_t Count() override;
    std::string_view Line(std::size_t j) override;
    void ReadLines(std::size_t first, std::size_t count, LineList& lines) override;
    std::size_t MostBytes() override;

private:
    TMemo& memo_;
    std::function<void()> previousStep_;
};

} // namespace bytrow
