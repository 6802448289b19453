// libFuzzer target: the colour text that chat messages and the settings file carry.
#include "records/colortext.h"

#include <QString>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto colour = colortext::fromText(text)) {
        // Whatever was read is written in a form that reads back as the same colour.
        const auto again = colortext::fromText(colortext::toText(*colour));
        if (!again || *again != *colour) std::abort();
    }
    return 0;
}
