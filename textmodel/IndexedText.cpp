/*
 * Feeds the line index from the loader's callback, run by run.
 */
#include "textmodel/IndexedText.h"

#include <string_view>

#include "conversions/SourceSplitting.h"

namespace bytrow {

IndexedText IndexedText::LoadSourceTokens(const std::string& name, const Step& step)
{
    IndexedText loaded;
    loaded.index.BeginPieces();
    loaded.text = bytrow::LoadSourceTokens(name, step, [&loaded](std::string_view run) { loaded.index.AddPiece(run); });
    // Stores the last open block and the totals; until then Breaks() stays 0.
    loaded.index.EndPieces();
    return loaded;
}

} // namespace bytrow
