#pragma once

#include <string>

#include "conversions/Step.h"
#include "textmodel/LineIndex.h"

namespace bytrow {

// A text and the index of its lines, made in the one pass that wrote the
// text (see LineIndex::AddPiece), for TextModel::SetText(text, index).
struct IndexedText {
    std::string text;
    LineIndex index;

    // The text of "load A.txt" (LoadSourceTokens), its lines indexed a run at
    // a time as the writer writes it, while each run is fresh in memory. When
    // the step throws, the text and the index are dropped together. Throws
    // EFOpenError.
    static IndexedText LoadSourceTokens(const std::string& name, const Step& step = {});
};

} // namespace bytrow
