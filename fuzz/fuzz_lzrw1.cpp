// libFuzzer target: arbitrary bytes as a tally file for the decompressor, and the same bytes
// through compress and back, which must give them unchanged.
#include "records/lzrw1.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        lzrw1::decompress(bytes, QStringLiteral("fuzz.tld"));
    } catch (const lzrw1::Error &) {
    }
    if (size < 64 * 1024) {
        if (lzrw1::decompress(lzrw1::compress(bytes), QStringLiteral("fuzz.tld")) != bytes) std::abort();
    }
    return 0;
}
