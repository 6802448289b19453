// Tests of the tally file's compressor: round trips, exact byte layouts, a block from another
// encoder, a second decoder for what this one writes, and corrupt files that must fail cleanly.
#include "records/lzrw1.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <string>

namespace
{

QByteArray hex(const char *text)
{
    // Blanks are removed first, so layouts can be written in readable groups.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

QByteArray le(quint32 v, int bytes)
{
    // Little-endian, lowest byte first: le(0x1234, 2) gives bytes 34 12.
    QByteArray b;
    for (int k = 0; k < bytes; ++k)
        b += char(v >> 8 * k & 0xFF);
    return b;
}
QByteArray le16(int v)
{
    return le(quint32(v), 2);
}
QByteArray le32(quint32 v)
{
    return le(v, 4);
}

// A 'Fast' file around the given blocks.
QByteArray container(quint32 size, const QList<QByteArray> &blocks)
{
    QByteArray f = "WRZL" + le32(size);
    for (const QByteArray &b : blocks)
        f += le16(int(b.size())) + b;
    return f;
}

QByteArray randomBytes(qsizetype n, quint32 seed)
{
    // Seeded, so each run gets the same bytes. Random bytes barely compress, which forces stored
    // blocks.
    QRandomGenerator rng(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (char &c : b)
        c = char(rng.bounded(256));
    return b;
}

QByteArray tallyText(qsizetype n)
{
    static const char *const names[] = {"Anna", "Bert", "Computer", "Dora", "Emil"};
    QRandomGenerator rng(7);
    QByteArray t;
    while (t.size() < n)
        t += QByteArray(names[rng.bounded(5)]) + '\t' + QByteArray::number(rng.bounded(20000)) + '\t' +
             QByteArray::number(rng.bounded(300)) + "\r\n";
    t.truncate(n);
    return t;
}

// A second reader, written from the format alone and sharing nothing with the library's decoder.
// Any structural fault (a read past the end, a copy from before the start, an oversized block)
// gives nullopt.
std::optional<QByteArray> independentDecode(const QByteArray &file)
{
    // Uses std::string::at and substr bounds checks instead of explicit length tests. Any read
    // past the end throws out_of_range, which becomes nullopt below.
    try {
        const std::string f = file.toStdString();
        auto at = [&f](size_t i) { return unsigned(uint8_t(f.at(i))); };
        if (f.substr(0, 4) != "WRZL") return std::nullopt;
        // The total uncompressed size, 32-bit little-endian after the signature.
        const size_t size = at(4) | at(5) << 8 | at(6) << 16 | size_t(at(7)) << 24;
        std::string out;
        size_t pos = 8;
        for (;;) {
            const size_t len = at(pos) | at(pos + 1) << 8;
            pos += 2;
            const std::string blk = f.substr(pos, len);
            // substr returns fewer bytes when the length runs past the end, which the size check
            // catches. A zero-length block has no flag byte and is rejected.
            if (blk.size() != len || len == 0) return std::nullopt;
            pos += len;
            auto b = [&blk](size_t i) { return unsigned(uint8_t(blk.at(i))); };
            std::string piece;
            // The first byte flags the block: 0x80 holds the rest raw, 0x40 holds items, and
            // anything else is rejected.
            if (b(0) == 0x80) {
                piece = blk.substr(1);
            } else {
                if (b(0) != 0x40) return std::nullopt;
                unsigned ctrl = 0;
                int left = 0;
                for (size_t p = 1; p < len;) {
                    if (left == 0) {
                        // A 16-bit big-endian control word, read only when another item follows.
                        // Its top bit describes the next item, so the block may end without a
                        // fresh control word.
                        ctrl = b(p) << 8 | b(p + 1);
                        p += 2;
                        left = 16;
                    }
                    const bool bit = ctrl & 0x8000;
                    ctrl <<= 1;
                    --left;
                    if (!bit) {
                        piece += blk.at(p++);
                    } else if (const unsigned off = b(p) << 4 | b(p + 1) >> 4) {
                        const unsigned n = (b(p + 1) & 15) + 3;
                        if (off > piece.size()) return std::nullopt;
                        for (unsigned k = 0; k < n; ++k)
                            piece += piece[piece.size() - off];
                        p += 2;
                    } else {
                        // A run: a 16-bit count + 16 copies of the fourth byte. For "000fef61",
                        // that is 0x0fef + 16 = 4095 bytes of 0x61.
                        piece.append((b(p + 1) << 8 | b(p + 2)) + 16, char(b(p + 3)));
                        p += 4;
                    }
                }
            }
            // A block decodes to at most 32768 bytes. Its encoded form may not be longer than the
            // stored form, one flag byte plus the data.
            if (piece.size() > 32768 || len > piece.size() + 1) return std::nullopt;
            out += piece;
            // A piece shorter than 32768 bytes ends the file, so input that fills its last block
            // exactly needs an empty block after it.
            if (piece.size() < 32768) break;
        }
        // Bytes left after the last block, or a total that differs from the header, mean the file
        // is broken.
        if (pos != f.size() || out.size() != size) return std::nullopt;
        return QByteArray::fromStdString(out);
    } catch (const std::out_of_range &) {
        return std::nullopt;
    }
}

// Expected error texts; "%1" is replaced by the name passed to the decoder.
const char SizesText[] = "Lzrw1 (decompression LZRW1/KH) : Original and compressed sizes do not match !";
const char ReadText[] = "Lzrw1 : Error reading from input file : %1";
const char HeaderText[] = "%1 : Lzrw1 decompression : this file has no valid header !";

} // namespace

class TestLzrw1 : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void layout_data();
    void layout();
    void foreignBlock();
    void corrupt_data();
    void corrupt();
    void files();
};

void TestLzrw1::roundTrip_data()
{
    QTest::addColumn<QByteArray>("input");
    const QByteArray text = tallyText(1 << 20);
    // 30000 + 20000 + 9000 + 43400 = 102400 bytes, that is 100 KiB of text, noise, zeros and text.
    QByteArray mixed =
        text.left(30000) + randomBytes(20000, 3) + QByteArray(9000, '\0') + text.mid(5000, 43400);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("three bytes") << QByteArray("abc");
    // Sizes just below, at and just above 32768, the largest piece one block may hold.
    QTest::newRow("32767 bytes") << text.left(32767);
    QTest::newRow("32768 bytes") << text.left(32768);
    QTest::newRow("32769 bytes") << text.left(32769);
    // 16 is the shortest length a run item can encode, since its count starts at 16.
    QTest::newRow("run of 16") << QByteArray(16, 'z');
    QTest::newRow("run of 4096") << QByteArray(4096, 'z');
    QTest::newRow("long runs") << QByteArray(70000, '\0');
    QTest::newRow("text") << text;
    QTest::newRow("random") << randomBytes(100000, 1);
    QTest::newRow("100 KiB mixed") << mixed;
}

void TestLzrw1::roundTrip()
{
    QFETCH(QByteArray, input);
    const QByteArray packed = lzrw1::compress(input);
    // The second argument is the name that the error texts show.
    QCOMPARE(lzrw1::decompress(packed, "t"), input);
    // A decoder written separately must also accept the output, so the two halves of the library
    // cannot share one misreading of the format.
    const auto other = independentDecode(packed);
    QVERIFY(other.has_value());
    QCOMPARE(*other, input);
}

void TestLzrw1::layout_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("file");
    const QByteArray noise = randomBytes(32768, 2);
    // An empty input still gets one block: its length is 1, and it holds only the 0x80 flag.
    QTest::newRow("empty") << QByteArray() << hex("57525a4c 00000000 0100 80");
    // Control word 8000 marks the first item as a copy or run. "0000 0061" is offset 0, so a run
    // of 0 + 16 = 16 bytes of 'a'.
    QTest::newRow("one run of 16") << QByteArray(16, 'a') << hex("57525a4c 10000000 0700 40 8000 00000061");
    // 0x0fef + 16 = 4095 is the longest run. The 4096th 'a' follows as a literal, the second item
    // with a clear bit.
    QTest::newRow("4096 equal: run of 4095, literal")
        << QByteArray(4096, 'a') << hex("57525a4c 00100000 0800 40 8000 000fef61 61");
    // Control 1000 sets the fourth bit: three literals "abc", then "0036", which copies 9 bytes
    // from 3 back, overlapping itself.
    QTest::newRow("overlapping copy")
        << QByteArray("abcabcabcabc") << hex("57525a4c 0c000000 0800 40 1000 616263 0036");
    QTest::newRow("three bytes stored") << QByteArray("xyz") << hex("57525a4c 03000000 0400 80 78797a");
    QTest::newRow("no shrink, stored") << QByteArray("abcd") << hex("57525a4c 04000000 0500 80 61626364");
    // A full 32768-byte piece is stored raw as a 32769-byte block. The empty block after it marks
    // the end.
    QTest::newRow("32768 bytes: stored, then empty block")
        << noise << "WRZL" + le32(32768) + le16(32769) + '\x80' + noise + hex("0100 80");
}

void TestLzrw1::layout()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, file);
    // Compared as spaced hex so a mismatch shows the differing bytes readably.
    QCOMPARE(lzrw1::compress(input).toHex(' '), file.toHex(' '));
    QCOMPARE(lzrw1::decompress(file, "t"), input);
}

void TestLzrw1::foreignBlock()
{
    // Assembled by hand: literals, a copy overlapping its own output, a run, and a second control
    // word whose last item copies from 41 bytes back.
    const QByteArray block = hex("40 2800 6861 0023 20 0000043d 20 6469636520726f6c6c73"
                                 "4000 21 0295");
    // In the second control word, "0295" is offset 0x029 = 41 and length 5 + 3 = 8. The 41 bytes
    // before it ("hahahaha", blank, 20 '=' from run 0x4 + 16, blank, "dice rolls", "!") make it
    // copy "hahahaha" from the very start.
    const QByteArray text = "hahahaha " + QByteArray(20, '=') + " dice rolls!hahahaha";
    // decodeBlock takes one block starting at its flag byte, without the length prefix.
    QCOMPARE(lzrw1::decodeBlock(block), text);
    QCOMPARE(lzrw1::decompress(container(quint32(text.size()), {block}), "t"), text);
}

void TestLzrw1::corrupt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    // A valid file to truncate, for the cut-block row.
    const QByteArray good = lzrw1::compress(tallyText(1000));
    QTest::newRow("bad header") << hex("58585858 01000000 0200 80 61") << HeaderText;
    QTest::newRow("'Good' signature") << hex("21485a4c 05000000 00112233") << HeaderText;
    QTest::newRow("shorter than a signature") << QByteArray("WRZ") << ReadText;
    QTest::newRow("truncated header") << hex("57525a4c 0500") << ReadText;
    QTest::newRow("no block length") << hex("57525a4c 05000000") << ReadText;
    QTest::newRow("truncated block") << good.left(good.size() - 3) << ReadText;
    // The block length 0x0100 asks for 256 bytes where only 4 remain.
    QTest::newRow("block length past the end") << hex("57525a4c 03000000 0001 80 616263") << ReadText;
    QTest::newRow("fewer bytes than the header") << hex("57525a4c 64000000 0400 80 616263") << SizesText;
    QTest::newRow("more bytes than the header") << hex("57525a4c 02000000 0400 80 616263") << SizesText;
    // 0xffffffff can never match the zero bytes that the empty block gives.
    QTest::newRow("absurd header size") << hex("57525a4c ffffffff 0100 80") << SizesText;
    // "0010" is a copy from offset 1 before anything has been written.
    QTest::newRow("copy before the start") << container(3, {hex("40 8000 0010")}) << SizesText;
    QTest::newRow("copy past the written bytes") << container(5, {hex("40 4000 61 0020")}) << SizesText;
    // Items cut off inside a block surface as a size mismatch, not as a read error.
    QTest::newRow("copy item cut off") << container(4, {hex("40 4000 61 00")}) << SizesText;
    QTest::newRow("run item cut off") << container(16, {hex("40 8000 000000")}) << SizesText;
    // Control 0000 marks 16 literals. The trailing "ff" then starts a new control word that has
    // only one byte.
    QTest::newRow("control word cut off")
        << container(17, {hex("40 0000") + QByteArray(16, 'a') + hex("ff")}) << SizesText;
    QTest::newRow("stored block over a piece")
        << container(40000, {'\x80' + QByteArray(32769, 'a')}) << SizesText;
    // Control ff80 marks nine runs of 4095 bytes, 36855 in all, more than one 32768-byte piece.
    QTest::newRow("runs over a piece")
        << container(40000, {hex("40 ff80") + QByteArray::fromHex("00 0fef 61").repeated(9)}) << SizesText;
}

void TestLzrw1::corrupt()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath("bad.tld");
    const QString out = dir.filePath("temp.txt");
    {
        QFile f(in);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    // Only texts with "%1" name the file.
    const QString expected = error.contains("%1") ? error.arg(in) : error;
    try {
        lzrw1::decompress(file, in);
        QFAIL("decompress accepted a corrupt file");
    } catch (const lzrw1::Error &e) {
        QCOMPARE(e.text, expected);
    }
    try {
        lzrw1::decompressFile(in, out);
        QFAIL("decompressFile accepted a corrupt file");
    } catch (const lzrw1::Error &e) {
        QCOMPARE(e.text, expected);
    }
    // The decoder must not create its output file when the input is corrupt.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"bad.tld"});
}

void TestLzrw1::files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString plain = dir.filePath("temp.txt");
    const QString packed = dir.filePath("vindletally.tld");
    const QString back = dir.filePath("back.txt");
    const QByteArray text = tallyText(100000);
    {
        QFile f(plain);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The returned count of written bytes must match the file on disk, and the text must shrink
    // below 3/4 of its size.
    const qint64 written = lzrw1::compressFile(plain, packed);
    QCOMPARE(written, QFileInfo(packed).size());
    QVERIFY(written < text.size() * 3 / 4);
    // Returns the number of bytes decompressed.
    QCOMPARE(lzrw1::decompressFile(packed, back), qint64(text.size()));
    QFile b(back);
    QVERIFY(b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), text);
    b.close();

    // A failed run leaves an existing output untouched: the new one only replaces it whole.
    {
        QFile f(packed);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(hex("57525a4c 64000000 0400 80 616263"));
    }
    // The sizes in this file do not match, so decompressing it throws after the old output already
    // exists.
    QVERIFY_THROWS_EXCEPTION(lzrw1::Error, lzrw1::decompressFile(packed, back));
    QVERIFY(b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), text);
    b.close();
    // No temporary or partial file may remain after the failed run.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{"back.txt", "temp.txt", "vindletally.tld"}));

    const QString missing = dir.filePath("missing.tld");
    try {
        lzrw1::decompressFile(missing, dir.filePath("never.txt"));
        QFAIL("opened a missing file");
    } catch (const lzrw1::Error &e) {
        // The same open-failure text is used for both directions.
        QCOMPARE(e.text, "Lzrw1 (de)compression : Failed to open input file : " + missing);
    }
    try {
        lzrw1::compressFile(missing, dir.filePath("never.tld"));
        QFAIL("opened a missing file");
    } catch (const lzrw1::Error &e) {
        QCOMPARE(e.text, "Lzrw1 (de)compression : Failed to open input file : " + missing);
    }
    const QString nowhere = dir.filePath("no/such/dir/out.tld");
    try {
        lzrw1::compressFile(plain, nowhere);
        QFAIL("created a file in a missing folder");
    } catch (const lzrw1::Error &e) {
        // A missing output directory is reported as an output open failure naming the full path.
        QCOMPARE(e.text, "Lzrw1 (de)compression : Failed to open output file : " + nowhere);
    }
    // Neither failed call may leave its output file behind.
    QVERIFY(!QFile::exists(dir.filePath("never.txt")));
    QVERIFY(!QFile::exists(dir.filePath("never.tld")));
}

QTEST_GUILESS_MAIN(TestLzrw1)
#include "tst_lzrw1.moc"
