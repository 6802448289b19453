// Speed of the tally file's compressor next to memcpy and zlib level 1 (qCompress) on the same
// 1 MiB inputs, in the same run: English-like text, tally lines and random bytes. Speeds are in
// MB/s (10^6 bytes) of uncompressed data; each figure is the best of several timed rounds.
//   bench_lzrw1
#include "records/lzrw1.h"

#include <QRandomGenerator>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{
// Each input is 1,048,576 bytes, while MB/s divides by 10^6.
constexpr qsizetype Size = 1 << 20;
using Clock = std::chrono::steady_clock;

// The seeded generator makes the text the same on every run.
QByteArray englishLike()
{
    // A fixed vocabulary with a skewed choice, so words repeat about as often as in prose.
    static const char *const words[] = {
        "the",    "of",    "and",   "to",    "a",      "in",    "is",    "it",     "you",   "that",
        "he",     "was",   "for",   "on",    "are",    "with",  "as",    "his",    "they",  "be",
        "at",     "one",   "have",  "this",  "from",   "or",    "had",   "by",     "word",  "but",
        "what",   "some",  "we",    "can",   "out",    "other", "were",  "all",    "there", "when",
        "up",     "use",   "your",  "how",   "said",   "each",  "she",   "which",  "their", "time",
        "if",     "will",  "way",   "about", "many",   "then",  "them",  "write",  "would", "like",
        "so",     "these", "her",   "long",  "make",   "thing", "see",   "him",    "two",   "has",
        "look",   "more",  "day",   "could", "go",     "come",  "did",   "number", "sound", "most",
        "people", "dice",  "throw", "score", "player", "turn",  "table", "game",   "winner"};
    constexpr int count = int(sizeof words / sizeof *words);
    QRandomGenerator rng(11);
    QByteArray t;
    t.reserve(Size + 64);
    int inSentence = 0;
    while (t.size() < Size) {
        // The smaller of two uniform draws favours early words. With 89 words, "the" has chance
        // 177/7921, about 2.2 %, twice the uniform 1.1 %, and the last word has 1/7921.
        const int a = int(rng.bounded(count)), b = int(rng.bounded(count));
        t += words[std::min(a, b)];
        // A sentence runs at least seven words and then ends with chance 1 in 8. One ending in 5
        // is a line break.
        if (++inSentence > 6 && rng.bounded(8) == 0) {
            t += rng.bounded(5) == 0 ? ".\n" : ". ";
            inSentence = 0;
        } else {
            t += rng.bounded(12) == 0 ? ", " : " ";
        }
    }
    // The last word can run past Size, so the text is cut back to exactly Size. The extra 64 bytes
    // reserved cover that overrun without a reallocation.
    t.truncate(Size);
    return t;
}

QByteArray tallyLines()
{
    static const char *const names[] = {"Anna", "Bert", "Computer", "Dora", "Emil", "Frieda", "Gustav"};
    QRandomGenerator rng(5);
    QByteArray t;
    t.reserve(Size + 64);
    // Each row holds a name and three tab-separated numbers and ends in CRLF, so rows repeat
    // closely.
    while (t.size() < Size)
        t += QByteArray(names[rng.bounded(7)]) + '\t' + QByteArray::number(rng.bounded(200)) + '\t' +
             QByteArray::number(rng.bounded(60000)) + '\t' + QByteArray::number(rng.bounded(1000)) + "\r\n";
    t.truncate(Size);
    return t;
}

QByteArray randomBytes()
{
    QByteArray b(Size, Qt::Uninitialized);
    QRandomGenerator rng(3);
    // Writes Size/4 32-bit words, which is exactly Size bytes, so leaving the buffer uninitialised
    // leaves nothing unset.
    rng.fillRange(reinterpret_cast<quint32 *>(b.data()), Size / 4);
    return b;
}

// Best MB/s over several rounds of at least 0.1 s each.
template <typename F> double speed(F &&work)
{
    // Runs five rounds, each repeating the work until at least 0.1 s has passed, and keeps the
    // best rate. For example 40 repetitions in 0.1 s give 1048576·40/0.1/10^6 ≈ 419 MB/s.
    double best = 0;
    for (int round = 0; round < 5; ++round) {
        int reps = 0;
        const auto start = Clock::now();
        double secs = 0;
        do {
            work();
            ++reps;
            secs = std::chrono::duration<double>(Clock::now() - start).count();
        } while (secs < 0.1);
        best = std::max(best, double(Size) * reps / secs / 1e6);
    }
    return best;
}

// Storing one byte of each result here keeps the optimiser from dropping the work being timed.
volatile char sink;

void run(const char *name, const QByteArray &data)
{
    QByteArray copy(Size, Qt::Uninitialized);
    const double memcpyRate = speed([&] {
        std::memcpy(copy.data(), data.constData(), Size);
        sink = copy[Size / 2];
    });

    // Checks the round trip once before timing. A failure is printed, but the timing still runs.
    const QByteArray packed = lzrw1::compress(data);
    if (lzrw1::decompress(packed, "bench") != data) std::printf("lzrw1 round trip FAILED\n");
    const double lzCompress = speed([&] { sink = lzrw1::compress(data)[9]; });
    const double lzDecompress = speed([&] { sink = lzrw1::decompress(packed, "bench")[Size / 2]; });

    const QByteArray zipped = qCompress(data, 1);
    if (qUncompress(zipped) != data) std::printf("zlib round trip FAILED\n");
    const double zCompress = speed([&] { sink = qCompress(data, 1)[9]; });
    const double zDecompress = speed([&] { sink = qUncompress(zipped)[Size / 2]; });

    std::printf("%s, 1 MiB\n", name);
    std::printf("  %-8s %10s %12s %8s\n", "", "compress", "decompress", "ratio");
    std::printf("  %-8s %10.0f %12.0f %8s\n", "memcpy", memcpyRate, memcpyRate, "-");
    // Ratio is compressed size over original size, so above 100 % means the output grew.
    std::printf("  %-8s %10.0f %12.0f %7.1f%%\n", "lzrw1", lzCompress, lzDecompress,
                100.0 * double(packed.size()) / Size);
    std::printf("  %-8s %10.0f %12.0f %7.1f%%\n", "zlib -1", zCompress, zDecompress,
                100.0 * double(zipped.size()) / Size);
}
} // namespace

int main()
{
    std::printf("MB/s of uncompressed data; ratio = compressed size / original size\n");
    run("English-like text", englishLike());
    run("Tally lines", tallyLines());
    run("Random bytes", randomBytes());
    return 0;
}
