#include "app/TMemoLines.h"

#include <utility>

#include "app/TMemo.h"

namespace bytrow {

TMemoLines::TMemoLines(TMemo& memo, std::function<void()> step)
    : memo_(memo)
    , previousStep_(memo.SetWorkStep(std::move(step)))
{
}

TMemoLines::~TMemoLines()
{
    memo_.SetWorkStep(std::move(previousStep_));
}

std::size_t TMemoLines::Count()
{
    return memo_.LineCount();
}

std::string_view TMemoLines::Line(std::size_t j)
{
    return memo_.Line(j);
}

void TMemoLines::ReadLines(std::size_t first, std::size_t count, LineList& lines)
{
    memo_.ReadLines(first, count, lines);
}

std::size_t TMemoLines::MostBytes()
{
    // The length alone: the text itself is not needed, and asking for it
    // in one piece may make the editor move it.
    return static_cast<std::size_t>(memo_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

} // namespace bytrow
