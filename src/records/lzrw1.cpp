// The tally file's compressor: the LZRW1-KH block coder, its "WRZL" container and the file wrappers.
#include "records/lzrw1.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace lzrw1
{

namespace
{

constexpr uchar FlagStored = 0x80;
constexpr uchar FlagCoded = 0x40;
constexpr int HashSize = 4096;
constexpr int MaxOffset = 4095;
constexpr int MinMatch = 3;
constexpr int MaxMatch = 18;
constexpr int MinRun = 16;
constexpr int MaxRun = 4095;
// The encoder checks its length once per control word; 16 four-byte items and the next control
// word can run this far past the piece length before it falls back to the stored form.
constexpr int EncodeSlack = 2 + 16 * 4 + 14;
constexpr char FastSignature[4] = {'W', 'R', 'Z', 'L'};

Error memoryError()
{
    return Error(QStringLiteral("Lzrw1 (de)compression : Failed to get memory for I/O buffers !"));
}
Error openInputError(const QString &name)
{
    return Error(QStringLiteral("Lzrw1 (de)compression : Failed to open input file : ") + name);
}
Error openOutputError(const QString &name)
{
    return Error(QStringLiteral("Lzrw1 (de)compression : Failed to open output file : ") + name);
}
Error sizeOfError(const QString &name)
{
    return Error(QStringLiteral("Lzrw1 compression : Failed to obtain the size of : ") + name);
}
Error readError(const QString &name)
{
    return Error(QStringLiteral("Lzrw1 : Error reading from input file : ") + name);
}
Error writeError(const QString &name)
{
    return Error(QStringLiteral("Lzrw1 : Error writing to output file : ") + name);
}
Error headerError(const QString &name)
{
    return Error(name + QStringLiteral(" : Lzrw1 decompression : this file has no valid header !"));
}
Error sizesError()
{
    return Error(
        QStringLiteral("Lzrw1 (decompression LZRW1/KH) : Original and compressed sizes do not match !"));
}

// Codes in[0..n) into out, which has room for n + 1 + EncodeSlack bytes; returns the block length,
// never more than n + 1.
qsizetype encodeInto(const uchar *in, qsizetype n, uchar *out)
{
    // Pieces this short never shrink: flag and control word alone cost three bytes.
    if (n > MinMatch) {
        quint16 table[HashSize];
        std::memset(table, 0, sizeof table);
        const uchar *const limit = out + n;
        uchar *o = out;
        *o++ = FlagCoded;
        uchar *ctrlAt = o;
        o += 2;
        uint ctrl = 0;
        int items = 0;
        qsizetype i = 0;
        bool fits = true;
        while (i < n) {
            if (items == 16) {
                ctrlAt[0] = uchar(ctrl >> 8);
                ctrlAt[1] = uchar(ctrl);
                if (o > limit) {
                    fits = false;
                    break;
                }
                ctrlAt = o;
                o += 2;
                ctrl = 0;
                items = 0;
            }
            ctrl <<= 1;
            ++items;
            const uchar c = in[i];
            if (i + MinRun <= n && in[i + 1] == c) {
                const qsizetype most = std::min<qsizetype>(MaxRun, n - i);
                qsizetype r = 2;
                while (r < most && in[i + r] == c)
                    ++r;
                if (r >= MinRun) {
                    ctrl |= 1;
                    o[0] = 0;
                    o[1] = uchar((r - MinRun) >> 8);
                    o[2] = uchar(r - MinRun);
                    o[3] = c;
                    o += 4;
                    i += r;
                    continue;
                }
            }
            if (i + MinMatch <= n) {
                const uint h =
                    ((((uint(c) << 4) ^ in[i + 1]) << 4 ^ in[i + 2]) * 40543u >> 4) & (HashSize - 1);
                const qsizetype from = table[h];
                table[h] = quint16(i);
                const qsizetype offset = i - from;
                if (offset > 0 && offset <= MaxOffset && in[from] == c && in[from + 1] == in[i + 1] &&
                    in[from + 2] == in[i + 2]) {
                    const qsizetype most = std::min<qsizetype>(MaxMatch, n - i);
                    qsizetype len = MinMatch;
                    while (len < most && in[from + len] == in[i + len])
                        ++len;
                    ctrl |= 1;
                    o[0] = uchar(offset >> 4);
                    o[1] = uchar(((offset & 15) << 4) | (len - MinMatch));
                    o += 2;
                    i += len;
                    continue;
                }
            }
            *o++ = c;
            ++i;
        }
        if (fits) {
            ctrl <<= 16 - items;
            ctrlAt[0] = uchar(ctrl >> 8);
            ctrlAt[1] = uchar(ctrl);
            if (o <= limit) return o - out;
        }
    }
    out[0] = FlagStored;
    if (n) std::memcpy(out + 1, in, size_t(n));
    return n + 1;
}

// Decodes one block into out[0..cap); returns the bytes written. Every read stays inside the
// block and every write inside the cap: the blocks come from files on disk.
qsizetype decodeInto(const uchar *b, qsizetype len, uchar *out, qsizetype cap)
{
    if (len < 2) return 0;
    if (b[0] == FlagStored) {
        const qsizetype n = len - 1;
        if (n > cap) throw sizesError();
        std::memcpy(out, b + 1, size_t(n));
        return n;
    }
    if (len <= 3) return 0;
    const uchar *p = b + 3;
    const uchar *const end = b + len;
    uchar *o = out;
    uchar *const oend = out + cap;
    // The control word sits in the top half, so countl_zero() finds a stretch of literals.
    quint32 ctrl = quint32(b[1]) << 24 | quint32(b[2]) << 16;
    int bits = 16;
    while (p < end) {
        if (bits == 0) {
            if (end - p < 2) throw sizesError();
            ctrl = quint32(p[0]) << 24 | quint32(p[1]) << 16;
            p += 2;
            bits = 16;
            continue;
        }
        if (!(ctrl & 0x80000000u)) {
            const qsizetype n = std::min<qsizetype>(std::min(bits, std::countl_zero(ctrl)), end - p);
            if (n > oend - o) throw sizesError();
            if (end - p >= 16 && oend - o >= 16)
                std::memcpy(o, p, 16); // the spare bytes are overwritten by the next item
            else
                std::memcpy(o, p, size_t(n));
            o += n;
            p += n;
            ctrl <<= n;
            bits -= int(n);
            continue;
        }
        ctrl <<= 1;
        --bits;
        if (end - p < 2) throw sizesError();
        const qsizetype offset = qsizetype(p[0]) << 4 | p[1] >> 4;
        if (offset) {
            const qsizetype n = (p[1] & 15) + MinMatch;
            p += 2;
            if (offset > o - out || n > oend - o) throw sizesError();
            const uchar *s = o - offset;
            if (offset >= MaxMatch && oend - o >= MaxMatch) {
                std::memcpy(o, s, MaxMatch); // the spare bytes are overwritten by the next item
            } else {
                for (qsizetype k = 0; k < n; ++k)
                    o[k] = s[k]; // may overlap its own output
            }
            o += n;
        } else {
            if (end - p < 4) throw sizesError();
            const qsizetype n = (qsizetype(p[1] & 15) << 8 | p[2]) + MinRun;
            if (n > oend - o) throw sizesError();
            std::memset(o, p[3], size_t(n));
            o += n;
            p += 4;
        }
    }
    return o - out;
}

QByteArray compressData(const QByteArray &input, const QString &inputName)
{
    if (quint64(input.size()) > maxSize) throw sizeOfError(inputName);
    const auto *in = reinterpret_cast<const uchar *>(input.constData());
    const qsizetype size = input.size();
    const qsizetype blocks = size / pieceSize + 1;
    QByteArray out;
    try {
        out.resize(8 + size + 3 * blocks + EncodeSlack);
    } catch (const std::bad_alloc &) {
        throw memoryError();
    }
    auto *o = reinterpret_cast<uchar *>(out.data());
    std::memcpy(o, FastSignature, 4);
    const auto size32 = quint32(size);
    for (int k = 0; k < 4; ++k)
        o[4 + k] = uchar(size32 >> (8 * k));
    qsizetype at = 8;
    // The last piece is shorter than a full one, so a whole-piece input ends with an empty block.
    for (qsizetype pos = 0;; pos += pieceSize) {
        const qsizetype n = std::min<qsizetype>(pieceSize, size - pos);
        const qsizetype len = encodeInto(in + pos, n, o + at + 2);
        o[at] = uchar(len);
        o[at + 1] = uchar(len >> 8);
        at += 2 + len;
        if (n < pieceSize) break;
    }
    out.truncate(at);
    return out;
}

// Exactly n bytes: resize() alone may round the allocation up past the header's size.
void grow(QByteArray &a, qsizetype n)
{
    a.reserve(n);
    a.resize(n);
}

} // namespace

QByteArray decodeBlock(const QByteArray &block)
{
    QByteArray out(pieceSize, Qt::Uninitialized);
    out.truncate(decodeInto(reinterpret_cast<const uchar *>(block.constData()), block.size(),
                            reinterpret_cast<uchar *>(out.data()), pieceSize));
    return out;
}

QByteArray compress(const QByteArray &input)
{
    return compressData(input, QString());
}

QByteArray decompress(const QByteArray &data, const QString &inputName)
{
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype avail = data.size();
    if (avail < 4) throw readError(inputName);
    // Only the 'Fast' container: this program never writes the 'Good' one ("!HZL") and does not read it.
    if (std::memcmp(d, FastSignature, 4) != 0) throw headerError(inputName);
    if (avail < 8) throw readError(inputName);
    const quint32 size = quint32(d[4]) | quint32(d[5]) << 8 | quint32(d[6]) << 16 | quint32(d[7]) << 24;
    if (size > maxSize) throw sizesError();

    // Grow towards the header's size as blocks arrive, so a lying header costs no memory.
    QByteArray out;
    qsizetype written = 0;
    qsizetype at = 8;
    try {
        grow(out, std::min<qsizetype>(size, avail * 4 + pieceSize));
        for (;;) {
            if (avail - at < 2) throw readError(inputName);
            const qsizetype len = d[at] | qsizetype(d[at + 1]) << 8;
            at += 2;
            if (avail - at < len) throw readError(inputName);
            const qsizetype cap = std::min<qsizetype>(pieceSize, size - written);
            if (out.size() < written + cap)
                grow(out, std::min<qsizetype>(size, std::max(written + cap, 2 * out.size())));
            const qsizetype n = decodeInto(d + at, len, reinterpret_cast<uchar *>(out.data()) + written, cap);
            at += len;
            written += n;
            if (n < pieceSize) break;
        }
    } catch (const std::bad_alloc &) {
        throw memoryError();
    }
    if (written != qsizetype(size)) throw sizesError();
    out.truncate(written);
    return out;
}

namespace
{

QByteArray readInput(QFile &in, const QString &name, const QString &suffix)
{
    QByteArray data;
    try {
        data = in.readAll();
    } catch (const std::bad_alloc &) {
        throw memoryError();
    }
    if (in.error() != QFileDevice::NoError || data.size() != in.size()) throw readError(name + suffix);
    return data;
}

qint64 writeOutput(QSaveFile &out, const QString &name, const QByteArray &data)
{
    if (out.write(data) != data.size() || !out.commit()) {
        out.cancelWriting();
        throw writeError(name);
    }
    return data.size();
}

} // namespace

qint64 compressFile(const QString &inputFile, const QString &outputFile)
{
    QFile in(inputFile);
    if (!in.open(QIODevice::ReadOnly)) throw openInputError(inputFile);
    // The header holds the size in four bytes; reading back refuses anything above maxSize.
    if (in.size() < 0 || quint64(in.size()) > maxSize) throw sizeOfError(inputFile);
    QSaveFile out(outputFile);
    if (!out.open(QIODevice::WriteOnly)) throw openOutputError(outputFile);
    const QByteArray data = readInput(in, inputFile, QStringLiteral(" (LZRW1/KH)"));
    return writeOutput(out, outputFile, compressData(data, inputFile));
}

qint64 decompressFile(const QString &inputFile, const QString &outputFile)
{
    QFile in(inputFile);
    if (!in.open(QIODevice::ReadOnly)) throw openInputError(inputFile);
    QSaveFile out(outputFile);
    if (!out.open(QIODevice::WriteOnly)) throw openOutputError(outputFile);
    const QByteArray data = readInput(in, inputFile, QString());
    return writeOutput(out, outputFile, decompress(data, inputFile));
}

} // namespace lzrw1
