#include "SourceSplitting.h"

#include "FileIo.h"

namespace bytrow {

LineList LoadFileLines(const std::string& name)
{
    return SplitFileLines(ReadFileBytes(name));
}

LineList SplitSourceText(std::string_view text)
{
    LineList tokens;
    std::size_t start = 0;
    for (std::size_t pos = text.find(' '); pos != std::string_view::npos;
         pos = text.find(' ', start)) {
        tokens.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    std::string_view rest = text.substr(start);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n'))
        rest.remove_suffix(1);
    if (!rest.empty())
        tokens.emplace_back(rest);
    return tokens;
}

std::string LoadSourceTokens(const std::string& name)
{
    return TextForm(SplitSourceText(TextForm(LoadFileLines(name))));
}

} // namespace bytrow
