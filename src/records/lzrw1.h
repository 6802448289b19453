// The tally file's compressor: LZRW1-KH blocks in the "WRZL" ('Fast') container, memory and
// file to file. The "!HZL" ('Good') container is recognised but not read; this program never writes it.
#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace lzrw1
{

// A failure with the compressor's fixed error text.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &text) : std::runtime_error(text.toStdString()), text(text) {}
    QString text;
};

// The 'Fast' container: "WRZL", little-endian uncompressed size, then blocks of 32768-byte pieces.
QByteArray compress(const QByteArray &input);

// Reads a 'Fast' container. Throws Error: no valid header (also for the 'Good' "!HZL" container,
// which this program does not read), truncated input ("Lzrw1 : Error reading from input file : " +
// inputName), sizes that do not match, and any block whose items would read past its end or copy
// from before the start of the output (reported as sizes that do not match). Never allocates more
// than the header's size, and refuses sizes above maxSize.
QByteArray decompress(const QByteArray &data, const QString &inputName);

// File to file: the output is written atomically (QSaveFile), so a failed
// run leaves no output file and never a partial one. Throws Error with the file texts (failed to
// open input/output, error reading/writing, ...). Returns the number of bytes written.
qint64 compressFile(const QString &inputFile, const QString &outputFile);
qint64 decompressFile(const QString &inputFile, const QString &outputFile);

// Block level, exposed for tests: one LZRW1-KH block back to its piece of at most 32768 bytes.
QByteArray decodeBlock(const QByteArray &block); // throws Error on a malformed block

// Container limits.
inline constexpr int pieceSize = 32768;
inline constexpr quint32 maxSize = 64u * 1024 * 1024; // larger headers are refused as corrupt

} // namespace lzrw1
