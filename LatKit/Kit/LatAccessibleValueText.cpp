/*
 * Serves ranges of the value text, clamped to its length, as one run without attributes.
 */
#include "Kit/LatAccessibleValueText.h"

#include <algorithm>

QString LatAccessibleValueText::text(int startOffset, int endOffset) const
{
    const QString value = valueText();
    const int size = int(value.size());
    const int start = std::clamp(startOffset, 0, size);
    // A negative or too-large end means the text's end: for "Large", (1,-1) gives "arge", and
    // (3,2) gives empty.
    const int end = endOffset < 0 || endOffset > size ? size : endOffset;
    return end > start ? value.mid(start, end - start) : QString();
}

QString LatAccessibleValueText::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}
